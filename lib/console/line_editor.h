#pragma once
// The one-line text editor behind prompts: a prompt, then the text after it (running on over
// the following rows when long), edited with the cursor keys in insert or overwrite mode,
// ended by one of a fixed set of keys that the caller interprets.
//
// This build covers the plain mode (-1) that prompts use: characters, Left, Right, Home, End,
// Up, Down, Insert, Delete, Backspace, Ctrl-Y and the ending keys. The menu bar, the character
// picker, word moves and the mouse of the richer modes come with the full editor.

#include "console/key_codes.h"
#include "console/text_window.h"

#include <string>
#include <string_view>

namespace veldor {

// Edits `text` in place, at most `max_length` characters, and returns the key that ended the
// edit (Enter 13, KEY_ABANDON 17, Esc 27 with the text cut at the cursor, F4 2, F5 6 ...).
// The prompt stands at (`prompt_column`, `row`) and the text one blank after it; the rest of
// the first row up to `right_column` - 1 is blanked. `start`: 0 puts the cursor at the end of
// the text, -p at offset p, a positive value is taken as the first key.
KeyCode edit_line(std::string_view prompt, std::string& text, int row, int start, int max_length,
                  int mode, int prompt_column, int right_column, TextWindow* window);

}  // namespace veldor
