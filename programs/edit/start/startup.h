#pragma once
// vd9main's start-up: from the command line to the open index with its settings, lists,
// memory pool and queued keys, ready for the main menu.

#include <string_view>
#include <vector>

namespace veldor {

// Runs start-up on the arguments after the program's name. Returns whether the table of
// authorities is to be generated after the main menu's first pass.
bool start_index_session(const std::vector<std::string_view>& arguments);

}  // namespace veldor
