/*
 * Sizes, draws, scrolls and closes a bordered box over a string list that it only points to.
 * Creation works out width and height, opens the window and paints; selecting, clicking and a new
 * layout settle first_visible and then go through list_box_draw, which paints the items and
 * notices a shortened list. Items count from 1 in `current` but from 0 in first_visible and in the
 * draw arguments, so conversions by one recur. Width and height are distances between opposite
 * borders, not numbers of cells.
 */
#include "console/list_box.h"

#include "console/screen.h"

#include <algorithm>

namespace veldor {

int list_box_fitting_height(int row, int count)
{
    // On 25 rows with the top border on row 3, 20 items give 21, so the bottom border lands on the
    // last row, 24; 21 items give 20, and it lands on row 23.
    return row + count <= screen_rows - 2 ? count + 1 : screen_rows - 2 - row;
}

namespace {

// As wide as the longest item needs, stopping two columns short of the screen's edge; then cut
// to the limit given.
int rule_width(int column, const StringList& list, int max_width)
{
    // One column of the width goes to the border, hence the extra 1. On 80 columns from column 2,
    // room is 76: a longest item of 75 shows whole, while one of 100 is cut to 75.
    const int longest = string_list_longest(list);
    const int room = screen_cols - column - 2;
    const int width = longest < room ? longest + 1 : room;
    return max_width == -1 ? width : std::min(width, max_width);
}

int rule_height(int row, int count, int max_height)
{
    const int height = list_box_fitting_height(row, count);
    return max_height == -1 ? height : std::min(height, max_height);
}


// The current item (the first before any selection) in view and highlighted, the box showing
// as many items as it can.
void draw_current_in_view(ListBox& box)
{
    const int count = string_list_count(*box.list);
    const int rows = std::max(box.height - 1, 1);
    const int n = std::max(box.current, 1);
    // At least n - rows keeps item n above the bottom border, at most n - 1 keeps it below the top
    // one. The next line stops rows standing empty while earlier items are hidden: with 30 items,
    // 19 rows, current 25 and first_visible 15, this line keeps 15 and the next makes it 11,
    // showing items 12 to 30.
    box.first_visible = std::clamp(box.first_visible, std::max(n - rows, 0), std::max(n - 1, 0));
    box.first_visible = std::min(box.first_visible, std::max(count - rows, 0));
    // Laid out for the items the list has now: no second building of the box.
    box.count = count;
    list_box_draw(box, box.first_visible, n - 1);
}

void open_window(ListBox& box)
{
    box.window.emplace();
    window_open(*box.window, box.column, box.row, box.column + box.width, box.row + box.height,
                box.colour, BORDER_SINGLE);
    keep_box_whole(*box.window);
    // Both callbacks keep this address and read the record when they run, so they take its current
    // list, limits and asked place.
    ListBox* const laid_out = &box;
    lay_out_box(*box.window,
                {[laid_out]() -> std::optional<BoxRect> {
                     return list_box_rect_at(*laid_out, laid_out->asked_column,
                                             laid_out->asked_row);
                 },
                 [laid_out](const TextWindow&) { list_box_draw_laid_out(*laid_out); }});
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
    // Kept apart from column and row, which a new layout overwrites with the place the window
    // really got.
    box.asked_column = column;
    box.asked_row = row;
    box.max_width = max_width;
    box.max_height = max_height;
    box.colour = colour;
    box.highlight_colour = highlight_colour;
    box.width = rule_width(column, list, max_width);
    box.height = rule_height(row, box.count, max_height);

    box.first_visible = 0;
    box.current = 0;
    open_window(box);
    list_box_draw(box, 0, 0);
}

int list_box_select(ListBox& box, int n)
{
    const int count = box.list ? string_list_count(*box.list) : 0;
    // The lower bound is applied last, so an empty or absent list gives 1.
    n = std::max(1, std::min(n, count));
    // Scrolls no further than needed: at height 20, selecting 25 from the top sets first_visible
    // to 6, which puts item 25 on the last of 19 rows; selecting 3 after that sets it to 2.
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
        // Set before open_window, which takes the window's size from the record. The width stays
        // as it was, even if the longest item is gone.
        box.height = std::min(box.height, list_box_fitting_height(box.row, count));
        open_window(box);
    }
    box.count = count;
    box.first_visible = first;

    const int shown = std::max(0, box.width - 1);
    for (int i = std::max(first, 0), drawn = 0; i < count && drawn < box.height - 1;
         ++i, ++drawn) {
        const std::uint16_t colour = i == highlighted ? box.highlight_colour : box.colour;
        // The inner row goes in the high byte of the position, with column 0. Text is padded as
        // well as cut to `shown` columns, so a short item covers a longer one drawn there before.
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
        // Moved by the user: laid out from where it stands now.
        box.column = box.asked_column = box.window->left;
        box.row = box.asked_row = box.window->top;
    }
    return result;
}

BoxRect list_box_rect_at(const ListBox& box, int column, int row)
{
    const int count = string_list_count(*box.list);
    const int width = std::max(rule_width(column, *box.list, box.max_width), 1);
    // Near the bottom the rule can give less than nothing: row 24 of 25 with 3 items gives -1. The
    // floor is 2 when there is an item to show and 1 for an empty list, and it outranks a smaller
    // max_height.
    const int height = std::max(rule_height(row, count, box.max_height), std::min(count, 1) + 1);
    return {column, row, column + width, row + height};
}

void list_box_draw_laid_out(ListBox& box)
{
    TextWindow& window = *box.window;
    window_take_place(window);
    // asked_column and asked_row are left alone, so the next layout starts again from the place
    // asked for, not from where a small screen pushed the box.
    box.column = window.left;
    box.row = window.top;
    box.width = window.right - window.left;
    box.height = window.bottom - window.top;
    draw_current_in_view(box);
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
    // The top border is row 0, so r already counts items from 1: with first_visible 6, row 7 is
    // item 13.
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
    // Closed while the record still exists, because the window's callbacks point into it.
    list_box_destroy(*box);
    box.reset();
}

}  // namespace veldor
