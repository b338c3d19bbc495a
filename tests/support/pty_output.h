#pragma once
// Reading what a program sent to the master side of a pseudo-terminal.

#include <poll.h>
#include <unistd.h>

#include <string>

namespace veldor::testing {

// Appends what the master side holds, or receives within `wait_ms`, to `out`; false when
// nothing came in that time (or the other side is closed).
inline bool read_pty_output(int master, std::string& out, int wait_ms)
{
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0)
        return false;
    char buffer[65536];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    out.append(buffer, static_cast<std::size_t>(got));
    return true;
}

}  // namespace veldor::testing
