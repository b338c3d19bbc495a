#pragma once
// GENERAL OPTIONS MENUs 1, 2 and 3: the program options, some index settings, the console's
// size, code page and font, and the ways to the colour, hypertext, macro and authority-table
// screens and the word lists.

#include "console/key_codes.h"

#include <string>

namespace veldor {

void general_options_menu_1();
// KEY_ENTER (Enter) or KEY_ABANDON (F1: leave the options altogether).
KeyCode general_options_menu_2();
KeyCode general_options_menu_3();

// Asks for the drive and then the name of the list file, starting from `name`; `name` takes the
// new name, or stays when either question is abandoned.
void change_list_file_name(std::string& name);

// The keys the three menus share: Ctrl-L loads an option file, Esc saves "default9.op9", '$'
// and '~' save a named option file. False for any other key.
bool program_options_file_key(KeyCode key);
// The prompt of menus 2 and 3 at row 22.
void draw_general_options_prompt();

}  // namespace veldor
