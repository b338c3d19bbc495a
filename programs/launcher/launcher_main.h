#pragma once
// vd9start, the program the user runs: start-up, then the STARTUP menu and the components on
// each index chosen, until the user or a component ends the session.

#include <string_view>
#include <vector>

namespace veldor {

// The launcher's definition readers: only the open marker is read.
void install_launcher_hooks();

// Runs the launcher on its command line (the arguments after the program's name). Ends with
// 255 when the program folder cannot be found; else returns.
void launcher_main(const std::vector<std::string_view>& arguments);

}  // namespace veldor
