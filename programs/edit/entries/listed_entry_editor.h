#pragma once
// The editing of a listed entry on its own row, until a key ends it with a text to store: the
// recent entries, help, keyword pairs, the key actions and the yank work on the line, and any
// other key has the text tidied and checked.

#include "console/key_codes.h"

#include <cstdint>
#include <string>

namespace veldor {

// Where and how the entry is edited.
struct ListedEdit {
    std::int32_t entry = 0;
    int row = 0;  // the entry's screen row
    int start = 0;  // the editor's start code for the first edit
    std::int32_t listing_end = 0;
};

// Edits `text`. The key that ended the edit: 17 (F1, nothing to store), 0, Enter, Esc, a
// click on another entry (negative), or any key with an empty text or one stored unchecked
// ("?", "#", "*").
KeyCode edit_listed_entry(std::string& text, const ListedEdit& edit);

}  // namespace veldor
