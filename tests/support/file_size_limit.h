#pragma once
// A full disk in this process for as long as the object lives: a file size limit makes every
// write that would take a file beyond `bytes` fail (short, or with EFBIG), as a full disk
// would, while writes within the files' present sizes still succeed. The signal such a write
// raises is ignored meanwhile. Only the soft limit changes, so it can be put back.

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace veldor::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_signal_)(int) = SIG_DFL;
};

}  // namespace veldor::testing
