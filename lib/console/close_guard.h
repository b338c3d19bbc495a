#pragma once
// Closes what a scope opened (a window, a box) when the scope ends, whichever way it ends: a
// return, or a RecoveryJump or ProgramExit unwinding through it. Guards close in the reverse
// order of their making, which is the order windows must close in. A console that has gone
// (Device::ended: the terminal hung up, a script ran out) is left showing what it showed, for
// the headless screen dump and the tests that read a waiting screen.
//
//   TextWindow box;
//   const WindowGuard guard{window_open(box, ...)};

#include "platform/console_device.h"

#include <exception>
#include <utility>

namespace veldor {

template <typename T, void (*close_fn)(T&)>
class CloseGuard {
public:
    explicit CloseGuard(T& opened) : opened_(&opened) {}
    ~CloseGuard()
    {
        const plat::con::Device* console = plat::con::installed_device();
        if (std::uncaught_exceptions() > 0 && console && console->ended())
            return;
        close();
    }
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;

    // Closes now, where the order on the screen asks for it; the guard then does nothing more.
    void close()
    {
        if (T* opened = std::exchange(opened_, nullptr))
            close_fn(*opened);
    }

private:
    T* opened_;
};

}  // namespace veldor
