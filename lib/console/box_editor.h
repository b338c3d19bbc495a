#pragma once
// The box editor: one text edited in a bordered box of several rows, wrapped at the box's inner
// width, for texts that may be longer than a screen line (find and replace texts, word-list
// entries). Its keys are the line editor's without the menu bar; F1 or Ctrl-Q gives the text
// back as it was.
//
// At a new size of the screen the box is laid out again: where it was placed, or where its
// caller's rule (box_editor_follow_screen) puts it at the screen's size now, the text wrapped at
// its width there. Its capacity stays what it was when it opened; a box too small for the text
// then shows the rows around the cursor.

#include "console/key_codes.h"
#include "console/text_window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace veldor {

struct BoxEditor {
    int first_column = 0;  // left + 1
    int last_column = 0;   // right - 1
    // The most characters the text may hold: one column less than the inner width times the
    // inner rows, less one, and at most the maximum length given less one.
    int capacity = 0;
    int first_row = 0;  // top + 1
    std::string undo;   // the text as it was when the edit began
    TextWindow window;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    std::uint16_t colour = 0x07;
    std::u16string title;
    // The rule that places the box at the screen's size now, when its place follows the
    // screen.
    std::function<BoxRect()> follows;
    // Text rows above the first shown, when the box is too small for the text.
    int scroll = 0;
    // While the text is edited: draws it, the cursor where typing goes.
    std::function<void()> draw_text;
};

// Fills the record and opens the box (single border, `title` centred on its top row).
void box_editor_create(BoxEditor& box, int left, int top, int right, int bottom,
                       std::uint16_t colour, std::u16string_view title, int max_length);
// The box, open, follows the screen by `place` from now on.
void box_editor_follow_screen(BoxEditor& box, std::function<BoxRect()> place);
// Closes the box; the screen under it comes back.
void box_editor_destroy(BoxEditor& box);
// Closes the box when the scope that opened it ends, whichever way it ends.
using BoxEditorGuard = CloseGuard<BoxEditor, box_editor_destroy>;
// Edits the text and returns the key that ended the edit; after F1 or Ctrl-Q (KEY_ABANDON)
// the text is as it was.
KeyCode box_editor_edit(BoxEditor& box, std::string& text, int start);
// The key loop. A negative start puts the cursor at minus that offset, otherwise it starts at
// the end of the text. Esc keeps only the text before the cursor.
KeyCode box_editor_keys(BoxEditor& box, std::string& text, int start);
// Puts the console cursor on the cell of a text offset; -1 (not moved) when that cell lies on
// or below the bottom border, or above the rows shown.
int box_editor_goto(const BoxEditor& box, int offset);
// The text offset of the last click when it lies in the box's text area, else -1.
int box_editor_mouse_offset(const BoxEditor& box);

// Word deletes on a text, returning the new cursor offset. Right: from the cursor up to, not
// including, the next space or comma (the character at the cursor always goes). Left: back
// over one space before the cursor to the previous space, which stays, or through the previous
// comma, which goes too.
int box_editor_delete_word_right(std::string& text, int offset);
int box_editor_delete_word_left(std::string& text, int offset);

}  // namespace veldor
