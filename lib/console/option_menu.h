#pragma once
// The pieces of the two-column option menus: up to 36 lettered lines in two columns of 18,
// each followed by its current value, and the question that asks for a new letter.

#include "console/key_codes.h"

#include <string>
#include <string_view>

namespace veldor {

// Line i of a two-column menu: row 2 + i mod 18, in the left half of the screen for lines
// 0-17 and the right half for 18-35.
int option_line_row(int line);
int option_line_column(int line);

// Writes line `line` (its letter, " - " and `text`) and leaves the option colour current for
// the value written next. Returns the next line's number.
int option_line(int line, std::string_view text);

// Line `line` of a menu of `lines` lines, with its value written by `show` after it (none for
// a line without a value), kept inside the line's column: a line of the left column ends a
// blank before the right column where that has a line on the same row, and takes the whole
// width where it has none (as in a menu of one column).
// Nothing runs past the column's end: a value is kept a blank apart from its line's text, and
// when both do not fit, the text gives up its end to a short value, while a long one (a path)
// is cut at the column's end, as is a text too long for the column. Returns the next line's
// number.
int option_item(int line, int lines, std::string_view text, void (*show)());

// Clears the screen and asks for a new letter "The <what> letter to be <purpose> is currently
// <current>". A letter from A to `last` (either case) is returned; Enter gives `current`.
KeyCode ask_letter(char current, std::string_view what, std::string_view purpose, char last);

// Values after an option line, in the option colour: a key ('[' shown as '?'), Yes or No, and
// text n of a NUL-separated list without its hot-letter marks (after a blank).
void show_option_key(KeyCode key);
void show_yes_no(int flag);
void show_nth_string(std::string_view list, int n);

// Text n (from 0) of a run of texts each ended by a NUL, without the hot-letter marks (13), at
// most 99 characters; empty when the list has no text n.
std::string& nth_string(std::string_view list, int n, std::string& output);

// Writes a text value at the cursor in the inverse of the option colour, stopping before the
// screen's last column.
void write_inverse_text(std::string_view text);
void put_wide_text_inverse(std::u16string_view text);

}  // namespace veldor
