#pragma once
// The keys that build the entry line from the previous entry: automatic and copied page
// numbers, flip, half flip, rotate and reverse; and Ctrl-H, which clears the heading under the
// cursor.

#include "console/key_codes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// How many ignored words an intelligent flip tries (start-up sets it).
inline int intelligent_flip_limit = 0;
// Whether the warning about flips with tracking off is still shown.
inline bool tracking_warning_on = true;

inline void reset_entry_keys()
{
    intelligent_flip_limit = 0;
    tracking_warning_on = true;
}

// Acts on `key` (F9 14, F11, Ctrl+Shift+P, F3 26, F2 3, F4 2, Ctrl-O 15) for the line of entry
// `entry`; entry row 4 means no entry is listed above the line. 1, or -6, -10, -12 or -31.
int entry_key_action(std::string& line, std::int32_t entry, KeyCode key, int entry_row);
// The warning before flips with tracking off: 1 to go on, 0 to do nothing.
int tracking_warning();
// Appends " " and `text` to the line: 1, or -6 when the line would pass the record length.
int append_page_text(std::string& line, std::string_view text);

// The longest text a flip moves out of the second heading.
inline constexpr std::size_t FLIP_PREFIX_LIMIT = 80;
// When `heading` begins with `word`, moves the word into `prefix`: whether it did.
bool take_leading_word(std::string& heading, std::string_view word, std::string& prefix);
// When `heading` ends with `word`, cuts the word off into `prefix`: whether it did.
bool cut_trailing_word(std::string& heading, std::string_view word, std::string& prefix);
// Reads a level from `lowest` to `highest` (digits 1 to 9 only), echoing it; Enter or F4 give
// `fallback`. -1 when the user gave up with F1.
int read_level_digit(int lowest, int highest, int fallback);

// Ctrl-H: drops the heading under the editor's cursor from the line. The editor's start code:
// minus the new cursor offset, or the Home key when it is 0.
int normalise_entry(std::string& line);
// Drops the comma-separated field that holds `cursor` (a "," stands in its place) or, with the
// cursor in the page references, the page part; `cursor` moves to where the field was.
void drop_field_at_cursor(std::u16string& text, int& cursor);

}  // namespace veldor
