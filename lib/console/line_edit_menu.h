#pragma once
// The Edit menu bar of the line editor: its items stand for keys a user could type (or for a
// search text asked for on the way), so choosing one is the same as typing them.

#include "console/menu_bar.h"

#include <string_view>

namespace veldor {

// What choosing an item does.
enum class EditBarAction {
    push_keys,        // `keys` become the next keys read
    empty_then_keys,  // the text is emptied, then as push_keys
    pick_character,   // the code-page character picker; its character is inserted
    ask_text,         // `argument` is asked for; `prefix` and the answer become the text,
                      // then as push_keys
    set_text,         // `prefix` becomes the text, then as push_keys
    append_keys,      // `keys` go at the end of the queue
    help,             // the help page `argument`
    nothing,
};

struct EditBarItem {
    std::string_view text;
    EditBarAction action = EditBarAction::nothing;
    std::u16string_view keys;
    std::string_view argument;
    std::string_view prefix;
};

// Draws the bar on the top screen line and leaves its picture there.
void draw_edit_menu_bar();

// Runs the bar from `last` (the title and item chosen last, updated by a choice). The chosen
// item, or nullptr when the bar was left; `clicked_outside` tells whether a click outside the
// bar left it.
const EditBarItem* run_edit_menu_bar(MenuChoice& last, bool& clicked_outside);

// The prompt box in which a search item asks for its text: 13 with the answer, 17 when
// abandoned.
int ask_search_text(std::string& answer, std::string_view question);

}  // namespace veldor
