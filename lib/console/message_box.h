#pragma once
// A box of text that stays on the screen until it is destroyed, and can wait for a key while
// the user moves it about with Alt+Shift and the arrow keys.

#include "console/text_window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace veldor {

// Where a message box is laid out at a new size: the column and row it was given, or the rule
// that gives them at the screen's size now for a box whose place follows the screen.
struct MessageBoxPlace {
    int column = 0;
    int row = 0;
    std::function<CellPlace()> follows;
};

struct MessageBox {
    // The rectangle as placed, kept up to date when the box moves.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::unique_ptr<TextWindow> window;
    std::shared_ptr<MessageBoxPlace> place;
};

// How many lines a text split at LF has, and how long the longest is.
struct LineMeasure {
    int count = 1;
    int longest = 0;
};
LineMeasure measure_lines(std::string_view text);

// `text` with its lines as a box as wide as the screen shows them now: a line too long for it
// wrapped between words.
std::string text_fitting_screen(std::string_view text);

// A box showing `text` from its first inner cell (a message, a question), kept whole, laid out
// again at a new size where a line of the text is too long for the screen, its lines then
// wrapped, or where `follows` says its place follows the screen; `rect_for` gives its rectangle
// at the screen's size now for lines of that measure. Otherwise it moves as one.
void lay_out_text_box(const TextWindow& box, std::string_view text,
                      std::function<BoxRect(const LineMeasure&)> rect_for,
                      std::function<bool()> follows = {});

// Opens the box with `text` (lines separated by LF) from its first inner cell. A negative
// column or row centres the box that way.
void message_box_create(MessageBox& box, std::string_view text, std::uint16_t colour, int column,
                        int row);
// The box follows the screen from now on: `place` gives the column and row it would be created
// at (negative: centred) at the screen's size now. Until the user moves it, it is laid out
// there at each new size.
void message_box_follow_screen(MessageBox& box, std::function<CellPlace()> place);
// How a box's wait ends. `any_key`: the first key, used up. `typed_over`, for a box that comes
// up by itself while the user types on (as an entry is stored): Esc, Enter, F1 or the space
// bar, used up, or any other key, which stays to be read next (await_notice_key).
enum class BoxWait { any_key, typed_over };
// Waits for a key; the box-moving keys move the box a cell and the wait goes on, until a key
// ends it as `wait` says.
void message_box_wait(MessageBox& box, BoxWait wait = BoxWait::any_key);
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
