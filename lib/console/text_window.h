#pragma once
// Boxes on the screen that dialogs, menus, prompts and lists draw in. Opening one saves what
// lies under it (and the one-cell strips around it), clears it in its colour and draws its
// border, title and bottom text; closing it puts the screen and the cursor back exactly as
// they were. Windows nest by being closed in the reverse order of opening.

#include "console/close_guard.h"
#include "console/formatted_output.h"
#include "console/screen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace veldor {

inline constexpr int BORDER_NONE = 0;
inline constexpr int BORDER_SINGLE = 1;
inline constexpr int BORDER_DOUBLE = 2;

// The value window_cell_at gives as the row of a click on the menu bar line.
inline constexpr int MENU_BAR_ROW = -1000;

using CellStrip = std::optional<std::vector<WideCell>>;

struct TextWindow {
    // The rectangle, every edge inclusive; the border lies on it.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint16_t border = BORDER_NONE;
    std::vector<WideCell> saved_background;
    std::vector<WideCell> hidden_image;
    // The strips just outside the rectangle (corners excluded); absent off the screen.
    CellStrip right_strip;
    CellStrip left_strip;
    CellStrip strip_above;
    CellStrip strip_below;
    std::int16_t saved_cursor_col = 0;
    std::int16_t saved_cursor_row = 0;
    std::uint16_t colour = 0x07;
    std::uint16_t hidden = 0;
    // Names the window among those open (0: not open), so that a screen drawn anew can draw
    // the windows over it again.
    std::uint32_t open_id = 0;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Opens `window`; its colour stays the current text colour. The bottom text and the title are
// drawn as they are, centred, when they fit between the corners.
TextWindow& window_open(TextWindow& window, int left, int top, int right, int bottom,
                        std::uint16_t colour, int border, std::string_view bottom_text = {},
                        std::u16string_view title = {});
void window_close(TextWindow& window);
// Closes an open window on every way out of the scope that opened it.
using WindowGuard = CloseGuard<TextWindow, window_close>;
void window_hide(TextWindow& window);
void window_show(TextWindow& window);
int window_is_visible(const TextWindow& window);
void toggle_window(TextWindow* window);
// 0, or -1 (nothing changes) when any edge would leave the screen.
int window_move(TextWindow& window, int dx, int dy);
void window_title(const TextWindow& window, std::string_view text, int row);
// The title window_open puts on the border's top row, centred; none when the border is too
// short for it.
void window_border_title(const TextWindow& window, std::u16string_view title);
// The row under `position` counted from the window's top, or -1 outside the rectangle.
int window_hit_row(const TextWindow& window, std::int32_t position);
// `position` relative to the window's inner origin, packed as a position; (-1, -1) outside;
// (column, MENU_BAR_ROW) for a click on screen row 0 when `top_line` is set.
std::int32_t window_cell_at(const TextWindow& window, std::int32_t position, bool top_line);
void window_capture(TextWindow& window);
// Relative to the window's top-left corner; attribute 0 means the window's colour.
void window_put_char(const TextWindow& window, char c, int column, int row,
                     std::uint16_t attribute);
void window_put_char_wide(const TextWindow& window, char16_t c, int column, int row,
                          std::uint16_t attribute);
void window_set_cursor(const TextWindow& window, int column, int row);
int window_left(const TextWindow& window);
int window_right(const TextWindow& window);
int window_top(const TextWindow& window);
int window_bottom(const TextWindow& window);
void window_save_surround(TextWindow& window);
void window_restore_surround(TextWindow& window);

// A box kept whole when the screen changes size (a question, its choices, a message): it is
// laid out again at the new size, as one with the windows that belong to it, so that all of
// it shows. Where it fits at the place it was given it stays there; where it does not, on a
// centred axis it is centred again as it was, and then, as on an axis of a fixed place, it
// moves inside the screen. The place it was given is kept, so a screen that grows back puts it
// back there.
struct BoxCentring {
    bool columns = false;
    bool rows = false;
};
// `box`, open, is kept whole from now on, until it closes.
void keep_box_whole(const TextWindow& box, BoxCentring centred = {});
// `window`, open, moves with `box` from now on (a question's menu with its question).
void keep_with_box(const TextWindow& window, const TextWindow& box);
// A box kept whole that its owner lays out again at a new size, as it laid it out when it
// opened: its place or size follows the screen (a prompt as wide as the screen less a margin, a
// box placed from the bottom row), or its text is fitted to a screen too narrow for it. `place`
// gives its rectangle at the screen's size now, or nothing where it stays as it shows and moves
// as one as any box kept whole. A box laid out at a new rectangle is cleared there with its
// border, and `draw` draws what it shows inside the window as it stands there (the owner's copy
// takes the place: window_take_place) and leaves the cursor where it goes in the box; without
// `draw` its image moves there, at its size.
// The windows that belong to a box laid out again keep their place beside it: their offset from
// its left column (its middle, where it centres itself), and from its bottom row when they stand
// below it, else from its top row; those with a layout of their own follow it instead. Neither
// may open or close a window.
struct BoxRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const BoxRect&) const = default;
};
struct BoxLayout {
    std::function<std::optional<BoxRect>()> place;
    std::function<void(const TextWindow& laid_out)> draw;
};
// `window`, open and kept whole (keep_box_whole, keep_with_box), is laid out by `layout` from
// now on; a box kept whole anew keeps it.
void lay_out_box(const TextWindow& window, BoxLayout layout);
// Whether the window that shows at (`col`, `row`), the last opened there, is a box kept whole.
bool kept_box_at(int col, int row);
// The place, background and surround that a change of the screen's size gave `window` while
// its owner waited: true when it moved. Every call that changes a window takes them first,
// and those that only read its place or write in it (the title, the cursor, a character, a
// hit) use the new place; an owner that draws in a box kept whole from its own copy of the
// rectangle (its menu items, its number) takes them after a wait.
bool window_take_place(TextWindow& window);

// What an open window shows, kept while the screen under it is drawn anew (after the
// terminal's size changed).
struct OpenWindowImage {
    std::uint32_t open_id = 0;
    std::vector<WideCell> cells;
};
// Every open window that shows, oldest first.
std::vector<OpenWindowImage> capture_open_windows();
// The number the window opened last was given (windows opened later have higher ones; 0
// before any).
std::uint32_t last_window_opened();
// The windows of boxes kept whole that a change of size moved: where each stood, newest last,
// and by how much it moved.
struct CellPlace {
    int col = 0;
    int row = 0;
};
struct WindowMoved {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int dx = 0;
    int dy = 0;
    // Where the drawing of a box laid out again left the cursor.
    std::optional<CellPlace> cursor;
};
using WindowsMoved = std::vector<WindowMoved>;
// A cell of the screen (the cursor's), moved with the window it stood in, the last opened
// there (to where the drawing of a box laid out again left the cursor); nullopt when none of
// `moved` held it.
std::optional<CellPlace> moved_with_window(const WindowsMoved& moved, CellPlace cell);
// Draws the windows again over the screen, oldest first, each box kept whole at its place at
// the new size; each then puts back what lies under it now when it closes.
WindowsMoved restore_open_windows(const std::vector<OpenWindowImage>& images);
// The screen put back as it showed at another size, with the windows in it: each box kept
// whole that `images` holds moves there to its place at the new size, the screen it covered
// put back, unless a window opened over it lies where it was or goes.
WindowsMoved move_kept_boxes(const std::vector<OpenWindowImage>& images);
// Forgets every open window (a program's console state starting again).
void forget_open_windows();

// Formatted output inside a window, in its colour: the whole rectangle (outer), the area
// inside the border (inner), or whichever the window's border calls for.
int vwindow_printf_outer(const TextWindow& window, std::string_view format, FormatArgs args);
int vwindow_printf_inner(const TextWindow& window, std::string_view format, FormatArgs args);
int vwindow_printf(const TextWindow& window, std::string_view format, FormatArgs args);
int vwindow_printf_wide(const TextWindow& window, std::u16string_view format, FormatArgs args);
// Blanks the cursor row from the cursor to the window's last inner column.
void clear_window_line(const TextWindow& window);

template <typename... A>
int window_printf_outer(const TextWindow& window, std::string_view format, const A&... args)
{
    return vwindow_printf_outer(window, format, format_args(args...));
}
template <typename... A>
int window_printf_inner(const TextWindow& window, std::string_view format, const A&... args)
{
    return vwindow_printf_inner(window, format, format_args(args...));
}
template <typename... A>
int window_printf(const TextWindow& window, std::string_view format, const A&... args)
{
    return vwindow_printf(window, format, format_args(args...));
}
template <typename... A>
int window_printf_wide(const TextWindow& window, std::u16string_view format, const A&... args)
{
    return vwindow_printf_wide(window, format, format_args(args...));
}

}  // namespace veldor
