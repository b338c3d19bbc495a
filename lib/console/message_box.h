#pragma once
// A box of text that stays on the screen until it is destroyed, and can wait for a key while
// the user moves it about with Alt+Shift and the arrow keys.

#include "console/text_window.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace veldor {

struct MessageBox {
    // The rectangle as placed, kept up to date when the box moves.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::unique_ptr<TextWindow> window;
};

// How many lines a text split at LF has, and how long the longest is.
struct LineMeasure {
    int count = 1;
    int longest = 0;
};
LineMeasure measure_lines(std::string_view text);

// Opens the box with `text` (lines separated by LF) from its first inner cell. A negative
// column or row centres the box that way.
void message_box_create(MessageBox& box, std::string_view text, std::uint16_t colour, int column,
                        int row);
// Waits for a key; the box-moving keys move the box a cell and the wait goes on; the first
// other key ends the wait and is used up.
void message_box_wait(MessageBox& box);
// 0, or -1 (nothing moves) when the box would leave the screen or there is no box.
int message_box_move(MessageBox& box, int dx, int dy);
// The row under `position` counted from the box's top, -1 outside it or without a box.
int message_box_mouse_row(const MessageBox& box, std::int32_t position);
void message_box_destroy(MessageBox& box);

// Destroys a box when it goes out of scope, also when a jump or a program exit unwinds
// through the code that showed it.
using MessageBoxGuard = CloseGuard<MessageBox, message_box_destroy>;

// The cell a box-moving key moves a box by: false for any other key.
bool box_move_step(int key, int& dx, int& dy);

}  // namespace veldor
