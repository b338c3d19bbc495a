/*
 * Lets the user choose a character from a 16 by 16 grid with the arrow keys, Enter or the mouse,
 * either from the console's code page or from Unicode. The code-page picker is the outer one: it
 * can run the Unicode picker on top of its own grid and passes the choice on. The sign of the
 * result tells the two apart, a code-page byte being positive and a Unicode character negated,
 * while 0 means abandoned. Both share the grid geometry, the arrow handling and the layout for a
 * changed screen size, and remember their last place between calls.
 */
#include "indexdata/char_pickers.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/screen.h"
#include "console/start_values.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "indexdata/library_variant.h"
#include "indexdata/unicode_properties.h"
#include "platform/console_device.h"

#include <algorithm>
#include <functional>

namespace veldor {

namespace {

constexpr int grid_chars = 256;
constexpr int picked_sharp_s = 225;  // the sharp s's byte in the code pages with a grid
// The last cell of this page is 65279 + 255 = 65534, which still fits in a char16_t.
constexpr int last_page_start = 65279;
constexpr int tools_page_start = 128;

struct GridPlace {
    int left;
    int top;
};

// Worked out from the screen size at each call, so the layout callbacks get the place for the new
// size.
GridPlace grid_place() { return {(screen_cols - 22) / 2, (screen_rows - 17) / 2}; }

// Sixteen characters with fifteen gaps take 31 columns and the borders one on each side, hence
// left + 32; sixteen rows and two borders give top + 17.
TextWindow& open_grid(TextWindow& grid, GridPlace at)
{
    return window_open(grid, at.left, at.top, at.left + 32, at.top + 17,
                colour_popup, BORDER_SINGLE,
                "Arrow Keys + <ENTER> or mouse");
}

// Column and row count from the window's border, which is 0: character 65 stands at column 3, row
// 5. The mouse lookup below reverses this, so the two must change together.
int grid_column(int n) { return (n % 16) * 2 + 1; }
int grid_row(int n) { return n / 16 + 1; }

// The character under a click, each owning its cell and the gap to its right; -1 outside.
int grid_char_at(const TextWindow& grid, int col, int row)
{
    // Columns 3 and 4 of row 5 both give 4 * 16 + 1 = 65. Column 32 is the right border and serves
    // as the gap of the last character in a row.
    const int x = col - grid.left;
    const int y = row - grid.top;
    if (x < 1 || x > 32 || y < 1 || y > 16)
        return -1;
    return (y - 1) * 16 + (x - 1) / 2;
}

bool inside(const TextWindow& window, int col, int row)
{
    return col >= window.left && col <= window.right && row >= window.top &&
           row <= window.bottom;
}

// Moves `current` by an arrow key within 256 characters, wrapping; false for other keys.
bool step(int key, int& current)
{
    int delta = 0;
    switch (key) {
    case KEY_RIGHT: delta = 1; break;
    case KEY_LEFT: delta = -1; break;
    case KEY_DOWN: delta = 16; break;
    case KEY_UP: delta = -16; break;
    default: return false;
    }
    // The remainder of a negative number is negative in C++, so 256 is added before the second
    // one: up from 5 gives -11, then 245. Right from 15 goes on to 16, the start of the next row.
    current = ((current + delta) % grid_chars + grid_chars) % grid_chars;
    return true;
}

// The grid and what goes with it are laid out again as one when the screen changes size, as
// they open on a screen that size: the grid in its place, the information window of
// `info_rows` rows above it, drawn there again by `show_info` (on a short screen the grid's
// border covers its last one), and what stands under the grid beside it as it was.
void keep_picker_whole(const TextWindow& grid, TextWindow& info, int info_rows,
                       std::function<void()> show_info)
{
    keep_box_whole(grid, {.columns = true, .rows = true});
    lay_out_box(grid, {[]() -> std::optional<BoxRect> {
                           const GridPlace at = grid_place();
                           return BoxRect{at.left, at.top, at.left + 32, at.top + 17};
                       },
                       {}});
    keep_with_box(info, grid);
    // The callback keeps references to the information window and, through show_info, to the
    // caller's current character. Both have to outlive any layout that may still call it.
    lay_out_box(info, {[info_rows]() -> std::optional<BoxRect> {
                           const GridPlace at = grid_place();
                           return BoxRect{at.left, at.top - info_rows, at.left + 32, at.top - 1};
                       },
                       [&info, show_info = std::move(show_info)](const TextWindow&) {
                           // The window moves first, so that the text is written at the new place.
                           window_take_place(info);
                           show_info();
                       }});
}

// Where the grid stands once its windows took the places a change of size gave them.
GridPlace follow_picker(TextWindow& grid, TextWindow& info)
{
    window_take_place(grid);
    window_take_place(info);
    return {grid.left, grid.top};
}

void draw_page(const TextWindow& grid, int page_start)
{
    for (int n = 0; n < grid_chars; ++n)
        window_put_char_wide(grid, static_cast<char16_t>(page_start + n), grid_column(n),
                             grid_row(n), 0);
}

int first_page_start()
{
    if (library_variant == LibraryVariant::tools)
        return tools_page_start;
    // Pages start at odd multiples of 128, or at 0 for the first 128 characters. 8364 / 128 is 65,
    // so the page starts at 8320; 256 / 128 is 2, taken down to 1, so 256 stands in the middle of
    // the page from 128.
    int page = last_unicode_char / 128;
    if (page % 2 == 0 && page > 0)
        --page;
    // The last page keeps its 256 characters inside the 16-bit range.
    return std::min(page * 128, last_page_start);
}

}  // namespace

const StartValues char_pickers_start_values{last_codepage_char, last_unicode_char,
    unicode_picker_first};

void reset_char_pickers()
{
    char_pickers_start_values.restore();
}

int unicode_char_picker()
{
    const bool tools = library_variant == LibraryVariant::tools;
    GridPlace at = grid_place();
    TextWindow info;
    int page_start = first_page_start();
    int current = tools ? page_start + 128 : last_unicode_char;
    const WindowGuard info_guard{window_open(info, at.left, at.top - 5, at.left + 32,
                                             at.top - 1, colour_information, BORDER_SINGLE)};
    const auto show_info = [&info, &current] {
        window_printf(info,
                      "%hCurrent Unicode char: 0x%-4x\nPgUp/PgDn for more\n<CTRL>U for codepage "
                      "characters",
                      0, current);
    };
    TextWindow grid;
    const WindowGuard grid_guard{open_grid(grid, at)};
    keep_picker_whole(grid, info, 5, show_info);
    draw_page(grid, page_start);
    MessageBox name_box;
    const MessageBoxGuard name_guard{name_box};
    for (;;) {
        // Keeps the offset within 0 to 255, which the cell positions below rely on.
        current = std::clamp(current, page_start, std::min(page_start + grid_chars - 1, 65535));
        const int offset = current - page_start;
        window_put_char_wide(grid, static_cast<char16_t>(current), grid_column(offset),
                             grid_row(offset), colour_menu_selected);
        show_info();
        if (!tools) {
            // The name belongs to the current character, so its box is made anew on each pass and
            // has to be tied to the grid again.
            message_box_destroy(name_box);
            message_box_create(name_box, unicode_name(static_cast<std::uint32_t>(current)),
                               colour_information, at.left,
                               at.top + 18);
            keep_with_box(*name_box.window, grid);
        }
        const KeyCode key = get_key(0, 0);
        // The screen may have changed size during the wait for a key. The new place is needed
        // before a click is matched to a cell and for the next name box.
        at = follow_picker(grid, info);
        int moved = offset;
        if (step(key, moved)) {
            // The old cell loses its highlight before current changes, since its position comes
            // from the old offset.
            window_put_char_wide(grid, static_cast<char16_t>(current), grid_column(offset),
                                 grid_row(offset), 0);
            current = page_start + moved;
            continue;
        }
        switch (key) {
        case KEY_WORD_RIGHT:
            // Redrawing the page clears the old highlight before the selection jumps back.
            draw_page(grid, page_start);
            current = tools ? page_start + 128 : last_unicode_char;
            continue;
        case KEY_PAGE_UP:
        case KEY_PAGE_DOWN:
            // The ends cut a step short: PgUp from 128 stops at 0, and PgDn then leads to 256, not
            // back to 128.
            page_start = key == KEY_PAGE_UP ? std::max(page_start - 256, 0)
                                            : std::min(page_start + 256, last_page_start);
            current = page_start + 128;
            // Paging is remembered at once, so the place is kept even if the picker is then
            // abandoned.
            if (!tools)
                last_unicode_char = current;
            draw_page(grid, page_start);
            continue;
        case KEY_ENTER: return -current;
        case KEY_ABANDON: return 0;
        // Choices are returned negated, so 1 can't be mistaken for one; it sends the caller back
        // to the code-page grid.
        case KEY_CTRL_U: return 1;
        case KEY_MOUSE_CLICK: {
            const int n = grid_char_at(grid, mouse_col, mouse_row);
            if (n >= 0)
                return -(page_start + n);
            if (inside(info, mouse_col, mouse_row))
                return 1;
            continue;
        }
        default: continue;
        }
    }
}

int codepage_char_picker()
{
    const bool tools = library_variant == LibraryVariant::tools;
    const GridPlace at = grid_place();
    int current = tools ? 128 : last_codepage_char;
    TextWindow grid;
    const WindowGuard grid_guard{open_grid(grid, at)};
    TextWindow info;
    const WindowGuard info_guard{window_open(info, at.left, at.top - 4, at.left + 32,
                                             at.top - 1, colour_information, BORDER_SINGLE)};
    const auto show_info = [&info, &current] {
        window_printf(info, "%hCurrent CP %d char: 0x%-4x\n<CTRL>U for Unicode", 0,
                      plat::con::device().output_code_page(), current);
    };
    keep_picker_whole(grid, info, 4, show_info);
    for (int n = 0; n < grid_chars; ++n)
        window_put_char(grid, static_cast<char>(n), grid_column(n), grid_row(n), 0);
    // The unicode picker: its choice, or nothing when it asks for the grid again.
    auto unicode_pick = [&](int& result) {
        // Set before the call, so that a choice or an abandoned picker leaves it at 1 and the next
        // code-page call opens the Unicode picker first. Going back to the grid clears it again in
        // the loop below.
        unicode_picker_first = 1;
        const int picked = unicode_char_picker();
        if (picked == 1)
            return false;
        if (picked < 0 && !tools)
            last_unicode_char = -picked;
        // The sharp s, U+00DF or 223, is handed over as its code-page byte, so the caller gets a
        // positive 225 for it. An abandoned picker passes on its 0, which closes this grid as
        // well.
        result = picked == -223 ? picked_sharp_s : picked;
        return true;
    };
    int result = 0;
    if (!tools && unicode_picker_first && unicode_pick(result))
        return result;
    for (;;) {
        unicode_picker_first = 0;
        show_info();
        window_put_char(grid, static_cast<char>(current), grid_column(current),
                        grid_row(current), colour_menu_selected);
        const KeyCode key = get_key(0, 0);
        follow_picker(grid, info);
        // step changes current in place, so the old cell is kept for taking its highlight away.
        const int old = current;
        if (step(key, current)) {
            window_put_char(grid, static_cast<char>(old), grid_column(old), grid_row(old), 0);
            continue;
        }
        switch (key) {
        case KEY_ENTER:
            // Only an accepted character is remembered; moving about and then abandoning leaves
            // the former one.
            last_codepage_char = current;
            return current;
        case KEY_ABANDON: return 0;
        case KEY_CTRL_U:
            if (unicode_pick(result))
                return result;
            continue;
        case KEY_MOUSE_CLICK: {
            const int n = grid_char_at(grid, mouse_col, mouse_row);
            if (n >= 0) {
                last_codepage_char = n;
                return n;
            }
            // A click on the information window acts as CTRL+U, and a click outside both windows
            // is ignored.
            if (inside(info, mouse_col, mouse_row) && unicode_pick(result))
                return result;
            continue;
        }
        default: continue;
        }
    }
}

}  // namespace veldor
