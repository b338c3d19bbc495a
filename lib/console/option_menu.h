#pragma once
// Pieces of the lettered option screens: a lettered line, a Yes/No value after it, and the
// screen that edits a text value.
//
// This build holds the pieces the backup-file tools use; the rest of the option-menu engine
// joins them here.

#include <string>
#include <string_view>

namespace veldor {

// Writes lettered line `i` (A-Z, then 1-9 and 0) at row 2 + i mod 18, column (i / 18) x half
// the screen: the letter bright in colour_two_column_menu, " - " and `text`; leaves
// colour_option_setting current so that the value written next follows in it. Returns i + 1.
int option_line(int i, std::string_view text);

// Writes "Yes" (not 0) or "No" in colour_option_setting.
void show_yes_no(int value);

// Clears the screen, shows "The current <name> is <text>" and lets the user type a new text of
// at most `limit` characters: a typed text replaces `text`, Enter alone keeps it (0 both);
// Esc empties it and KEY_ABANDON keeps it (17 both).
int edit_field(std::string_view name, std::string& text, int limit);

}  // namespace veldor
