#include "console/text_window.h"

#include "indexdata/library_variant.h"

#include <algorithm>
#include <iterator>

namespace veldor {

namespace {

using plat::con::device;

struct BorderGlyphs {
    char16_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

constexpr BorderGlyphs single_border{u'\u250C', u'\u2510', u'\u2514',
                                     u'\u2518', u'\u2500', u'\u2502'};
constexpr BorderGlyphs double_border{u'\u2554', u'\u2557', u'\u255A',
                                     u'\u255D', u'\u2550', u'\u2551'};

// Cells of a rectangle, row by row. Parts off the screen read as blanks and are not written
// (the tools' build lets windows reach past the edges).
std::vector<WideCell> read_rect(int left, int top, int right, int bottom)
{
    const int width = right - left + 1;
    std::vector<WideCell> cells(static_cast<std::size_t>(width * (bottom - top + 1)));
    for (int row = top; row <= bottom; ++row) {
        if (row < 0 || row >= screen_rows)
            continue;
        const auto first = cells.begin() + (row - top) * width;
        device().read_cells(left, row, std::span(first, first + width));
    }
    return cells;
}

void write_rect(int left, int top, int right, int bottom, const std::vector<WideCell>& cells)
{
    const int width = right - left + 1;
    if (cells.size() < static_cast<std::size_t>(width * (bottom - top + 1)))
        return;
    for (int row = top; row <= bottom; ++row) {
        if (row < 0 || row >= screen_rows)
            continue;
        const auto first = cells.begin() + (row - top) * width;
        device().write_cells(left, row, std::span(first, first + width));
    }
}

// Shifts [low, high] inside [0, limit], keeping its size where it fits.
void pull_inside(std::int16_t& low, std::int16_t& high, int limit)
{
    if (low < 0) {
        high = static_cast<std::int16_t>(high - low);
        low = 0;
    }
    if (high > limit) {
        low = static_cast<std::int16_t>(low - (high - limit));
        high = static_cast<std::int16_t>(limit);
    }
    if (low < 0)
        low = 0;
}

void draw_border(const TextWindow& w)
{
    if (w.border != BORDER_SINGLE && w.border != BORDER_DOUBLE)
        return;
    const BorderGlyphs& g = w.border == BORDER_SINGLE ? single_border : double_border;
    put_cell_wide(w.left, w.top, g.top_left, w.colour);
    put_cell_wide(w.right, w.top, g.top_right, w.colour);
    put_cell_wide(w.left, w.bottom, g.bottom_left, w.colour);
    put_cell_wide(w.right, w.bottom, g.bottom_right, w.colour);
    for (int col = w.left + 1; col < w.right; ++col) {
        put_cell_wide(col, w.top, g.horizontal, w.colour);
        put_cell_wide(col, w.bottom, g.horizontal, w.colour);
    }
    for (int row = w.top + 1; row < w.bottom; ++row) {
        put_cell_wide(w.left, row, g.vertical, w.colour);
        put_cell_wide(w.right, row, g.vertical, w.colour);
    }
}

bool has_border(const TextWindow& w)
{
    return w.border == BORDER_SINGLE || w.border == BORDER_DOUBLE;
}

void restore_strip(CellStrip& strip, int left, int top, int right, int bottom)
{
    if (strip)
        write_rect(left, top, right, bottom, *strip);
    strip.reset();
}

// Where a box kept whole was laid out, and how it follows the screen's size.
struct KeptBox {
    std::uint32_t group = 0;  // the open_id of the box it belongs to (its own for a box)
    BoxCentring centred;      // the group's: its first box's
    // The rectangle as laid out at the screen's size of `cols` x `rows`.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    int cols = 0;
    int rows = 0;
    BoxLayout layout;  // its owner's, if it lays the box out again itself
};

// A window as the list of open windows keeps it: where it is, whether it shows, and, once a
// screen was drawn anew under it or it moved to a new size, what it must put back when it
// closes. A box kept whole keeps all of its owner's state here, since a change of size may
// move it while its owner waits.
struct OpenWindow {
    std::uint32_t open_id = 0;
    TextWindow place;  // the rectangle and, after a redraw, the cells under and around it
    // The place is newer than the owner's copy: the owner takes it (window_take_place).
    bool renewed = false;
    std::optional<KeptBox> box;
};

std::vector<OpenWindow> open_windows;
std::uint32_t last_open_id = 0;

OpenWindow* find_open(std::uint32_t id)
{
    const auto found = std::find_if(open_windows.begin(), open_windows.end(),
                                    [id](const OpenWindow& w) { return w.open_id == id; });
    return found == open_windows.end() ? nullptr : &*found;
}

void note_place(const TextWindow& w)
{
    if (OpenWindow* open = find_open(w.open_id)) {
        if (open->box) {
            // A place a change of size gave the box and its owner has not taken yet is newer
            // than the owner's.
            if (open->renewed)
                return;
            const std::uint32_t id = open->place.open_id;
            open->place = w;
            open->place.open_id = id;
            open->place.hidden_image.clear();
            return;
        }
        open->place.left = w.left;
        open->place.top = w.top;
        open->place.right = w.right;
        open->place.bottom = w.bottom;
        open->place.hidden = w.hidden;
    }
}

// The owner's window takes what a change of size left in its place; true when it moved.
bool adopt_place(TextWindow& w)
{
    OpenWindow* open = find_open(w.open_id);
    if (!open || !open->renewed)
        return false;
    open->renewed = false;
    const TextWindow& p = open->place;
    const bool moved = p.left != w.left || p.top != w.top;
    w.left = p.left;
    w.top = p.top;
    w.right = p.right;
    w.bottom = p.bottom;
    w.saved_background = p.saved_background;
    w.left_strip = p.left_strip;
    w.right_strip = p.right_strip;
    w.strip_above = p.strip_above;
    w.strip_below = p.strip_below;
    return moved;
}

// Where a window stands now: for a box a change of size moved, the place it was given there,
// which its owner may not have taken yet; so what only reads the place needs no taking first.
const TextWindow& place_now(const TextWindow& w)
{
    const OpenWindow* open = find_open(w.open_id);
    return open && open->renewed ? open->place : w;
}

// The members of a box's group, oldest first.
std::vector<OpenWindow*> group_members(std::uint32_t group)
{
    std::vector<OpenWindow*> members;
    for (OpenWindow& open : open_windows)
        if (open.box && open.box->group == group)
            members.push_back(&open);
    return members;
}

// The group's layout taken from where its windows stand now, at the screen's size now.
void lay_out_group_here(std::uint32_t group)
{
    for (OpenWindow* member : group_members(group)) {
        KeptBox& box = *member->box;
        box.left = member->place.left;
        box.top = member->place.top;
        box.right = member->place.right;
        box.bottom = member->place.bottom;
        box.cols = screen_cols;
        box.rows = screen_rows;
    }
}

// How far a group's windows stand at the screen's size now from where they were laid out.
struct Shift {
    int dx = 0;
    int dy = 0;
};

// The shift of [low, high] on an axis of `size` cells: none where it fits; else from the
// middle when centred, then inside the screen. A span longer than the screen starts at 0.
int axis_shift(int low, int high, bool centred, int laid_out_size, int size)
{
    if (low >= 0 && high <= size - 1)
        return 0;
    int shift = centred ? size / 2 - laid_out_size / 2 : 0;
    if (high + shift > size - 1)
        shift = size - 1 - high;
    if (low + shift < 0)
        shift = -low;
    return shift;
}

Shift group_shift(const std::vector<OpenWindow*>& members)
{
    if (members.empty())
        return {};
    const KeptBox& first = *members.front()->box;
    int left = first.left, top = first.top, right = first.right, bottom = first.bottom;
    for (const OpenWindow* member : members) {
        left = std::min<int>(left, member->box->left);
        top = std::min<int>(top, member->box->top);
        right = std::max<int>(right, member->box->right);
        bottom = std::max<int>(bottom, member->box->bottom);
    }
    return {axis_shift(left, right, first.centred.columns, first.cols, screen_cols),
            axis_shift(top, bottom, first.centred.rows, first.rows, screen_rows)};
}

// The rectangle of a window laid out again, pulled inside the screen as an opening window is.
BoxRect laid_out_rect(const BoxRect& rect)
{
    auto left = static_cast<std::int16_t>(rect.left), right = static_cast<std::int16_t>(rect.right);
    auto top = static_cast<std::int16_t>(rect.top), bottom = static_cast<std::int16_t>(rect.bottom);
    pull_inside(left, right, screen_cols - 1);
    pull_inside(top, bottom, screen_rows - 1);
    return {left, top, right, bottom};
}

// Where a window that belongs to a box laid out again goes: beside it as it stood beside the
// box as laid out.
BoxRect beside(const KeptBox& member, const KeptBox& leader, const BoxRect& leader_now)
{
    const int width = member.right - member.left + 1;
    const int height = member.bottom - member.top + 1;
    const int left = leader.centred.columns
                         ? member.left - (leader.left + leader.right) / 2 +
                               (leader_now.left + leader_now.right) / 2
                         : member.left - leader.left + leader_now.left;
    const int top = member.top > leader.bottom ? member.top - leader.bottom + leader_now.bottom
                                               : member.top - leader.top + leader_now.top;
    return laid_out_rect({left, top, left + width - 1, top + height - 1});
}

// Where each window of the boxes that `images` holds whole goes at the screen's size now; only
// those that move. A group with a window hidden or not in `images` stays.
struct BoxMove {
    OpenWindow* open = nullptr;
    BoxRect rect;
    // Drawn there by its owner, not moved as it showed.
    bool drawn = false;
};
std::vector<BoxMove> box_moves(const std::vector<OpenWindowImage>& images)
{
    const auto in_images = [&images](std::uint32_t id) {
        return std::any_of(images.begin(), images.end(),
                           [id](const OpenWindowImage& image) { return image.open_id == id; });
    };
    const auto owner_place = [](const OpenWindow* open) -> std::optional<BoxRect> {
        const BoxLayout& layout = open->box->layout;
        if (!layout.place)
            return std::nullopt;
        if (const auto rect = layout.place())
            return laid_out_rect(*rect);
        return std::nullopt;
    };
    std::vector<BoxMove> moves;
    for (OpenWindow& open : open_windows) {
        if (!open.box || open.box->group != open.open_id)
            continue;
        const std::vector<OpenWindow*> members = group_members(open.open_id);
        if (std::any_of(members.begin(), members.end(), [&](const OpenWindow* member) {
                return member->place.hidden || !in_images(member->open_id);
            }))
            continue;
        // Each member's own layout first: a window that lays itself out (a list whose height
        // follows the screen) does not move the others with the size it had.
        std::vector<std::optional<BoxRect>> own_places;
        std::vector<OpenWindow*> shifted;
        for (OpenWindow* member : members) {
            own_places.push_back(owner_place(member));
            if (!own_places.back())
                shifted.push_back(member);
        }
        const auto leader_at = std::find(members.begin(), members.end(), &open);
        const std::optional<BoxRect> leader_now =
            own_places[static_cast<std::size_t>(leader_at - members.begin())];
        const Shift shift = leader_now ? Shift{} : group_shift(shifted);
        for (std::size_t i = 0; i < members.size(); ++i) {
            OpenWindow* member = members[i];
            const KeptBox& box = *member->box;
            std::optional<BoxRect> rect = own_places[i];
            const bool own = rect.has_value();
            if (!rect && leader_now)
                rect = beside(box, *open.box, *leader_now);
            if (!rect)
                rect = BoxRect{box.left + shift.dx, box.top + shift.dy, box.right + shift.dx,
                               box.bottom + shift.dy};
            const TextWindow& p = member->place;
            const bool drawn = own && static_cast<bool>(box.layout.draw);
            if (!drawn)
                *rect = {rect->left, rect->top, rect->left + p.right - p.left,
                         rect->top + p.bottom - p.top};
            if (*rect != BoxRect{p.left, p.top, p.right, p.bottom})
                moves.push_back({member, *rect, drawn});
        }
    }
    return moves;
}

const BoxMove* move_of(const std::vector<BoxMove>& moves, std::uint32_t id)
{
    const auto found = std::find_if(moves.begin(), moves.end(),
                                    [id](const BoxMove& m) { return m.open->open_id == id; });
    return found == moves.end() ? nullptr : &*found;
}

// What moves, as the callers learn of it; taken before the places change.
WindowsMoved moved_windows(const std::vector<BoxMove>& moves)
{
    WindowsMoved moved;
    for (const BoxMove& move : moves) {
        const TextWindow& p = move.open->place;
        moved.push_back({p.left, p.top, p.right, p.bottom, move.rect.left - p.left,
                         move.rect.top - p.top, std::nullopt});
    }
    return moved;
}

// `open` goes to where `move` takes it, over what the screen shows there now: as `image`
// showed it, or drawn anew by its owner, in which case `moved` learns where the drawing left the
// cursor.
void put_at(OpenWindow& open, const BoxMove& move, const OpenWindowImage& image,
            WindowMoved& moved)
{
    TextWindow& w = open.place;
    w.left = static_cast<std::int16_t>(move.rect.left);
    w.top = static_cast<std::int16_t>(move.rect.top);
    w.right = static_cast<std::int16_t>(move.rect.right);
    w.bottom = static_cast<std::int16_t>(move.rect.bottom);
    w.saved_background = read_rect(w.left, w.top, w.right, w.bottom);
    window_save_surround(w);
    open.renewed = true;
    if (!move.drawn) {
        write_rect(w.left, w.top, w.right, w.bottom, image.cells);
        return;
    }
    clear_rect_in_colour(w.colour, w.left, w.top, w.right, w.bottom);
    draw_border(w);
    // Copies: the drawing may give the box a new layout, replacing the one that runs, and its
    // owner's copy takes the place.
    const auto draw = open.box->layout.draw;
    const TextWindow laid_out = w;
    draw(laid_out);
    moved.cursor = CellPlace{cursor_col, cursor_row};
}

// Runs a formatted call with the output area and text colour of a window, then puts both back.
template <typename Call>
int in_window(const TextWindow& w, OutputArea area, Call call)
{
    const OutputArea kept_area = output_area;
    const std::uint16_t kept_colour = text_colour;
    output_area = area;
    text_colour = w.colour;
    const int result = call();
    output_area = kept_area;
    text_colour = kept_colour;
    return result;
}

OutputArea outer_area(const TextWindow& w)
{
    return {w.left, w.top, static_cast<std::int16_t>(w.right + 1),
            static_cast<std::int16_t>(w.bottom + 1)};
}

OutputArea inner_area(const TextWindow& w)
{
    return {static_cast<std::int16_t>(w.left + 1), static_cast<std::int16_t>(w.top + 1), w.right,
            w.bottom};
}

}  // namespace

TextWindow& window_open(TextWindow& w, int left, int top, int right, int bottom,
                        std::uint16_t colour, int border, std::string_view bottom_text,
                        std::u16string_view title)
{
    w.left = static_cast<std::int16_t>(left);
    w.top = static_cast<std::int16_t>(top);
    w.right = static_cast<std::int16_t>(right);
    w.bottom = static_cast<std::int16_t>(bottom);
    w.colour = colour;
    w.border = static_cast<std::uint16_t>(border);
    w.saved_cursor_col = cursor_col;
    w.saved_cursor_row = cursor_row;
    if (library_variant != LibraryVariant::tools) {
        pull_inside(w.left, w.right, screen_cols - 1);
        pull_inside(w.top, w.bottom, screen_rows - 1);
    }
    w.hidden = 0;
    w.hidden_image.clear();
    w.saved_background = read_rect(w.left, w.top, w.right, w.bottom);
    if (OpenWindow* reopened = find_open(w.open_id))
        open_windows.erase(open_windows.begin() + (reopened - open_windows.data()));
    w.open_id = ++last_open_id;
    open_windows.push_back({w.open_id, {}, false, std::nullopt});
    note_place(w);
    text_colour = colour;
    // Only the tools' build can leave part of a window off the screen; that part is not drawn.
    clear_rect(std::max<int>(w.left, 0), std::max<int>(w.top, 0),
               std::min<int>(w.right, screen_cols - 1), std::min<int>(w.bottom, screen_rows - 1));
    window_save_surround(w);
    draw_border(w);

    const int room = w.right - w.left;
    if (!bottom_text.empty() && static_cast<int>(bottom_text.size()) <= room) {
        set_cursor((w.left + w.right - static_cast<int>(bottom_text.size())) / 2 + 1, w.bottom);
        cprintf("%s", bottom_text);
    }
    window_border_title(w, title);
    return w;
}

void window_border_title(const TextWindow& window, std::u16string_view title)
{
    const TextWindow& w = place_now(window);
    if (title.empty() || static_cast<int>(title.size()) > w.right - w.left)
        return;
    const int start = (w.left + w.right - static_cast<int>(title.size())) / 2 + 1;
    for (std::size_t i = 0; i < title.size(); ++i)
        put_cell_wide(start + static_cast<int>(i), w.top, title[i], w.colour);
}

void window_close(TextWindow& w)
{
    // A screen drawn anew under the window, or the window moved to a new size: what lies
    // there now goes back, not the old.
    adopt_place(w);
    if (OpenWindow* open = find_open(w.open_id))
        open_windows.erase(open_windows.begin() + (open - open_windows.data()));
    w.open_id = 0;
    window_restore_surround(w);
    write_rect(w.left, w.top, w.right, w.bottom, w.saved_background);
    w.saved_background.clear();
    w.hidden_image.clear();
    cursor_col = w.saved_cursor_col;
    cursor_row = w.saved_cursor_row;
    show_cursor();
}

void window_hide(TextWindow& w)
{
    adopt_place(w);
    if (w.hidden)
        return;
    w.hidden_image = read_rect(w.left, w.top, w.right, w.bottom);
    write_rect(w.left, w.top, w.right, w.bottom, w.saved_background);
    w.hidden = 1;
    note_place(w);
}

void window_show(TextWindow& w)
{
    adopt_place(w);
    if (!w.hidden)
        return;
    write_rect(w.left, w.top, w.right, w.bottom, w.hidden_image);
    w.hidden_image.clear();
    w.hidden = 0;
    note_place(w);
}

int window_is_visible(const TextWindow& w) { return w.hidden ? 0 : 1; }

void toggle_window(TextWindow* w)
{
    if (!w)
        return;
    if (w->hidden)
        window_show(*w);
    else
        window_hide(*w);
}

int window_move(TextWindow& w, int dx, int dy)
{
    adopt_place(w);
    if (w.left + dx < 0 || w.right + dx > screen_cols - 1 || w.top + dy < 0 ||
        w.bottom + dy > screen_rows - 1)
        return -1;
    window_restore_surround(w);
    window_hide(w);
    w.left = static_cast<std::int16_t>(w.left + dx);
    w.right = static_cast<std::int16_t>(w.right + dx);
    w.top = static_cast<std::int16_t>(w.top + dy);
    w.bottom = static_cast<std::int16_t>(w.bottom + dy);
    window_save_surround(w);
    window_capture(w);
    window_show(w);
    note_place(w);
    // Moved by the user: where it stands now is where it is laid out.
    if (const OpenWindow* open = find_open(w.open_id); open && open->box)
        lay_out_group_here(open->box->group);
    return 0;
}

void window_title(const TextWindow& window, std::string_view text, int row)
{
    const TextWindow& w = place_now(window);
    const int length = static_cast<int>(text.size());
    if (length >= w.right - w.left)
        return;
    const int start = w.left + (w.right - w.left - length) / 2 + 1;
    for (int i = 0; i < length; ++i)
        put_cell(start + i, w.top + row, text[static_cast<std::size_t>(i)], w.colour);
}

int window_hit_row(const TextWindow& window, std::int32_t position)
{
    const TextWindow& w = place_now(window);
    const int col = position_column(position);
    const int row = position_row(position);
    if (col < w.left || col > w.right || row < w.top || row > w.bottom)
        return -1;
    return row - w.top;
}

std::int32_t window_cell_at(const TextWindow& window, std::int32_t position, bool top_line)
{
    const TextWindow& w = place_now(window);
    const int col = position_column(position);
    const int row = position_row(position);
    if (top_line && row == 0)
        return pack_position(col, MENU_BAR_ROW);
    const int b = has_border(w) ? 1 : 0;
    if (col < w.left + b || col > w.right - b || row < w.top + b || row > w.bottom - b)
        return pack_position(-1, -1);
    return pack_position(col - w.left - b, row - w.top - b);
}

void window_capture(TextWindow& w)
{
    adopt_place(w);
    w.saved_background = read_rect(w.left, w.top, w.right, w.bottom);
    note_place(w);
}

void window_put_char(const TextWindow& window, char c, int column, int row,
                     std::uint16_t attribute)
{
    const TextWindow& w = place_now(window);
    put_cell(w.left + column, w.top + row, c, attribute ? attribute : w.colour);
}

void window_put_char_wide(const TextWindow& window, char16_t c, int column, int row,
                          std::uint16_t attribute)
{
    const TextWindow& w = place_now(window);
    put_cell_wide(w.left + column, w.top + row, c, attribute ? attribute : w.colour);
}

void window_set_cursor(const TextWindow& window, int column, int row)
{
    const TextWindow& w = place_now(window);
    set_cursor(w.left + column, w.top + row);
    show_cursor();
}

int window_left(const TextWindow& w) { return place_now(w).left; }
int window_right(const TextWindow& w) { return place_now(w).right; }
int window_top(const TextWindow& w) { return place_now(w).top; }
int window_bottom(const TextWindow& w) { return place_now(w).bottom; }

void window_save_surround(TextWindow& w)
{
    w.right_strip.reset();
    w.left_strip.reset();
    w.strip_above.reset();
    w.strip_below.reset();
    if (w.right + 1 < screen_cols)
        w.right_strip = read_rect(w.right + 1, w.top, w.right + 1, w.bottom);
    if (w.left > 0)
        w.left_strip = read_rect(w.left - 1, w.top, w.left - 1, w.bottom);
    if (w.top > 0)
        w.strip_above = read_rect(w.left, w.top - 1, w.right, w.top - 1);
    if (w.bottom + 1 < screen_rows)
        w.strip_below = read_rect(w.left, w.bottom + 1, w.right, w.bottom + 1);
}

void window_restore_surround(TextWindow& w)
{
    restore_strip(w.left_strip, w.left - 1, w.top, w.left - 1, w.bottom);
    restore_strip(w.right_strip, w.right + 1, w.top, w.right + 1, w.bottom);
    restore_strip(w.strip_above, w.left, w.top - 1, w.right, w.top - 1);
    restore_strip(w.strip_below, w.left, w.bottom + 1, w.right, w.bottom + 1);
}

int vwindow_printf_outer(const TextWindow& w, std::string_view format, FormatArgs args)
{
    return in_window(w, outer_area(w), [&] { return vcprintf(format, args); });
}

int vwindow_printf_inner(const TextWindow& w, std::string_view format, FormatArgs args)
{
    return in_window(w, inner_area(w), [&] { return vcprintf(format, args); });
}

int vwindow_printf(const TextWindow& w, std::string_view format, FormatArgs args)
{
    return has_border(w) ? vwindow_printf_inner(w, format, args)
                         : vwindow_printf_outer(w, format, args);
}

int vwindow_printf_wide(const TextWindow& w, std::u16string_view format, FormatArgs args)
{
    return in_window(w, has_border(w) ? inner_area(w) : outer_area(w),
                     [&] { return vcprintf_wide(format, args); });
}

void clear_window_line(const TextWindow& w)
{
    const int last = has_border(w) ? w.right - 1 : w.right;
    if (cursor_col > last || cursor_row < 0 || cursor_row >= screen_rows)
        return;
    const std::vector<WideCell> blanks(static_cast<std::size_t>(last - cursor_col + 1),
                                       WideCell{u' ', text_colour});
    device().write_cells(cursor_col, cursor_row, blanks);
}

std::vector<OpenWindowImage> capture_open_windows()
{
    // Each window as it shows without the windows opened over it: they are taken off a copy of
    // the screen, the newest first, each giving back what it covers. A box that moves then takes
    // only its own text with it, not what a window over it showed.
    const int cols = screen_cols;
    std::vector<WideCell> screen = read_rect(0, 0, cols - 1, screen_rows - 1);
    // Visits the cells of `w` on the screen: their places in the copy and in the window.
    const auto each_cell = [cols](const TextWindow& w, const auto& visit) {
        const int top = std::max<int>(w.top, 0);
        const int bottom = std::min<int>(w.bottom, screen_rows - 1);
        const int left = std::max<int>(w.left, 0);
        const int right = std::min<int>(w.right, cols - 1);
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col)
                visit(static_cast<std::size_t>(row * cols + col),
                      static_cast<std::size_t>((row - w.top) * w.width() + col - w.left));
    };
    std::vector<OpenWindowImage> images;
    for (auto it = open_windows.rbegin(); it != open_windows.rend(); ++it) {
        const TextWindow& w = it->place;
        if (w.hidden)
            continue;
        const auto size = static_cast<std::size_t>(w.width() * w.height());
        std::vector<WideCell> cells(size);
        each_cell(w, [&](std::size_t on_screen, std::size_t in_window) {
            cells[in_window] = screen[on_screen];
        });
        images.push_back({it->open_id, std::move(cells)});
        if (w.saved_background.size() >= size)
            each_cell(w, [&](std::size_t on_screen, std::size_t in_window) {
                screen[on_screen] = w.saved_background[in_window];
            });
    }
    std::reverse(images.begin(), images.end());
    return images;
}

std::uint32_t last_window_opened() { return last_open_id; }

std::optional<CellPlace> moved_with_window(const WindowsMoved& moved, CellPlace cell)
{
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        if (cell.col >= it->left && cell.col <= it->right && cell.row >= it->top &&
            cell.row <= it->bottom)
            return it->cursor ? *it->cursor : CellPlace{cell.col + it->dx, cell.row + it->dy};
    return std::nullopt;
}

WindowsMoved restore_open_windows(const std::vector<OpenWindowImage>& images)
{
    const std::vector<BoxMove> moves = box_moves(images);
    WindowsMoved moved = moved_windows(moves);
    for (const OpenWindowImage& image : images) {
        OpenWindow* open = find_open(image.open_id);
        if (!open)
            continue;
        if (const BoxMove* move = move_of(moves, image.open_id)) {
            put_at(*open, *move, image,
                   moved[static_cast<std::size_t>(move - moves.data())]);
            continue;
        }
        TextWindow& w = open->place;
        w.saved_background = read_rect(w.left, w.top, w.right, w.bottom);
        window_save_surround(w);
        open->renewed = true;
        write_rect(w.left, w.top, w.right, w.bottom, image.cells);
    }
    return moved;
}

WindowsMoved move_kept_boxes(const std::vector<OpenWindowImage>& images)
{
    std::vector<BoxMove> moves = box_moves(images);
    // A window opened over a box that stays where it is stays over it: the box does not move
    // from under it or onto it, and the box's group stays with it. A box that stays may keep
    // another from moving in turn.
    const auto overlaps = [](const TextWindow& a, int left, int top, int right, int bottom) {
        return a.left <= right && left <= a.right && a.top <= bottom && top <= a.bottom;
    };
    for (bool blocked = true; blocked;) {
        blocked = false;
        for (const BoxMove& move : moves) {
            const TextWindow& p = move.open->place;
            const BoxRect& to = move.rect;
            const std::uint32_t group = move.open->box->group;
            const auto stays_over = [&](const OpenWindow& o) {
                return o.open_id > move.open->open_id && !o.place.hidden &&
                       !(o.box && o.box->group == group) && !move_of(moves, o.open_id) &&
                       (overlaps(o.place, p.left, p.top, p.right, p.bottom) ||
                        overlaps(o.place, to.left, to.top, to.right, to.bottom));
            };
            blocked = std::any_of(open_windows.begin(), open_windows.end(), stays_over);
            if (blocked) {
                std::erase_if(moves,
                              [group](const BoxMove& m) { return m.open->box->group == group; });
                break;
            }
        }
    }
    WindowsMoved moved = moved_windows(moves);
    // What each covered goes back, the newest first; then each is put at its new place.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        TextWindow& w = it->open->place;
        window_restore_surround(w);
        write_rect(w.left, w.top, w.right, w.bottom, w.saved_background);
    }
    for (const OpenWindowImage& image : images) {
        if (const BoxMove* move = move_of(moves, image.open_id))
            put_at(*move->open, *move, image,
                   moved[static_cast<std::size_t>(move - moves.data())]);
    }
    return moved;
}

void keep_box_whole(const TextWindow& box, BoxCentring centred)
{
    OpenWindow* open = find_open(box.open_id);
    if (!open)
        return;
    BoxLayout layout = open->box ? std::move(open->box->layout) : BoxLayout{};
    open->box.emplace();
    open->box->group = box.open_id;
    open->box->centred = centred;
    open->box->layout = std::move(layout);
    note_place(box);
    lay_out_group_here(box.open_id);
}

void keep_with_box(const TextWindow& window, const TextWindow& box)
{
    OpenWindow* open = find_open(window.open_id);
    const OpenWindow* leader = find_open(box.open_id);
    if (!open || !leader || !leader->box)
        return;
    BoxLayout layout = open->box ? std::move(open->box->layout) : BoxLayout{};
    KeptBox joined = *leader->box;
    joined.layout = std::move(layout);
    open->box = joined;
    note_place(window);
    lay_out_group_here(joined.group);
}

void lay_out_box(const TextWindow& window, BoxLayout layout)
{
    if (OpenWindow* open = find_open(window.open_id); open && open->box)
        open->box->layout = std::move(layout);
}

bool kept_box_at(int col, int row)
{
    for (auto it = open_windows.rbegin(); it != open_windows.rend(); ++it) {
        const TextWindow& p = it->place;
        if (!p.hidden && col >= p.left && col <= p.right && row >= p.top && row <= p.bottom)
            return it->box.has_value();
    }
    return false;
}

bool window_take_place(TextWindow& window) { return adopt_place(window); }

void forget_open_windows()
{
    open_windows.clear();
}

}  // namespace veldor
