#pragma once
// Replacement files committed on a worker thread, one at a time and in order: while one file is
// flushed to disk and put in place, the caller goes on with the next one's work.

#include "platform/files.h"

#include <future>
#include <memory>

namespace veldor::plat::fs {

class BackgroundCommits {
public:
    BackgroundCommits() = default;
    // Waits for the commit in flight: a replacement handed over is always finished or failed.
    ~BackgroundCommits();
    BackgroundCommits(const BackgroundCommits&) = delete;
    BackgroundCommits& operator=(const BackgroundCommits&) = delete;

    // Waits for the commit in flight, then starts committing `replacement`. False when the one
    // waited for failed (`replacement` is then dropped, its new file deleted), or when no worker
    // could be started and `replacement`, committed at once instead, failed.
    bool start(std::unique_ptr<Replacement> replacement);
    // Waits for the commit in flight; false when it failed.
    bool wait();
    // Why the last commit that failed did (errno); 0 while none has.
    int error() const { return error_; }

private:
    std::unique_ptr<Replacement> replacement_;
    // 0 when committed, else errno.
    std::future<int> committed_;
    int error_ = 0;
};

}  // namespace veldor::plat::fs
