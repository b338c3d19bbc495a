#pragma once
// The box in the middle of the screen that shows how an output goes (where it is written, the
// letter read, the lines printed), held in output_state.progress_window while it is open.

#include <string_view>

namespace veldor {

// How many characters of a line fit in the box.
inline constexpr int PROGRESS_BOX_TEXT_WIDTH = 56;

// Opens the box, empty, in the middle of the screen; it keeps itself whole when the screen's
// size changes.
void open_progress_box();

// Writes `text`, cut to the box's width, on line `row` of the open box; nothing when none is.
void progress_box_line(int row, std::string_view text);

}  // namespace veldor
