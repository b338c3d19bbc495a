#pragma once
// The smaller screens the layout menus open: heading punctuation per level and its
// explanation, the see-also settings handed over by the editing program, the word-processor
// page-break modes, and the text of the print range.

#include <string>
#include <string_view>

namespace veldor {

// The set-out and inserted punctuation of each heading level, until Enter on an empty line.
void heading_punctuation_menu();
void show_heading_punctuation_info();
// Read-only: these settings belong to the editing program's sort and merge menus.
void show_see_also_settings();

// 1-3 as chosen, or `current` when left with Enter or F1.
int choose_wp_page_break_mode(int current);

// Edits `text` until its first sortable character is filed under a letter from 'A' to '[' (a
// text of "[" alone is taken too); what stands before that character is removed. The letter.
char edit_print_range_text(std::string_view prompt, std::string& text, int limit);

}  // namespace veldor
