#include "platform/background_commit.h"

#include <system_error>
#include <utility>

namespace veldor::plat::fs {

BackgroundCommits::~BackgroundCommits() { wait(); }

bool BackgroundCommits::start(std::unique_ptr<Replacement> replacement)
{
    if (!wait())
        return false;
    replacement_ = std::move(replacement);
    try {
        committed_ = std::async(std::launch::async,
                                [file = replacement_.get()] { return file->commit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the commit is made here and now.
        const bool ok = replacement_->commit();
        replacement_.reset();
        return ok;
    }
    return true;
}

bool BackgroundCommits::wait()
{
    if (!committed_.valid())
        return true;
    bool ok = false;
    try {
        ok = committed_.get();
    } catch (...) {
        // A commit that failed by an exception (no memory) failed all the same; the old file
        // is left whole.
    }
    replacement_.reset();
    return ok;
}

}  // namespace veldor::plat::fs
