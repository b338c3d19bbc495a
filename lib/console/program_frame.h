#pragma once
// The frame every program's main runs in:
//
//   int main(int argc, char** argv)
//   {
//       const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
//       return veldor::program_main(
//           {.install_hooks = install_edit_hooks, .run = [&] { edit_main(arguments); }});
//   }
//
// It opens the console, puts the shared library back at its start values, waits while the
// terminal is smaller than 80 x 25 (showing the line that asks for a larger window, as after a
// resize; console/screen_redraw.h), installs the program's hooks (program_hooks.h), runs the
// program and returns its exit code: 0 when the program returns, the code of the ProgramExit
// that ended it. The terminal is put back on every way out, and what the program wrote after
// the user's last key stays readable on the normal screen (platform/last_words.h).

#include <functional>

namespace veldor {

struct ProgramFrame {
    // Sets the program's hooks; none for a program that has none.
    void (*install_hooks)() = nullptr;
    // The program.
    std::function<void()> run;
    // The exit code when the terminal goes away first. A headless script that runs out ends
    // the program with 1 whatever this is: the script gave too few keys.
    int ended_code = 1;
};

// Runs the program in the frame; see platform/console_open.h for the console's own failures
// (no terminal, a bad console setting: 1 and the reason on standard error).
int program_main(const ProgramFrame& program);

}  // namespace veldor
