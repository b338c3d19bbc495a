#include "console/list_box.h"

#include "console/screen.h"

#include <algorithm>

namespace veldor {

namespace {

// As many rows as the items need, stopping two rows above the screen's bottom.
int fitting_height(int row, int count)
{
    return row + count <= screen_rows - 2 ? count + 1 : screen_rows - 2 - row;
}

void open_window(ListBox& box)
{
    box.window.emplace();
    window_open(*box.window, box.column, box.row, box.column + box.width, box.row + box.height,
                box.colour, BORDER_SINGLE);
}

}  // namespace

void list_box_create(ListBox& box, const StringList& list, const ListBoxOptions& options)
{
    const int column = options.column;
    const int row = options.row;
    const std::uint16_t colour = options.colour;
    const std::uint16_t highlight_colour = options.highlight_colour;
    const int max_width = options.max_width;
    const int max_height = options.max_height;
    box.list = &list;
    box.count = string_list_count(list);
    box.column = column;
    box.row = row;
    box.colour = colour;
    box.highlight_colour = highlight_colour;

    const int longest = string_list_longest(list);
    const int room = screen_cols - column - 2;
    box.width = longest < room ? longest + 1 : room;
    if (max_width != -1)
        box.width = std::min(box.width, max_width);
    box.height = fitting_height(row, box.count);
    if (max_height != -1)
        box.height = std::min(box.height, max_height);

    box.first_visible = 0;
    box.current = 0;
    open_window(box);
    list_box_draw(box, 0, 0);
}

int list_box_select(ListBox& box, int n)
{
    const int count = box.list ? string_list_count(*box.list) : 0;
    n = std::max(1, std::min(n, count));
    if (n - box.first_visible > box.height - 1)
        box.first_visible = n - box.height + 1;
    if (n < box.first_visible + 1)
        box.first_visible = n - 1;
    list_box_draw(box, box.first_visible, n - 1);
    box.current = n;
    return n;
}

void list_box_draw(ListBox& box, int first, int highlighted)
{
    if (!box.window || !box.list)
        return;
    const StringList& list = *box.list;
    const int count = string_list_count(list);
    if (count < box.count) {
        // The list lost items: build the box again around what is left. It never grows here,
        // so a height the caller limited stays limited.
        window_close(*box.window);
        box.height = std::min(box.height, fitting_height(box.row, count));
        open_window(box);
    }
    box.count = count;
    box.first_visible = first;

    const int shown = std::max(0, box.width - 1);
    for (int i = std::max(first, 0), drawn = 0; i < count && drawn < box.height - 1;
         ++i, ++drawn) {
        const std::uint16_t colour = i == highlighted ? box.highlight_colour : box.colour;
        window_printf(*box.window, "%h%n%-*.*s", (i - first) * 256, colour, shown, shown,
                      list.items[static_cast<std::size_t>(i)]);
    }
}

int list_box_move(ListBox& box, int dx, int dy)
{
    if (!box.window)
        return -1;
    const int result = window_move(*box.window, dx, dy);
    if (result == 0) {
        box.column += dx;
        box.row += dy;
    }
    return result;
}

int list_box_width(const ListBox& box) { return box.width; }

int list_box_height(const ListBox& box) { return box.height; }

int list_box_mouse_pick(ListBox* box, std::int32_t position, int& on_item)
{
    on_item = 0;
    if (!box || !box->window)
        return -1;
    const int r = window_hit_row(*box->window, position);
    if (r < 0)
        return -1;
    if (r == 0)
        return list_box_select(*box, box->current - 1);
    if (r == box->window->height() - 1)
        return list_box_select(*box, box->current + 1);
    on_item = 1;
    return list_box_select(*box, box->first_visible + r);
}

void list_box_destroy(ListBox& box)
{
    if (!box.window)
        return;
    window_close(*box.window);
    box.window.reset();
}

void list_box_delete(std::unique_ptr<ListBox>& box)
{
    if (!box)
        return;
    list_box_destroy(*box);
    box.reset();
}

}  // namespace veldor
