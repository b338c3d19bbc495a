#pragma once
// The pagination program vd9pagi: its start-up from the command line and the hand-over file,
// the VELDOR PAGINATION SUBPROGRAM menu (E first pages, S paginate, I information, M leave),
// and its ways out. It never writes the hand-over file.

#include <span>
#include <string_view>

namespace veldor {

// Runs the program on its command-line arguments; it ends by throwing ProgramExit.
void pagination_main(std::span<const std::string_view> arguments);

}  // namespace veldor
