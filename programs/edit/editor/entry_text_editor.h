#pragma once
// The entry line's editor: an 8-bit entry, its replacement codes turned into the characters
// they stand for, is edited as 16-bit text on the wide line editor and converted back; Alt+W
// (Reveal Codes) shows it in a box with every code spelled out. In a hypertext index the link
// at the entry's end is kept aside while the text before it is edited.
//
// Modes: 2 the line under the inspect listing, 3 the Add only screen, 4 a listed entry edited
// in place.

#include "console/key_codes.h"

#include <string>
#include <string_view>

namespace veldor {

// Where the cursor stood when the last entry edit ended; yanked text is inserted there. -1
// until an entry has been edited.
inline int yank_offset = -1;

// Edits `text` on `row` after `prompt` (the entry's number), with the line editor's start code
// (a key, or -p for the cursor at offset p) and at most `maximum` characters. Returns the key
// that ended the edit, or minus the number of a listed entry that was clicked; 0, with the text
// untouched, when the prompt is longer than 99 characters.
KeyCode edit_entry_text(std::string_view prompt, std::string& text, int row, int start,
                        int maximum, int mode);

}  // namespace veldor
