// The autocomplete box; see the header.
#include "authority/suggest_window.h"

#include "authority/authority_table.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/authority_settings.h"
#include "indexdata/colours.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/sort_comparison.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr std::u16string_view BOX_TITLE = u" <SHIFT>\u2193\u2191 to highlight, <END> to select ";
constexpr std::string_view BOX_BOTTOM_TEXT = " <ALT><SHIFT><Arrow Keys> moves window ";

bool table_in_use() { return USE_AUTHORITY_TABLE && heading_tree_present && heading_tree; }

// The text of heading `i` of the listed level; nullptr past its end.
const char* listed_heading(const SuggestWindow& box, std::int32_t i)
{
    if (box.level_node)
        return box.level_node->child_text(i);
    return heading_tree ? heading_tree->heading_text(i) : nullptr;
}

// The typed part that matched at the listed level.
const std::string& typed_part(const SuggestWindow& box)
{
    return box.level_node ? box.level_node->buffer : heading_tree->text;
}

// A blank after every comma that is followed by neither "}" nor a blank, so that the heading
// fields are always ", " apart; nothing when the result would pass the limit.
std::optional<std::string> prepared_text(std::string_view text)
{
    std::string prepared;
    for (std::size_t i = 0; i < text.size(); ++i) {
        prepared += text[i];
        if (text[i] == ',' && i + 1 < text.size() && text[i + 1] != '}' && text[i + 1] != ' ')
            prepared += ' ';
        if (prepared.size() > SUGGEST_TEXT_LIMIT)
            return std::nullopt;
    }
    return prepared;
}

bool box_shown(const SuggestWindow& box) { return box.window && window_is_visible(*box.window); }

// The box row that keeps the entry line uncovered: above it when there is room, else at the
// bottom of the screen; on a screen too short for either the box stays. Whether it covers the
// line is taken where the box stands, pulled onto the screen as a box that would leave it is.
int clear_row(const SuggestWindow& box, int cursor_row)
{
    const int top = std::clamp(box.row, 0, std::max(screen_rows - 1 - box.height, 0));
    if (cursor_row < top || cursor_row > top + box.height + 2)
        return box.row;
    const int above = cursor_row - 3 - box.height;
    if (above >= 0)
        return above;
    if (cursor_row + 3 + box.height < screen_rows - 1)
        return screen_rows - 3 - box.height;
    return box.row;
}

void draw_rows(const SuggestWindow& box)
{
    const TextWindow& window = *box.window;
    const int inner_width = window.width() - 2;
    const int rows = window.height() - 2;
    for (int r = 0; r < rows; ++r) {
        const std::int32_t at = box.first + r;
        const char* heading = listed_heading(box, at);
        const std::string_view text = heading ? heading : "";
        const std::uint16_t colour =
            at == box.selected ? colour_autocomplete_pick : colour_autocomplete_list;
        for (int c = 0; c < inner_width; ++c) {
            const char ch = heading && c < static_cast<int>(text.size())
                                ? text[static_cast<std::size_t>(c)]
                                : ' ';
            window_put_char(window, ch, c + 1, r + 1, heading ? colour : box.window->colour);
        }
    }
}

void open_box(SuggestWindow& box)
{
    box.window.emplace();
    window_open(*box.window, box.column, box.row, box.column + box.width, box.row + box.height,
                colour_autocomplete_box, BORDER_DOUBLE, BOX_BOTTOM_TEXT, BOX_TITLE);
    draw_rows(box);
    // At a new size the box stands where it would open at that size, clear of the entry line,
    // and whole on the screen.
    keep_box_whole(*box.window);
    const SuggestWindow* const laid_out = &box;
    lay_out_box(*box.window, {[laid_out]() -> std::optional<BoxRect> {
                                  const int row = clear_row(*laid_out, laid_out->entry_row);
                                  return BoxRect{laid_out->column, row,
                                                 laid_out->column + laid_out->width,
                                                 row + laid_out->height};
                              },
                              {}});
}

}  // namespace

void suggest_window_init(SuggestWindow& box, int column, int row, int width, int height)
{
    suggest_window_close(box);
    box = SuggestWindow{};
    box.column = column;
    box.row = row;
    box.width = width;
    box.height = height;
}

void suggest_window_destroy(SuggestWindow& box) { suggest_window_close(box); }

void suggest_window_close(SuggestWindow& box)
{
    if (box.window)
        window_close(*box.window);
    box.window.reset();
}

std::string suggest_window_update(SuggestWindow& box, std::string_view text, int cursor_row)
{
    suggest_window_close(box);
    box.level_node = nullptr;
    box.selected = -1;
    box.first = 0;
    const std::optional<std::string> prepared = prepared_text(text);
    if (!prepared || !table_in_use())
        return {};
    const std::ptrdiff_t letter = first_sort_letter(*prepared);
    if (letter == NO_POSITION)
        return {};
    const std::int32_t first =
        heading_tree_complete(*heading_tree, std::string_view(*prepared).substr(static_cast<std::size_t>(letter)),
                              box.level_node, sort_key_fn);
    if (first < 0) {
        box.level_node = nullptr;
        return {};
    }
    box.first = first;
    box.selected = first;
    box.entry_row = cursor_row;
    box.row = clear_row(box, cursor_row);
    open_box(box);
    const std::string_view heading = listed_heading(box, first);
    const std::size_t typed = typed_part(box).size();
    return typed < heading.size() ? std::string(heading.substr(typed)) : std::string();
}

void suggest_window_toggle(SuggestWindow& box)
{
    if (box.window)
        toggle_window(&*box.window);
}

void suggest_window_show(SuggestWindow& box)
{
    if (box.window)
        window_show(*box.window);
}

void suggest_window_keys(SuggestWindow& box, KeyCode key, std::optional<std::int32_t> clicked)
{
    if (!table_in_use() || !box_shown(box) || box.selected < 0)
        return;
    const std::int32_t page = box.height - 1;
    if (clicked) {
        std::int32_t at = *clicked;
        while (at >= box.first && !listed_heading(box, at))
            --at;
        if (at < box.first)
            return;
        box.selected = at;
    } else if (key == KEY_SHIFT_DOWN) {
        if (!listed_heading(box, box.selected + 1))
            return;
        if (box.selected == box.first + box.height - 2)
            ++box.first;
        ++box.selected;
    } else if (key == KEY_SHIFT_UP) {
        if (box.first == 0 && box.selected == 0)
            return;
        if (box.selected == box.first)
            --box.first;
        --box.selected;
    } else if (key == KEY_SHIFT_PAGE_DOWN) {
        if (!listed_heading(box, box.first + page))
            return;
        box.first += page;
        box.selected += page;
        // A short last page keeps the highlight on its last heading.
        while (!listed_heading(box, box.selected))
            --box.selected;
    } else if (key == KEY_SHIFT_PAGE_UP) {
        box.first = std::max(box.first - page, 0);
        box.selected = std::max(box.selected - page, 0);
    } else {
        return;
    }
    draw_rows(box);
}

std::optional<std::string> suggest_window_accept(SuggestWindow& box)
{
    if (!table_in_use() || box.selected < 0)
        return std::nullopt;
    const char* heading = listed_heading(box, box.selected);
    if (!heading)
        return std::nullopt;
    box.buffer = typed_part(box);
    return std::string(heading);
}

int suggest_window_move(SuggestWindow& box, int dx, int dy)
{
    if (!box.window || window_move(*box.window, dx, dy) != 0)
        return -1;
    // Moved by the user: laid out from where it stands now, which a change of size may have
    // made another place than the one asked for.
    box.column = box.window->left;
    box.row = box.window->top;
    return 0;
}

int suggest_window_mouse(SuggestWindow& box)
{
    if (!box_shown(box) || box.selected < 0)
        return 0;
    const int row = window_hit_row(*box.window, pack_position(mouse_col, mouse_row));
    // The top border is the box's own: a click there is taken and does nothing. The bottom
    // border, like the screen outside, is left to the editor.
    if (row == 0)
        return 1;
    if (row < 0 || row >= box.window->height() - 1)
        return 0;
    const std::int32_t clicked = box.first + row - 1;
    if (clicked == box.selected)
        return 2;
    suggest_window_keys(box, 0, clicked);
    return 1;
}

const std::string& suggest_window_typed_text(const SuggestWindow& box) { return box.buffer; }

}  // namespace veldor
