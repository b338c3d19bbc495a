/*
 * Checks list boxes by reading back the characters and colours they leave on the test console,
 * along with the record's own fields. The expected numbers assume a screen of 80 columns and 25
 * rows, and most boxes start at column 2, row 3. With 30 items such a box has height 20: borders
 * on rows 3 and 23, and 19 items between them. Tests that compare the screen after closing first
 * fill it with a known pattern.
 */
#include "console/list_box.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

constexpr std::uint16_t normal = 0x1F;
constexpr std::uint16_t highlight = 0xA0;
// The box most tests use: its border's corner at (2, 3), no limits.
constexpr ListBoxOptions at_2_3 = {.column = 2, .row = 3, .colour = normal,
                                   .highlight_colour = highlight};

// The UTF-8 bytes of one border character: three bytes in the string, but a single screen cell, so
// it is compared with one cell read back.
const std::string top_left = "\xe2\x94\x8c";
const std::string bottom_right = "\xe2\x94\x98";

class ListBoxTest : public testing::ConsoleTest {
protected:
    // The number in the text equals the item's 1-based position, so a row's text can be checked
    // directly against `current`.
    static StringList numbered(int count)
    {
        StringList list;
        for (int i = 1; i <= count; ++i)
            string_list_append(list, "item " + std::to_string(i));
        return list;
    }

    // The item text shown on an inner row of `box`, trimmed.
    std::string shown(const ListBox& box, int inner_row) const
    {
        std::string text = cells(box.column + 1, box.row + 1 + inner_row, box.width - 1);
        // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is
        // an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // Samples just the first text column of the row.
    std::uint16_t colour_of(const ListBox& box, int inner_row) const
    {
        return dev.attr_at(box.column + 1, box.row + 1 + inner_row);
    }
};

// In the limited case the rule alone gives 8 by 6, then the limits cut it to 5 by 4. The empty
// list gives 1 by 1: two borders touching, with no row or column for text.
TEST_F(ListBoxTest, IsSizedToTheItemsTheScreenAndTheLimits)
{
    struct Case {
        int items;
        int item_length;
        int column, row, max_width, max_height;
        int want_width, want_height;
    };
    const Case cases[] = {
        {30, 7, 2, 3, -1, -1, 8, 20},   // too many items: stops two rows above the bottom
        {5, 7, 2, 3, -1, -1, 8, 6},
        {20, 7, 2, 3, -1, -1, 8, 21},   // row + count = rows - 2 still counts as fitting
        {21, 7, 2, 3, -1, -1, 8, 20},
        {5, 100, 2, 3, -1, -1, 76, 6},  // too wide: stops two columns short of the edge
        {5, 75, 2, 3, -1, -1, 76, 6},
        {5, 7, 2, 3, 5, 4, 5, 4},
        {0, 0, 2, 3, -1, -1, 1, 1},
    };
    for (const auto& c : cases) {
        StringList list;
        for (int i = 0; i < c.items; ++i)
            string_list_append(list, std::string(static_cast<std::size_t>(c.item_length), 'x'));
        ListBox box;
        list_box_create(box, list,
                        {.column = c.column, .row = c.row, .colour = normal,
                         .highlight_colour = highlight, .max_width = c.max_width,
                         .max_height = c.max_height});
        EXPECT_EQ(list_box_width(box), c.want_width) << c.items << "x" << c.item_length;
        EXPECT_EQ(list_box_height(box), c.want_height) << c.items << "x" << c.item_length;
        EXPECT_EQ(cells(c.column, c.row, 1), top_left);
        // The corner stands at exactly column + width and row + height, which pins down both as
        // distances between borders.
        EXPECT_EQ(cells(c.column + c.want_width, c.row + c.want_height, 1), bottom_right);
        list_box_destroy(box);
    }
}

TEST_F(ListBoxTest, ShowsItemsCutToTheBoxWithTheFirstHighlighted)
{
    StringList list;
    for (const char* item : {"short", "a longer item", "mid"})
        string_list_append(list, item);
    ListBox box;
    // The longest item has 13 characters, so the rule gives 14 and the limit cuts it to 6: text in
    // columns 11 to 15, the right border in column 16.
    list_box_create(box, list,
                    {.column = 10, .row = 2, .colour = normal, .highlight_colour = highlight,
                     .max_width = 6});
    // The first item is highlighted on creation although nothing counts as selected yet.
    EXPECT_EQ(box.current, 0);
    EXPECT_EQ(cells(11, 3, 5), "short");
    EXPECT_EQ(cells(11, 4, 5), "a lon");
    EXPECT_EQ(cells(11, 5, 5), "mid  ");
    EXPECT_EQ(colour_of(box, 0), highlight);
    EXPECT_EQ(dev.attr_at(15, 3), highlight);
    EXPECT_EQ(colour_of(box, 1), normal);
    EXPECT_EQ(dev.attr_at(16, 3), normal);  // the border keeps the box colour
}

TEST_F(ListBoxTest, SelectingScrollsTheItemIntoView)
{
    const StringList list = numbered(30);
    ListBox box;
    list_box_create(box, list, at_2_3);
    ASSERT_EQ(list_box_height(box), 20);
    // Height 20 leaves 19 inner rows, so index 18 is the last one.
    EXPECT_EQ(shown(box, 18), "item 19");

    struct Step {
        int select, want_current, want_first_shown, want_last_shown;
    };
    // The steps share one box and each starts from the scroll position the one before left, so
    // their order matters: 10 leaves item 7 on top only because 25 was selected first.
    const Step steps[] = {
        {25, 25, 7, 25},   // below the rows: it becomes the last row
        {10, 10, 7, 25},   // already visible: nothing scrolls
        {3, 3, 3, 21},     // above the rows: it becomes the first row
        {99, 30, 12, 30},  // clamped to the count
        {0, 1, 1, 19},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(list_box_select(box, s.select), s.want_current) << s.select;
        EXPECT_EQ(box.current, s.want_current);
        EXPECT_EQ(shown(box, 0), "item " + std::to_string(s.want_first_shown)) << s.select;
        EXPECT_EQ(shown(box, 18), "item " + std::to_string(s.want_last_shown)) << s.select;
        // Both numbers count from 1, so their difference is a 0-based row: 25 with item 7 on top
        // is row 18.
        const int highlighted_row = s.want_current - s.want_first_shown;
        for (int r = 0; r < 19; ++r)
            EXPECT_EQ(colour_of(box, r), r == highlighted_row ? highlight : normal)
                << s.select << " row " << r;
    }
}

TEST_F(ListBoxTest, ShrinksWhenTheListLosesItems)
{
    struct Case {
        int items, max_height, left, want_height;
    };
    // The wanted height is the smaller of the old height and what the remaining items need. 30
    // items open at 20, and 5 left need 6; with a limit of 5, 29 left could take 20 but stay at 5,
    // while 2 left need only 3.
    const Case cases[] = {
        {30, -1, 5, 6},
        {30, -1, 25, 20},  // still more than fit
        {30, 5, 29, 5},    // a limited box does not grow to the screen
        {30, 5, 2, 3},
        {8, -1, 0, 1},
    };
    for (const auto& c : cases) {
        fill_screen();
        // Row 24 lies under even the tallest box here, whose bottom border is on row 23, so it
        // must read the same after closing.
        const std::string below = cells(2, 24, 20);
        StringList list = numbered(c.items);
        ListBox box;
        ListBoxOptions options = at_2_3;
        options.max_height = c.max_height;
        list_box_create(box, list, options);
        const int old_bottom = 3 + list_box_height(box);
        // Deleting from the end keeps the remaining items numbered from 1. The box does not react
        // until the draw that follows.
        while (string_list_count(list) > c.left)
            string_list_delete(list, string_list_count(list));
        list_box_draw(box, 0, 0);
        EXPECT_EQ(list_box_height(box), c.want_height) << c.items << "->" << c.left;
        EXPECT_EQ(cells(2, 3 + c.want_height, 1), "\xe2\x94\x94") << c.left;  // bottom-left
        // True only when the height really fell. The filled screen holds a letter chosen by column
        // plus row: at column 2, row 23 that is 25, the letter z.
        if (c.want_height < old_bottom - 3) {
            // The rows the box gave up show the screen again.
            EXPECT_EQ(cells(2, old_bottom, 1), std::string(1, 'a' + (old_bottom + 2) % 26));
        }
        // With no items the bottom border sits directly under the top one, so the row shown()
        // would read is the border itself.
        if (c.left > 0) {
            EXPECT_EQ(shown(box, 0), "item 1");
        }
        list_box_destroy(box);
        EXPECT_EQ(cells(2, 24, 20), below);
        EXPECT_EQ(cells(2, 3, 1), std::string(1, 'a' + (3 + 2) % 26));
    }
}

TEST_F(ListBoxTest, MousePicksFromBordersAndRows)
{
    const StringList list = numbered(30);
    // A click on a side border counts as its row: at (2, 10) the window row is 7, and 6 items
    // scrolled off make it item 13. On the top border with item 1 current, or the bottom one with
    // item 30, the selection is clamped and stays. The four misses lie one cell beyond each side.
    struct Case {
        int start;  // the item selected before the click
        int col, row;
        int want, want_on_item;
    };
    // The box: columns 2..10, rows 3..23; after selecting 25, rows 4..22 show items 7..25.
    const Case cases[] = {
        {25, 5, 3, 24, 0},  {25, 5, 23, 26, 0}, {25, 5, 4, 7, 1},   {25, 5, 22, 25, 1},
        {25, 2, 10, 13, 1}, {25, 10, 10, 13, 1}, {1, 5, 3, 1, 0},   {30, 5, 23, 30, 0},
        {25, 11, 10, -1, 0}, {25, 1, 10, -1, 0}, {25, 5, 24, -1, 0}, {25, 5, 2, -1, 0},
    };
    for (const auto& c : cases) {
        ListBox box;
        list_box_create(box, list, at_2_3);
        list_box_select(box, c.start);
        // A value the function does not store, so the check below proves that on_item was written
        // even for a miss.
        int on_item = -7;
        EXPECT_EQ(list_box_mouse_pick(&box, pack_position(c.col, c.row), on_item), c.want)
            << c.start << " at " << c.col << "," << c.row;
        EXPECT_EQ(on_item, c.want_on_item) << c.col << "," << c.row;
        // A miss must leave the selection as it was.
        EXPECT_EQ(box.current, c.want == -1 ? c.start : c.want);
        list_box_destroy(box);
    }

    int on_item = 1;
    EXPECT_EQ(list_box_mouse_pick(nullptr, pack_position(5, 5), on_item), -1);
    // A record never opened has no window, which exercises the other half of the guard after the
    // null pointer.
    ListBox closed;
    EXPECT_EQ(list_box_mouse_pick(&closed, pack_position(5, 5), on_item), -1);
    EXPECT_EQ(on_item, 0);
}

TEST_F(ListBoxTest, MovesWithinTheScreenOnly)
{
    fill_screen();
    // Row 3 is covered by the box both where it opens and at its last place, rows 0 to 4, so
    // finding it unchanged at the end shows that moving and closing put the screen back.
    const std::string before = dev.text()[3];
    const StringList list = numbered(3);
    auto box = std::make_unique<ListBox>();
    list_box_create(*box, list, at_2_3);

    struct Case {
        int dx, dy, want, want_column, want_row;
    };
    // Moves add up from one case to the next. Three items give height 4, so from row 4 a move of
    // 17 would put the bottom border on row 25, off the screen, while 16 puts it on row 24, the
    // last. Refused moves must leave the column and row alone.
    const Case cases[] = {
        {1, 1, 0, 3, 4},
        {-4, 0, -1, 3, 4},    // would leave the screen on the left
        {0, 17, -1, 3, 4},    // and at the bottom
        {0, 16, 0, 3, 20},
        {-3, -20, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list_box_move(*box, c.dx, c.dy), c.want) << c.dx << "," << c.dy;
        EXPECT_EQ(box->column, c.want_column);
        EXPECT_EQ(box->row, c.want_row);
        EXPECT_EQ(cells(c.want_column, c.want_row, 1), top_left);
        EXPECT_EQ(cells(c.want_column + 1, c.want_row + 1, 6), "item 1");
    }
    // A click follows the box to its new place.
    int on_item = 0;
    // The box now starts at row 0, so screen row 2 is its second inner row, item 2.
    EXPECT_EQ(list_box_mouse_pick(box.get(), pack_position(1, 2), on_item), 2);
    EXPECT_EQ(on_item, 1);

    list_box_delete(box);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(dev.text()[3], before);
    list_box_delete(box);  // nothing left to delete
}

}  // namespace
}  // namespace veldor
