#pragma once
// A file list on the screen: a heading, the visible records between two rules, and the loop
// in which the user moves a highlight over them with the keys and the mouse and chooses one.
// Keys the list does not handle itself are handed back to the screen that shows it.

#include "console/file_list.h"

#include <string>

namespace veldor {

// The screen row of the list's heading; the records start two rows below it.
inline constexpr int LIST_HEADING_ROW = 5;

// What show_file_list returns.
inline constexpr int LIST_CHOSE_FILE = 1;    // the result path is folder/name
inline constexpr int LIST_CHOSE_FOLDER = 2;  // the result path is the folder's name
inline constexpr int LIST_CHOSE_PARENT = 3;  // the result path is folder/..
inline constexpr int LIST_LEFT = 17;         // abandoned, or a key handed back

// The first and last screen rows of records, and how many fit.
int list_first_row();
int list_bottom_rule_row();
int list_visible_lines();

// Clears the list's area, draws the heading of `kind` on `row` and the records from `first`;
// sets the list's first and end shown and returns the end.
int show_file_list_header(FileList& list, int first, int row, int kind);

// Runs the list with the highlight on visible line `row`. `result` receives the choice, and is
// emptied when the user leaves the list with the abandon key or the mouse.
int show_file_list(FileList& list, std::string& result, int row, int kind);

}  // namespace veldor
