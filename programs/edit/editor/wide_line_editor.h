#pragma once
// The entry line's editor on 16-bit text, so that any character can be seen and typed: a prompt
// and the entry after it on one screen row (a long entry runs on over the following rows),
// edited in insert or overwrite mode with the entry keys (word, field and heading moves, word
// and entry deletes, case changes, capitals for a field's words), with a menu bar of its own on
// the top line (Ctrl-U, or a click there). The edit ends on one of a set of keys, which it
// returns for its caller to act on.
//
// Modes: 2 the entry line under the inspect listing, 3 the Add only screen, 4 a listed entry
// edited in place.

#include "console/key_codes.h"

#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// What the editor knows of the entry besides the text it edits.
struct EditedEntry {
    // The text as it was when the entry's editing began, which Undelete brings back.
    std::u16string_view at_start;
    // The hypertext link kept aside while the text before it is edited: shown as " [href]"
    // after the text, opened with Ctrl-W.
    std::optional<std::string_view> link;
};

// Edits `text` on `row` after `prompt`, at most `maximum` characters. `start` is taken as the
// first key: -p puts the cursor at offset p, 0 does nothing, another value acts as typed.
// Returns the key that ended the edit, or what a click gave: a key, or minus the number of a
// listed entry. Esc cuts the text at the cursor. The cursor's offset is left in edit_offset.
KeyCode edit_line_wide(std::u16string_view prompt, std::u16string& text, int row, int start,
                       int maximum, int mode, const EditedEntry& entry);
// The same for a text with no link, which Undelete brings back as it is now.
KeyCode edit_line_wide(std::u16string_view prompt, std::u16string& text, int row, int start,
                       int maximum, int mode);

}  // namespace veldor
