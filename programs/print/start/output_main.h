#pragma once
// The output program: its start-up from the hand-over file, the OUTPUT SUBPROGRAM menu and its
// exit back to the launcher.

#include <span>
#include <string_view>

namespace veldor {

// Runs the program on its command-line arguments; it ends by throwing ProgramExit.
void output_main(std::span<const std::string_view> arguments);

}  // namespace veldor
