#pragma once
// Where a click falls for the line editor: on its text (an offset), on the list of entries
// shown above it (an entry), or on one of the status areas of the screens that run the editor
// with their entry lists (modes 1 to 4).

#include "console/key_codes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace veldor {

// What mouse_row_to_item gives for a click on the rows that scroll the list.
inline constexpr int ITEM_SCROLL_UP = -KEY_ALT_UP;
inline constexpr int ITEM_SCROLL_DOWN = -KEY_ALT_DOWN;

// The offset in a text shown from `text_start` to `text_end` (screen positions as
// pack_position makes them, the end being the cell after the last character) under the last
// click: 0 for a click before the start on its row, the length for one after the end on the
// last row, -1 for a click on another row.
int line_mouse_offset(std::int32_t text_start, std::int32_t text_end);

// The entry shown on the row of the last click: ITEM_SCROLL_UP on row 3, ITEM_SCROLL_DOWN on
// the row above the last but one, -1 above row 3 or with no entries listed; otherwise the entry
// of that row in listed_entries (an entry spans the rows down to the next one's, a click above
// the first gives the first, one below the last gives the last).
int mouse_row_to_item(int row);

// How a click outside the text ends an edit of mode 1 to 4: the key returned, and the text it
// sets first (when any). Nothing when the click is to be ignored.
struct ClickEnding {
    KeyCode key = 0;
    std::optional<std::string> text;
};
std::optional<ClickEnding> entry_list_click(int mode, int text_row);

}  // namespace veldor
