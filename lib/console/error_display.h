#pragma once
// Reporting a failure by its message code.

#include <string_view>

namespace veldor {

// How show_error presents a message.
inline constexpr int ERROR_BOTTOM_LINE = 0;
inline constexpr int ERROR_BOX = 1;
inline constexpr int ERROR_FILE_BOX = 2;
inline constexpr int ERROR_HELP_BOX = 3;

// Shows the message of `code` (with `extra` text where the mode takes one). Returns the key
// that closed a box, 0 on the bottom line.
int show_error(int code, int mode, std::string_view extra = {});

}  // namespace veldor
