#pragma once
// The edit line of the file selector: a prompt and a path after it on one screen row. Typing
// adds to the path and Backspace takes from its end; any other key ends the edit and is
// returned, for the selector to act on.

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

int edit_selector_line(std::string_view prompt, std::string& text, int row, std::size_t max);

}  // namespace veldor
