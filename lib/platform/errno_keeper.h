#pragma once
// Keeps errno across the clean-up after a failure, so the caller sees the failure's cause.

#include <cerrno>

namespace veldor::plat {

class ErrnoKeeper {
public:
    ErrnoKeeper() : saved_(errno) {}
    ~ErrnoKeeper() { errno = saved_; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int saved_;
};

}  // namespace veldor::plat
