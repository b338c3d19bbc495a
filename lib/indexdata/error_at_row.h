#pragma once
// An error message on a chosen row: a status-line message that stands under a box rather than
// at the bottom of the screen.

namespace veldor {

// Shows `code` as show_error does in `mode`, with `row` taken for the screen's last row.
void show_error_at_row(int code, int row, int mode);

}  // namespace veldor
