#pragma once
// A scrolling box that shows a string list with one item highlighted: the history under a
// prompt, and the pick lists of the word-list screens. The box does not own its list; the
// caller keeps the list alive while the box is open and may change it between draws (the box
// shrinks when the list loses items).
//
// The box is kept whole when the screen changes size: it is laid out again from the place it
// was asked for (or moved to) by the rule it was created with, so that its height and width
// follow the screen, and the current item stays in view. The record must stay where it is
// while the box is open.

#include "console/string_list.h"
#include "console/text_window.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace veldor {

struct ListBox {
    std::optional<TextWindow> window;  // present while the box is open
    const StringList* list = nullptr;
    int count = 0;   // the list's item count when last drawn
    int column = 0;  // top-left corner of the border
    int row = 0;
    int width = 0;   // items are shown in width - 1 columns
    int height = 0;  // height - 1 items are visible
    std::uint16_t colour = 0x07;
    std::uint16_t highlight_colour = 0x70;
    int first_visible = 0;  // 0-based index of the item on the first inner row
    int current = 0;        // 1-based index of the highlighted item; 0 before any selection
    // What the box is laid out from at a new size: the place asked for (or moved to) and the
    // limits given (-1: none).
    int asked_column = 0;
    int asked_row = 0;
    int max_width = -1;
    int max_height = -1;
};

// The rows a box at `row` takes for `count` items, its top border included: as many as the
// items need, stopping two rows above the screen's bottom.
int list_box_fitting_height(int row, int count);
// Opens the box, sized to the list and the screen and then cut to the maximum width and
// height, and draws it from item 1, highlighted.
struct ListBoxOptions {
    int column = 0;  // of the border's top-left corner
    int row = 0;
    std::uint16_t colour = 0x07;
    std::uint16_t highlight_colour = 0x70;
    int max_width = -1;   // -1: no maximum
    int max_height = -1;  // -1: no maximum
};
void list_box_create(ListBox& box, const StringList& list, const ListBoxOptions& options);
// Makes item n current (clamped to 1 .. count), scrolling it into view; returns it.
int list_box_select(ListBox& box, int n);
// Draws the visible rows from item `first` (0-based) with item `highlighted` (0-based) in the
// highlight colour. When the list has fewer items than at the last draw, the box is first
// built again with a height for the new count (never taller than it was).
void list_box_draw(ListBox& box, int first, int highlighted);
// Moves the box (window_move): 0, or -1 when it would leave the screen and nothing moved.
int list_box_move(ListBox& box, int dx, int dy);
// The box by the rule it was made with, at the screen's size now, from (`column`, `row`). A
// place too near the screen's edges for one item still shows one; the box is then pulled onto
// the screen.
BoxRect list_box_rect_at(const ListBox& box, int column, int row);
// The box where a change of the screen's size laid its window out, its current item (the first
// before any selection) in view and highlighted, showing as many items as it can.
void list_box_draw_laid_out(ListBox& box);
int list_box_width(const ListBox& box);
int list_box_height(const ListBox& box);
// The item a click at `position` selects, made current: on the top border the one before the
// current item and on the bottom border the one after (`on_item` 0); on any other row the item
// shown there (`on_item` 1). -1 (and `on_item` 0) outside the box, or when there is no open box.
int list_box_mouse_pick(ListBox* box, std::int32_t position, int& on_item);
// Closes the box's window; the record stays and may be created again.
void list_box_destroy(ListBox& box);
// Closes the box and releases the record.
void list_box_delete(std::unique_ptr<ListBox>& box);

}  // namespace veldor
