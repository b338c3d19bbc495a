#pragma once
// The one-line text editor behind the programs' command lines and prompts: a prompt and the
// text after it on one screen row (a long text runs on over the following rows), edited with
// the cursor keys, word and heading moves, in insert or overwrite mode. The edit ends on one of
// a set of keys, which it returns for the caller to act on.
//
// The mode chooses the screen it serves:
//   -1  a plain prompt; Ctrl-U picks a character; the status line on row 0
//    1  the inspect screen's command line: Edit menu bar, more ending keys, entry-list clicks
//    2  adding under the inspect listing; 3 adding only; 4 editing a listed entry (menu bar)
//    5  the file selector: no menu bar, Ctrl-U and any click outside the text end the edit
//    6  as -1, with the search mode shown on row 0;  7  as -1 with the status line on row 1
//   any other: the menu bar and the common ending keys only

#include "console/edit_state.h"
#include "console/key_codes.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/message_codes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

struct LineEditOptions {
    int row = 0;
    // -p puts the cursor at offset p, 0 at the end of the text; a positive value is taken as
    // the first key.
    int start = 0;
    int maximum = 0;  // characters
    int mode = -1;    // see the modes above
    int prompt_column = 0;
    int prompt_gap = 1;  // blanks between the prompt and the text (0: the text goes on the prompt)
    int right_column = screen_cols;  // the first row is blanked up to right_column - 1
    TextWindow* window = nullptr;    // hidden and shown again by Ctrl+Ins
};

// The `start` that goes on editing with the cursor `offset` characters from the end, as a
// redrawn editor takes it up again; at the end itself that is Home, since 0 means the end.
inline int resume_start(int offset) { return offset > 0 ? -offset : KEY_HOME; }

// Edits `text` after `prompt`. Returns the key that ended the edit, or what a click gave: a
// key, or minus the number of a listed entry.
KeyCode edit_line(std::string_view prompt, std::string& text, const LineEditOptions& options);

// The screen row of the editor's status line in `mode`.
int line_status_row(int mode);
// Writes the status line: "Ins " when `flag` is 0, "Ovr " when 1, and the states of accent
// and Greek entry. Returns the flag inverted, the insert mode now shown.
int line_show_insert_mode(int flag, int mode);
// Writes the text's length on the status line.
void show_line_number(int length, int mode);
// Refuses a character: shows MSG_NO_MORE_CHARACTERS and puts the cursor back at `offset`
// (from the start of `row`).
void line_edit_refuse(int row, int offset);

// The deletions of Ctrl+Del and Ctrl+Backspace on a text shown from (`text_column`, `row`).
// Right: from the offset up to the next space or comma (at least one character). Left: back to
// just after the previous space, or to the comma before it; returns the new offset.
void line_delete_word_right(std::string& text, int offset, int row, int text_column);
int line_delete_word_left(std::string& text, int offset, int row, int text_column);

}  // namespace veldor
