#pragma once
// The entry line's menu bar (Edit, Help, Options) on the top screen line: its items stand for
// the keys of the add and edit screens, so that a user who does not know a key finds it here,
// besides bringing back the entry as it was, picking a character, the help pages and the way
// to another screen.

#include "console/menu_bar.h"

#include <string>
#include <string_view>

namespace veldor {

// What choosing an item does.
enum class WideBarAction {
    undelete,          // the entry as it was when its editing began
    insert_character,  // the character pickers; the character goes in at the cursor
    push_keys,         // `keys` become the next keys read
    help,              // the help page `page`
    show_list,         // the list `list` of the index in the browser
    go_to_inspect,     // the keys that reach the inspect screen from the editor's mode
    go_to_main_menu,   // the keys that reach the main menu
};

struct WideBarItem {
    std::string_view text;
    WideBarAction action = WideBarAction::push_keys;
    std::u16string_view keys = {};
    std::string_view page = {};
    int list = 0;
};

// Draws the bar on the top screen line and leaves its picture there.
void draw_wide_edit_menu_bar();

// Runs the bar from `last` (the title and item chosen last, updated by a choice). The chosen
// item, or nullptr when the bar was left; `clicked_outside` tells whether a click outside the
// bar left it.
const WideBarItem* run_wide_edit_menu_bar(MenuChoice& last, bool& clicked_outside);

// The keys that leave an editor of `mode` (2 the line under the inspect listing, 3 Add only,
// 4 a listed entry) for the inspect screen, and those that leave it for the main menu.
std::u16string inspect_screen_keys(int mode);
std::u16string main_menu_keys();

}  // namespace veldor
