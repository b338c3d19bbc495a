/*
 * Shows a recent list in a framed window and runs a key loop until an item is chosen or the box is
 * left. Each pass redraws all rows from the view, then one key or click moves the selection or
 * ends the loop. Items count from the newest, so moving up the screen raises the index.
 */
#include "indexdata/recent_list.h"

#include "console/key_reader.h"
#include "console/string_helpers.h"
#include "console/text_window.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <string>

namespace veldor {

namespace {

// The pop-up's view: the newest item shown stands on the bottom row, older ones above it.
struct View {
    const RecentList& list;
    int rows;       // inner rows
    int first = 0;  // the item on the bottom row
    int selected = 0;

    int count() const { return recent_list_count(list); }
    // Moves the selection by `by` (positive: older), keeping it on an item and in view.
    void move(int by, bool with_view)
    {
        const int target = std::clamp(selected + by, 0, std::max(count() - 1, 0));
        // Paging shifts the view with the selection. With 5 items, 3 rows and a page of 2, the
        // first page up gives selected 2 and first 2; the next gives selected 4 while first stays
        // at 2, its limit, so the top row is selected.
        if (with_view)
            first = std::clamp(first + target - selected, 0, std::max(count() - rows, 0));
        selected = target;
        // Scrolls just far enough to show the selection: with 3 rows and first 0, selecting item 3
        // makes first 1.
        first = std::clamp(first, selected - rows + 1, selected);
    }
    // The item on inner row `row` (0 the top), or -1 for a blank row.
    int item_on_row(int row) const
    {
        // With 3 rows and first 0, the top row holds item 2 and the bottom row item 0; a list of
        // two leaves the top row blank.
        const int item = first + rows - 1 - row;
        return item < count() ? item : -1;
    }
};

void draw(const RecentList& list, const View& view)
{
    const auto inner = static_cast<std::size_t>(std::max(list.width - 1, 0));
    for (int row = 0; row < view.rows; ++row) {
        const int item = view.item_on_row(row);
        std::string text = item < 0 ? std::string() : list.items[static_cast<std::size_t>(item)];
        // Padding also wipes whatever longer text the row showed before scrolling.
        text.resize(inner, ' ');
        set_cursor(list.left + 1, list.top + 1 + row);
        set_colour(item == view.selected ? colour_menu_selected : colour_popup);
        write_text(text);
    }
    set_cursor(list.left + (list.width - 15) / 2, list.top);
    set_colour(colour_popup);
    cprintf("Entry %d of %d", view.selected + 1, view.count());
    // Covers the tail of a longer counter from the last pass, as when entry 10 gives way to entry
    // 9.
    write_text(std::string(6, '\xc4'));
}

// A click outside the box is the caller's to act on.
void hand_back_click()
{
    const std::u16string click(1, static_cast<char16_t>(KEY_MOUSE_CLICK));
    wstr_prepend(key_buffer, click, KEY_BUFFER_SIZE);
}

}  // namespace

const std::string* recent_list_choose(const RecentList& list)
{
    if (list.items.empty())
        return nullptr;
    TextWindow window;
    const WindowGuard guard{window_open(window, list.left, list.top, list.left + list.width,
                                        list.top + list.height, colour_popup, BORDER_SINGLE,
                                        "Recent Entries")};
    View view{list, std::max(list.height - 1, 1)};
    // One less than the inner rows, so that a full page keeps one row of the old view in sight.
    const int page = std::max(list.height - 2, 1);
    const std::string* chosen = nullptr;
    for (bool open = true; open;) {
        draw(list, view);
        switch (get_key(0, 1)) {
        case KEY_UP:
        case KEY_ALT_DOWN:
            view.move(1, false);
            break;
        case KEY_DOWN:
        case KEY_ALT_UP:
            view.move(-1, false);
            break;
        case KEY_PAGE_UP:
            view.move(page, true);
            break;
        case KEY_PAGE_DOWN:
            view.move(-page, true);
            break;
        case KEY_ENTER:
            // Points into the list itself, so the caller must use or copy it before that item is
            // dropped or the list reloaded.
            chosen = &list.items[static_cast<std::size_t>(view.selected)];
            open = false;
            break;
        case KEY_ABANDON:
        case KEY_F12:
        case KEY_CTRL_SHIFT_Y:
            open = false;
            break;
        case KEY_MOUSE_CLICK: {
            const int row = mouse_row - list.top;
            if (mouse_col < list.left || mouse_col > list.left + list.width || row < 0 ||
                row > list.height) {
                hand_back_click();
                open = false;
            } else if (row > 0 && row < list.height) {
                const int item = view.item_on_row(row - 1);
                // The newest item is selected on opening, so a single click on it already chooses
                // it; other rows need two.
                if (item >= 0 && item == view.selected) {
                    chosen = &list.items[static_cast<std::size_t>(item)];
                    open = false;
                } else if (item >= 0) {
                    view.move(item - view.selected, false);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    return chosen;
}

}  // namespace veldor
