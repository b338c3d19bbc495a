#pragma once
// What the text editors (the line editor and the box editor) share: the cursor's offset in the
// text being edited, the copies of the insert and search modes that Alt+9 keeps and Alt+0 gives
// back, the option that asks before a whole text is deleted, and the status line that shows the
// insert mode and the entry modes.

#include "console/start_values.h"

#include <cstdint>

namespace veldor {

// The cursor's offset in the text; the caller may read it after the edit.
inline std::int16_t edit_offset = 0;
inline std::int16_t saved_insert_mode = 1;
inline int saved_search_mode = 0;

inline const StartValues edit_state_start_values{edit_offset, saved_insert_mode, saved_search_mode};

inline void reset_edit_state()
{
    edit_state_start_values.restore();
}

// Writes the status of the editors on the top row (row 1 for editor modes other than -1 and
// 6): "Ins " for a `flag` of 0 and "Ovr " for 1, then the circumflex/grave mark and the
// alphabet mark. Returns the flag inverted: the insert mode it shows.
std::int16_t show_insert_mode(int flag, int editor_mode);

}  // namespace veldor
