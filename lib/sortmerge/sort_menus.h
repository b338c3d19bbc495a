#pragma once
// The sort's screens: the SORT SUBPROGRAM menu that starts a sort with options, the SORT
// OPTIONS MENU of the sort definition and the word lists, the temporary-drive prompt, the
// editor of the three character tables, and the questions that save the changed-word and
// ignored-word lists.

#include "console/key_codes.h"
#include "indexdata/case_tables.h"

namespace veldor {

// What the SORT SUBPROGRAM menu asks for.
inline constexpr int SORT_MENU_SORT = 0;
inline constexpr int SORT_MENU_BACK = KEY_ABANDON;

// The word lists were changed on the options menu and not saved since; leaving the menu offers
// to save them.
inline bool changed_words_modified = false;
inline bool ignored_words_modified = false;

inline void reset_sort_menus()
{
    changed_words_modified = false;
    ignored_words_modified = false;
}

// SORT_MENU_SORT to sort, SORT_MENU_BACK to go back to the main menu.
int sort_subprogram_menu();

// The SORT OPTIONS MENU; changes the sort settings and the word lists.
void sort_options_menu();

// Asks for the drive of the disk sort's temporary files, insisting on a usable one; Enter keeps
// `current`.
char choose_temp_drive(char current);

// The editor of WBW_TABLE, LBL_TABLE and FIRST_LETTER_TABLE.
void edit_translation_table();
// Edits one character table, a page of 128 codes at a time, until Enter or F1.
void edit_character_table(ByteTable& table);

// Save the list as a named file or as the default file, as the user chooses.
void save_changed_words();
void save_ignored_words();

}  // namespace veldor
