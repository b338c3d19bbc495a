#include "console/line_edit_mouse.h"

#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/listed_entries.h"

#include <array>
#include <climits>

namespace veldor {

namespace {

// The status areas of the screens with an entry list: a click there ends the edit with `key`
// (after making the text `text`, when one is given).
struct ClickArea {
    int row;
    int first_column;
    int last_column;
    bool command_line;  // mode 1 (the inspect screen's command line), else modes 2 to 4
    KeyCode key;
    const char* text;
};

constexpr std::array<ClickArea, 8> click_areas = {{
    {1, 26, 48, true, KEY_CTRL_C, nullptr},
    {2, 6, 11, true, KEY_PAGE_UP, nullptr},
    {2, 16, 21, true, KEY_PAGE_DOWN, nullptr},
    {2, 25, 26, true, KEY_ABANDON, nullptr},
    {2, 35, 36, true, KEY_CTRL_B, nullptr},
    {2, 52, INT_MAX, true, KEY_ENTER, "??"},
    {2, 14, 15, false, KEY_ABANDON, nullptr},
    {2, 54, INT_MAX, false, KEY_ENTER, "?"},
}};

}  // namespace

int line_mouse_offset(std::int32_t text_start, std::int32_t text_end)
{
    const int start_col = position_column(text_start);
    const int start_row = position_row(text_start);
    const int end_col = position_column(text_end);
    const int end_row = position_row(text_end);
    const int length = (end_row - start_row) * screen_cols + end_col - start_col;
    if (mouse_row < start_row || mouse_row > end_row)
        return -1;
    if (mouse_row == start_row && mouse_col < start_col)
        return 0;
    if (mouse_row == end_row && mouse_col > end_col)
        return length;
    return (mouse_row - start_row) * screen_cols + mouse_col - start_col;
}

int mouse_row_to_item(int row)
{
    if (row < 3)
        return -1;
    if (row == 3)
        return ITEM_SCROLL_UP;
    if (row == screen_rows - 2)
        return ITEM_SCROLL_DOWN;
    int last = -1;
    for (std::size_t i = 0; i < listed_entries.size(); ++i) {
        const ListedEntry& pair = listed_entries[i];
        if (pair.position == -1)
            break;
        if (pair.position == row)
            return pair.entry;
        if (i > 0 && pair.position > row)
            return listed_entries[i - 1].entry;
        last = pair.entry;
    }
    return last;
}

std::optional<ClickEnding> entry_list_click(int mode, int text_row)
{
    const bool command_line = mode == 1;
    for (const ClickArea& area : click_areas)
        if (area.command_line == command_line && mouse_row == area.row &&
            mouse_col >= area.first_column && mouse_col <= area.last_column) {
            ClickEnding ending{area.key, std::nullopt};
            if (area.text)
                ending.text = area.text;
            return ending;
        }

    const int item = mouse_row_to_item(mouse_row);
    if (item == -1)
        return std::nullopt;
    if ((item == ITEM_SCROLL_UP || item == ITEM_SCROLL_DOWN) && (mode == 1 || mode == 2))
        return ClickEnding{-item, std::nullopt};
    if (mode == 2 && mouse_row == text_row - 1)
        return ClickEnding{KEY_ALT_DOWN, std::nullopt};
    if (mouse_row == screen_rows - 1)
        return ClickEnding{KEY_ENTER, std::nullopt};
    if (item >= 0)
        return ClickEnding{-item, std::nullopt};
    return std::nullopt;
}

}  // namespace veldor
