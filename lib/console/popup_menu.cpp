/*
 * Places, draws and runs a boxed list of items. popup_menu_create fits the box to the screen,
 * opens its window and builds the hot key tables; popup_menu_run then loops over drawing the
 * highlight, reading a key and acting on it, until something ends the menu. The box stays on the
 * screen after a run, so a caller can run the same menu again, and popup_menu_destroy closes it.
 * The menu's column and row must follow its window, because items are drawn from them. A null
 * window marks a menu that cannot be drawn or run.
 */
#include "console/popup_menu.h"

#include "console/error_display.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/key_tables.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/library_variant.h"
#include "indexdata/message_codes.h"

#include <algorithm>

namespace veldor {

namespace {

// The table's last entry is left out: the position before end() serves both as the end of the
// search and as the answer for not found. Key 0 never counts as a letter.
bool is_alt_shift_letter(int key)
{
    return key != 0 && std::find(alt_shift_letter_chars.begin(), alt_shift_letter_chars.end() - 1,
                                 key) != alt_shift_letter_chars.end() - 1;
}

// The menu takes the place a change of the screen's size gave its box, and draws there.
void follow_box(PopupMenu& menu)
{
    // The window must exist here; popup_menu_run checks that before its loop. Items start one cell
    // inside the box, hence the 1 added to left and top.
    if (!window_take_place(*menu.window))
        return;
    menu.column = static_cast<std::uint32_t>(menu.window->left + 1);
    menu.row = static_cast<std::uint32_t>(menu.window->top + 1);
}

// Moves the highlight from the current item to `next`.
void move_highlight(const PopupMenu& menu, int& current, int next)
{
    // Only the old item is redrawn. The new one gets its highlight at the head of the loop in
    // popup_menu_run, so a path that returns at once must draw it itself.
    popup_menu_draw_item(menu, current, menu.normal_colour);
    current = next;
}

}  // namespace

int upper_case_key(int key)
{
    // Only a to z change, so 'c' (99) becomes 'C' (67) and key codes outside that range pass
    // through as they are.
    return (key >= 'a' && key <= 'z') ? key - 32 : key;
}

// A mark takes no cell and colours just the next character: "Sa\rve" at column 10 fills columns 10
// to 13, with the v in the hot colour, and returns 14. Nothing is clipped here, so the caller must
// have made room.
int draw_marked_text(int col, int row, std::string_view text, std::uint16_t colour,
                     std::uint16_t hot)
{
    bool next_is_hot = false;
    for (char c : text) {
        if (c == HOT_LETTER_MARK) {
            next_is_hot = true;
            continue;
        }
        put_cell(col++, row, c, static_cast<int>(next_is_hot ? hot : colour));
        next_is_hot = false;
    }
    return col;
}

std::string menu_item_text(std::string_view item)
{
    // Dropping every mark makes the length equal to the cells draw_marked_text fills, which
    // popup_menu_create relies on for the box width.
    std::string text;
    for (char c : item)
        if (c != HOT_LETTER_MARK)
            text.push_back(c);
    return text;
}

char menu_hot_letter(std::string_view item)
{
    const auto mark = item.find(HOT_LETTER_MARK);
    // A mark with nothing after it gives no hot letter. With several marks, only the first counts.
    if (mark == std::string_view::npos || mark + 1 >= item.size())
        return 0;
    // The cast to unsigned char keeps characters above 127 from turning into negative key values.
    return static_cast<char>(upper_case_key(static_cast<unsigned char>(item[mark + 1])));
}

MenuColours palette_menu_colours()
{
    // The values are copied, so a menu already created keeps its colours when the palette changes.
    return {colour_popup, colour_menu_selected, colour_menu_hot_letter,
            colour_menu_selected_hot_letter};
}

// When the box does not fit, the items, colours and place are already stored but the window stays
// null, which is what the drawing and running functions test.
void popup_menu_create(PopupMenu& menu, const std::vector<std::string>& items,
                       const PopupMenuOptions& options)
{
    const int column = options.column;
    const int row = options.row;
    menu.help_page = std::string(options.help_page.substr(0, 255));
    menu.mode = options.mode;
    set_cursor_shape(CURSOR_BLOCK);
    // The column is raised to at least 1 to leave a cell for the left border. The row is not
    // raised, so row 0 fails the test below.
    int col = std::max(column == -1 ? static_cast<int>(cursor_col) : column, 1);
    int top = row == -1 ? static_cast<int>(cursor_row) : row;
    menu.items = items;
    menu.count = static_cast<std::uint32_t>(items.size());
    menu.normal_colour = options.colours.normal;
    menu.highlight_colour = options.colours.highlight;
    menu.hot_colour = options.colours.hot;
    menu.hot_colour_highlight = options.colours.hot_highlight;
    menu.click_outside = options.click_outside;
    menu.failed = 0;
    menu.window.reset();

    int width = 0;
    for (const std::string& item : items)
        width = std::max(width, static_cast<int>(menu_item_text(item).size()));
    const int count = static_cast<int>(menu.count);
    // A box too far right is moved left until its border is in the last column. On 80 columns,
    // width 30 at column 60 would reach 90, so it goes to 79 - 30 = 49.
    if (col + width > screen_cols - 1 && width < screen_cols - 1)
        col = screen_cols - 1 - width;
    // A box too low is moved up. On 25 rows, 15 items at row 10 go to 25 - 5 - 15 = 5. With 20
    // items the second condition fails, as the new row would be 0, and the menu stays where it is
    // and fails.
    if (top + count > screen_rows - 2 && count < screen_rows - 5)
        top = screen_rows - 5 - count;
    menu.column = static_cast<std::uint32_t>(col);
    menu.row = static_cast<std::uint32_t>(top);

    // The borders lie at col - 1, top - 1, col + width and top + count, so this keeps them on the
    // screen and off its last row.
    if (col < 1 || col + width > screen_cols - 1 || top < 1 || top + count > screen_rows - 2) {
        menu.failed = 1;
        show_error(MSG_MENU_BOX_ERROR, ERROR_BOTTOM_LINE);
        return;
    }
    menu.window = std::make_unique<TextWindow>();
    window_open(*menu.window, col - 1, top - 1, col + width, top + count,
                menu.normal_colour, BORDER_SINGLE);
    // Both tables run parallel to the items, with NO_HOT_KEY holding the place of an item without
    // a key so that the indexes still match. One extra 0 ends each table; the searches stop at
    // count and do not reach it.
    menu.hot_letters.clear();
    menu.alt_hot_keys.clear();
    for (const std::string& item : items) {
        const char letter = menu_hot_letter(item);
        menu.hot_letters.push_back(letter ? static_cast<std::uint8_t>(letter) : NO_HOT_KEY);
        const int alt_key =
            (letter >= 'A' && letter <= 'Z') ? key_tables::alt_letter_key(letter) : 0;
        menu.alt_hot_keys.push_back(alt_key ? static_cast<std::uint16_t>(alt_key) : NO_HOT_KEY);
    }
    menu.hot_letters.push_back(0);
    menu.alt_hot_keys.push_back(0);
    for (int i = 0; i < count; ++i)
        popup_menu_draw_item(menu, i, menu.normal_colour);
    keep_box_whole(*menu.window);
}

void popup_menu_draw_item(const PopupMenu& menu, int index, std::uint16_t colour)
{
    if (!menu.window || index < 0 || index >= static_cast<int>(menu.count))
        return;
    // The hot colour follows from the colour passed in: whatever differs from normal_colour is
    // drawn as highlighted.
    const std::uint16_t hot =
        colour == menu.normal_colour ? menu.hot_colour : menu.hot_colour_highlight;
    const int row = static_cast<int>(menu.row) + index;
    const int end = draw_marked_text(static_cast<int>(menu.column), row,
                                     menu.items[static_cast<std::size_t>(index)], colour, hot);
    plat::con::device().set_cursor_position(end, row);
}

int popup_menu_mouse_row(const PopupMenu& menu, std::int32_t position)
{
    return menu.window ? window_hit_row(*menu.window, position) : -1;
}

void popup_menu_destroy(PopupMenu& menu)
{
    // Calling this again does no harm, as the window is then null. Running a destroyed menu gives
    // the box error and MENU_ABANDONED.
    if (menu.window)
        window_close(*menu.window);
    menu.window.reset();
    menu.items.clear();
    menu.hot_letters.clear();
    menu.alt_hot_keys.clear();
    menu.count = 0;
}

// Returns an item index or one of the MENU_ results. MENU_CLICK_OUTSIDE is positive, so a caller
// must test for it before using the result as an index. The order of the tests below decides which
// meaning wins when a key has several.
int popup_menu_run(PopupMenu& menu, int first, bool letter_keys, bool in_menu_bar,
                   KeyGroups extra_keys)
{
    if (menu.failed || !menu.window) {
        show_error(MSG_MENU_BOX_ERROR, ERROR_BOTTOM_LINE);
        return MENU_ABANDONED;
    }
    const int count = static_cast<int>(menu.count);
    // An index out of range is pulled to the nearest item. The inner max keeps the upper bound
    // from falling below 0 for an empty list, which std::clamp does not allow.
    int current = std::clamp(first, 0, std::max(count - 1, 0));
    bool moved = false;
    // The tools' build has no mode 2.
    const bool sideways =
        in_menu_bar || (menu.mode == 2 && library_variant != LibraryVariant::tools);
    for (;;) {
        follow_box(menu);
        popup_menu_draw_item(menu, current, menu.highlight_colour);
        // Tested after the highlight is drawn, so the caller gets control with the new item
        // already shown. It passes the returned index back as `first` to go on.
        if (moved && (menu.mode == 1 || menu.mode == 2))
            return current;
        moved = false;
        KeyCode key;
        do
            key = get_key(0, 1);
        while (key == KEY_MOUSE_DOUBLE_CLICK || key == 0);
        // The screen may have changed size while waiting for the key, so the place is taken again
        // before column and row are used.
        follow_box(menu);

        if (key == KEY_RESIZE) {
            // A menu bar lays itself and its drop-down out again; a menu on its own stays.
            if (in_menu_bar) {
                // The result only says that the size changed, so the item to highlight again is
                // kept here.
                menu.resized_at = current;
                return MENU_RESIZED;
            }
            continue;
        }
        if (key == KEY_MOUSE_CLICK) {
            const auto cell =
                window_cell_at(*menu.window, pack_position(mouse_col, mouse_row), in_menu_bar);
            const int row = position_row(cell);
            // A click at column 33 of the bar returns -(33 + 1000) = -1033.
            if (in_menu_bar && row == MENU_BAR_ROW)
                return -(position_column(cell) + MENU_BAR_CLICK);
            if (row >= 0 && row < count)
                return row;
            // A click that is on no item row either ends the menu or is ignored, as click_outside
            // says.
            if (menu.click_outside)
                return MENU_CLICK_OUTSIDE;
            continue;
        }
        switch (key) {
        case KEY_ESCAPE:
        case KEY_ABANDON: return MENU_ABANDONED;
        case KEY_ENTER: return current;
        case KEY_UP:
            if (current == 0 && in_menu_bar) {
                // The highlight is removed because the bar takes over; a menu on its own wraps to
                // the last item instead.
                popup_menu_draw_item(menu, current, menu.normal_colour);
                return MENU_UP_TO_BAR;
            }
            move_highlight(menu, current, current == 0 ? count - 1 : current - 1);
            moved = true;
            continue;
        case KEY_DOWN:
            move_highlight(menu, current, current + 1 >= count ? 0 : current + 1);
            moved = true;
            continue;
        case KEY_RIGHT:
            if (sideways)
                return MENU_RIGHT;
            continue;
        case KEY_LEFT:
            if (sideways)
                return MENU_LEFT;
            continue;
        default: break;
        }
        if (!in_menu_bar) {
            int dx = 0, dy = 0;
            switch (key) {
            case KEY_MOVE_BOX_UP: dy = -1; break;
            case KEY_MOVE_BOX_DOWN: dy = 1; break;
            case KEY_MOVE_BOX_LEFT: dx = -1; break;
            case KEY_MOVE_BOX_RIGHT: dx = 1; break;
            default: break;
            }
            if (dx || dy) {
                // A result of 0 means that the window moved, and only then may column and row
                // follow. The key is used up either way.
                if (window_move(*menu.window, dx, dy) == 0) {
                    menu.column = static_cast<std::uint32_t>(static_cast<int>(menu.column) + dx);
                    menu.row = static_cast<std::uint32_t>(static_cast<int>(menu.row) + dy);
                }
                continue;
            }
        }
        // Tested before the extra keys and hot letters, so '?' cannot serve as either.
        if (key == '?' || key == KEY_HELP) {
            show_help(menu.help_page);
            continue;
        }
        // The key is upper-cased, so the groups must hold capitals. Index 1 of group 1 returns
        // -(2000 + 256 + 1) = -2257; a group of more than 256 keys would run into the results of
        // the next.
        const int upper = upper_case_key(key);
        for (std::size_t group = 0; group < extra_keys.size(); ++group) {
            const auto& keys = extra_keys[group];
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (keys[i] == upper)
                    return -(MENU_EXTRA_KEY + 256 * static_cast<int>(group) + static_cast<int>(i));
        }
        for (int i = 0; i < count; ++i) {
            // Alt hot keys work even when letter_keys is off, and an item's key wins over the
            // bar's Alt+Shift letters below.
            if (menu.alt_hot_keys[static_cast<std::size_t>(i)] == key) {
                move_highlight(menu, current, i);
                popup_menu_draw_item(menu, current, menu.highlight_colour);
                return i;
            }
        }
        if (in_menu_bar && is_alt_shift_letter(key))
            return -(key + MENU_BAR_HOT_KEY);
        if (letter_keys) {
            const int letter = upper_case_key(key & 0xFF);
            // The first item wins when two share a hot letter. A key that matches nothing is
            // dropped and the loop reads the next.
            for (int i = 0; i < count; ++i) {
                if (menu.hot_letters[static_cast<std::size_t>(i)] == letter) {
                    move_highlight(menu, current, i);
                    popup_menu_draw_item(menu, current, menu.highlight_colour);
                    return i;
                }
            }
        }
    }
}

}  // namespace veldor
