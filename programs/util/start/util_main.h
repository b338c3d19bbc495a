#pragma once
// The utilities program: its start-up from the command line and the hand-over file, the single
// job a switch asks for, and the UTILITIES SUBPROGRAM menu.

#include <span>
#include <string_view>

namespace veldor {

// Runs the program on its command-line arguments; it ends by throwing ProgramExit.
void util_main(std::span<const std::string_view> arguments);

}  // namespace veldor
