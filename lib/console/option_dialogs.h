#pragma once
// The small dialogs of the option screens: a new text for a setting, a number in a box, and a
// choice from a short pop-up list. Each returns what was there before when abandoned.

#include "console/number_limit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// Clears the screen, shows the current text of `name` and edits a new one (at most `maximum`
// characters). 0 with the text typed in `text`, or `text` kept when the line was left empty;
// 17 when abandoned: after Esc `text` is emptied, after the abandon key it is kept.
int edit_field(std::string_view name, std::string& text, int maximum);
// As edit_field, but tells how the edit ended: KEY_ESCAPE (`text` emptied), KEY_ABANDON (`text`
// kept), or KEY_ENTER (`text` the typed text, or kept when nothing was typed).
int edit_field_key(std::string_view name, std::string& text, int maximum);

// A number between `minimum` and `maximum` asked for in a box at (`column`, `row`); -1, -1
// centres the box and asks "Current <question> is". The number accepted, or `current` when
// abandoned.
int number_box(std::string_view question, int current, int minimum, const NumberLimit& maximum,
               int column, int row);
// As number_box, but nothing when abandoned: for a caller to whom an answer that repeats
// `current` still differs from no answer.
std::optional<int> number_box_answer(std::string_view question, int current, int minimum,
                                     const NumberLimit& maximum, int column, int row);
std::int64_t ask_number_box(std::string_view question, std::int64_t current,
                            std::int64_t minimum, const NumberLimit& maximum, int column, int row,
                            std::uint16_t box_colour);

// The widest and the tallest screen the terminal takes, read again while a box asks for a
// screen's size.
NumberLimit largest_screen_width();
NumberLimit largest_screen_height();

// A pop-up menu of the texts of a NUL-separated list (up to an empty text) at (`column`,
// `row`), starting on item `current`. The item chosen, or `current` when abandoned.
int pick_from_menu(std::string_view items, int current, int column, int row);

}  // namespace veldor
