#pragma once
// Choosing the console a program runs on, and the frame every program's main runs in.
//
//   int main(int argc, char** argv)
//   {
//       return veldor::plat::con::console_main([&] { return run(argc, argv); });
//   }

#include "platform/console_device.h"

#include <functional>
#include <memory>

namespace veldor::plat::con {

// The console the environment asks for: VELDOR_CONSOLE=script:<file> gives a headless console
// fed from <file> (console_script.h), with VELDOR_SCREEN_DUMP naming its dump file; unset or
// empty, the terminal (terminal_device.h). Throws BadConsoleSetting for any other value (or a
// missing file name) and for a bad VELDOR_KEYS, NoTerminal when there is no terminal, and
// ScriptError or std::runtime_error for a script that cannot be used.
std::unique_ptr<Device> open_console();

// The program's console from start to end: opened and installed on construction, removed and
// closed (the terminal put back) on destruction.
class ConsoleSession {
public:
    ConsoleSession();
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    Device& device() { return *device_; }

private:
    std::unique_ptr<Device> device_;
};

// Runs `body` (the program) on its console and returns its result. A terminal that went away
// (TerminalGone) ends the program cleanly with `ended_code`; a headless script used up
// (ScriptExhausted) ends it with 1 and its reason on standard error. Without a terminal, with
// a console setting or a script that cannot be used, the reason goes to standard error and the
// result is 1. Any other exception passes on, after the console has been put back.
int console_main(const std::function<int()>& body, int ended_code = 1);

}  // namespace veldor::plat::con
