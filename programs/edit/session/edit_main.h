#pragma once
// vd9main, the index editing program: start-up (command line, option files, the hand-over file
// of a returning subprogram, choosing or creating the index, the memory pool), then the main
// menu until leave_index ends the program.

#include <string_view>
#include <vector>

namespace veldor {

// The program's hooks into the shared library (the idle autosave).
void install_edit_hooks();

// The program's entry, on its command line (the arguments after the program's name). Does not
// return: the program ends inside leave_index or with a fatal error.
[[noreturn]] void index_main(const std::vector<std::string_view>& arguments);

}  // namespace veldor
