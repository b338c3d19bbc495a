#pragma once
// Choosing the console a program runs on, and the frame around a program's run on it (the
// programs themselves go through program_main, console/program_frame.h, which builds on it).
//
//   int main(int argc, char** argv)
//   {
//       return veldor::plat::con::console_main([&] { return run(argc, argv); });
//   }

#include "platform/console_device.h"
#include "platform/last_words.h"

#include <functional>
#include <memory>

namespace veldor::plat::con {

// The console the environment asks for: VELDOR_CONSOLE=script:<file> gives a headless console
// fed from <file> (console_script.h), with VELDOR_SCREEN_DUMP naming its dump file and
// VELDOR_OVERDRAWS its overdraw file; unset or empty, the terminal (terminal_device.h). Every
// program opens one, so this is also where a file-size limit is stopped from killing a program:
// SIGXFSZ is ignored from here on. Throws BadConsoleSetting for any other value (or a missing
// file name) and for a bad VELDOR_KEYS, NoTerminal when there is no terminal, and ScriptError
// or std::runtime_error for a script that cannot be used.
std::unique_ptr<Device> open_console();

// The program's console from start to end: opened and installed on construction, removed and
// closed (the terminal put back) on destruction. With `keep_last_words`, on a terminal the
// program owns, what the program wrote after the user's last key is then printed on the normal
// screen (last_words.h), unless the terminal went away.
class ConsoleSession {
public:
    explicit ConsoleSession(bool keep_last_words = false);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    Device& device() { return *device_; }
    // The terminal has gone: there is no screen to print on.
    void drop_last_words() { terminal_gone_ = true; }

private:
    std::unique_ptr<Device> device_;
    std::unique_ptr<LastWordsWatch> watch_;
    bool terminal_gone_ = false;
};

// Runs `body` (the program) on its console and returns its result. A terminal that went away
// (TerminalGone) ends the program cleanly with `ended_code`; a headless script used up
// (ScriptExhausted) ends it with 1 and its reason on standard error. Without a terminal, with
// a console setting or a script that cannot be used, the reason goes to standard error and the
// result is 1. Any other exception passes on, after the console has been put back.
// `keep_last_words` as for ConsoleSession.
int console_main(const std::function<int()>& body, int ended_code = 1,
                 bool keep_last_words = false);

}  // namespace veldor::plat::con
