#include "platform/background_commit.h"

#include <utility>

namespace veldor::plat::fs {

BackgroundCommits::~BackgroundCommits() { wait(); }

bool BackgroundCommits::start(std::unique_ptr<Replacement> replacement)
{
    if (!wait())
        return false;
    replacement_ = std::move(replacement);
    committed_ = std::async(std::launch::async, [file = replacement_.get()] { return file->commit(); });
    return true;
}

bool BackgroundCommits::wait()
{
    if (!committed_.valid())
        return true;
    const bool ok = committed_.get();
    replacement_.reset();
    return ok;
}

}  // namespace veldor::plat::fs
