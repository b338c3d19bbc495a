#include "platform/background_commit.h"

#include <cerrno>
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
        committed_ = std::async(std::launch::async, [file = replacement_.get()] {
            // The worker's errno, which the caller's thread cannot see; a failure the system
            // gave no cause for is a failure all the same.
            return file->commit() ? 0 : (errno != 0 ? errno : EIO);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the commit is made here and now.
        const bool ok = replacement_->commit();
        if (!ok)
            error_ = errno;
        replacement_.reset();
        return ok;
    }
    return true;
}

bool BackgroundCommits::wait()
{
    if (!committed_.valid())
        return true;
    int error = ENOMEM;
    try {
        error = committed_.get();
    } catch (...) {
        // A commit that failed by an exception (no memory) failed all the same; the old file
        // is left whole.
    }
    replacement_.reset();
    if (error != 0)
        error_ = error;
    return error == 0;
}

}  // namespace veldor::plat::fs
