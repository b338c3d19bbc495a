#pragma once
// Reporting a failure (or a completed operation) by its message code: in a box that waits for
// the user, or on the bottom screen line. From a box, '?' or the help key opens the code's help
// page.

#include <string_view>

namespace veldor {

// How show_error presents a message.
inline constexpr int ERROR_BOTTOM_LINE = 0;
inline constexpr int ERROR_BOX = 1;
inline constexpr int ERROR_FILE_BOX = 2;
inline constexpr int ERROR_HELP_BOX = 3;

// The mode a code is shown in: the long messages always get the box, the entry-structure
// message the box that offers help; other codes keep `mode`.
int error_display_mode(int code, int mode);

// Shows the message of `code` (with `extra` text where the mode takes one). Returns the key
// that closed a box (Esc or KEY_ABANDON; in the file box any key), 0 on the bottom line. Keys
// queued for playback before the call are queued again afterwards.
int show_error(int code, int mode, std::string_view extra = {});

// The message of `code` on the bottom screen line as show_error writes it, without its beep:
// for a line put back, as after a change of the screen's size.
void write_bottom_line_message(int code);

}  // namespace veldor
