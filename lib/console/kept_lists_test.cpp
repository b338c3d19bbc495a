// Lists through a change of the terminal's size: a list box is laid out again by the rule it
// was made with, as high as the new screen lets it be, with its current item in view and
// highlighted; a pick list stays under its heading, and a key then acts as it would have.

#include "console/list_box.h"
#include "console/printer_dialogs.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console_fixture.h"
#include "indexdata/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

const std::string top_left = "\u250C";
const std::string bottom_left = "\u2514";

class KeptListTest : public testing::ConsoleTest {
protected:
    KeptListTest() : ConsoleTest({132, 43}) { dev.set_largest_window({132, 43}); }

    // The first row from `from` showing `text` (UTF-8) from `col`, -1 when none does.
    int row_of(const std::string& text, int col, int from = 0) const
    {
        const auto count = std::count_if(text.begin(), text.end(),
                                         [](char c) { return (c & 0xC0) != 0x80; });
        for (int row = from; row < screen_rows; ++row)
            if (cells(col, row, static_cast<int>(count)) == text)
                return row;
        return -1;
    }

    // Item n as a box of the numbered items shows it, up to its right border.
    static std::string shown_item(int n)
    {
        std::string text = "item " + std::to_string(n);
        text.resize(7, ' ');
        return text + "\u2502";
    }

    static StringList numbered(int count)
    {
        StringList list;
        for (int i = 1; i <= count; ++i)
            string_list_append(list, "item " + std::to_string(i));
        return list;
    }
};

// What a list shows at one size: where its borders are and where its highlighted item is.
struct ListShot {
    int top = -1;      // the row of its top-left corner
    int bottom = -1;   // the row of its bottom-left corner
    int current = -1;  // the row of the item looked for
    std::uint16_t current_colour = 0;
};

// A list box of 60 items at row 5 stops two rows above the bottom of each screen it is laid out
// on, and its current item stays in view; one that fits stays as it was; a limit given stays a
// limit; one asked for below the smaller screen's bottom shows its current item at the bottom;
// one the user moved is laid out from where it was moved to.
TEST_F(KeptListTest, AListBoxFollowsTheScreenWithItsCurrentItemInView)
{
    const struct Case {
        const char* box;
        int items, row, max_height, current, moved;
        ListShot small, back;
    } cases[] = {
        {"taller than the smaller screen", 60, 5, -1, 31, 0, {5, 23, 22}, {5, 41, 22}},
        {"at its first item", 60, 5, -1, 1, 0, {5, 23, 6}, {5, 41, 6}},
        {"fitting both screens", 10, 5, -1, 3, 0, {5, 16, 8}, {5, 16, 8}},
        {"with a limit", 60, 5, 10, 31, 0, {5, 15, 14}, {5, 15, 14}},
        {"below the smaller screen's bottom", 60, 30, -1, 40, 0, {22, 24, 23}, {30, 41, 31}},
        {"moved up by the user", 60, 5, -1, 31, -2, {3, 23, 22}, {3, 41, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        start_at({132, 43});
        cprintf("the screen under the box");
        const StringList list = numbered(c.items);
        ListBox box;
        list_box_create(box, list,
                        {.column = 10, .row = c.row, .colour = 0x1F, .highlight_colour = 0x70,
                         .max_height = c.max_height});
        list_box_select(box, c.current);
        if (c.moved != 0) {
            ASSERT_EQ(list_box_move(box, 0, c.moved), 0);
        }
        const std::string current = shown_item(c.current);
        const auto shot = [&] {
            return ListShot{row_of(top_left, 10), row_of(bottom_left, 10), row_of(current, 11),
                            dev.attr_at(11, std::max(row_of(current, 11), 0))};
        };
        follow_terminal_size({80, 25});
        const ListShot small = shot();
        follow_terminal_size({132, 43});
        const ListShot back = shot();

        EXPECT_EQ(small.top, c.small.top);
        EXPECT_EQ(small.bottom, c.small.bottom);
        EXPECT_EQ(small.current, c.small.current);
        EXPECT_EQ(small.current_colour, 0x70);
        EXPECT_EQ(back.top, c.back.top);
        EXPECT_EQ(back.bottom, c.back.bottom);
        EXPECT_EQ(back.current, c.back.current);
        EXPECT_EQ(back.current_colour, 0x70);
        EXPECT_EQ(dev.row_text(0), "the screen under the box");
        // The box's record follows the box: the next item is one row down, in view.
        EXPECT_EQ(list_box_select(box, c.current + 1), std::min(c.current + 1, c.items));
        if (c.current < c.items) {
            EXPECT_NE(row_of(shown_item(c.current + 1), 11), -1);
        }
        list_box_destroy(box);
        EXPECT_EQ(dev.row_text(c.back.top), "");
    }
}

// A pick list (the printer's and the font's) asked at 132 x 43: at 80 x 25 its heading and the
// list under it are whole, the item it stands on in view and highlighted, and grown back the
// list is as high as before; a page is then as high as the list shows, and Enter picks the
// item highlighted.
TEST_F(KeptListTest, APickListStaysUnderItsHeadingAndKeepsItsItemInView)
{
    std::vector<std::string> items;
    for (int i = 0; i < 60; ++i)
        items.push_back("Printer " + std::to_string(i));
    const std::string heading = "\u2502Print to  (Enter picks, Esc cancels) \u2502";
    const struct Case {
        const char* keys;
        std::function<void(plat::con::MemoryDevice&)> at_small, at_back;
        int picked;
    } cases[] = {
        {"Down at the larger size", nullptr,
         [](plat::con::MemoryDevice& d) { d.key(plat::con::VK_DOWN).key(plat::con::VK_RETURN); },
         31},
        // 17 items show at 80 x 25: a page down goes 17 on.
        {"PgDn at the smaller size",
         [](plat::con::MemoryDevice& d) { d.key(plat::con::VK_NEXT).key(plat::con::VK_RETURN); },
         nullptr, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start_at({132, 43});
        cprintf("the screen under the box");
        struct Shot {
            int heading = -1;
            ListShot list;
        } small, back;
        const auto shot = [this, &heading] {
            // The list's corners are those under the heading's.
            const int current = row_of("Printer 30\u2502", 11);
            return Shot{row_of(heading, 10),
                        {row_of(top_left, 10, 5), row_of(bottom_left, 10, 5), current,
                         dev.attr_at(11, std::max(current, 0))}};
        };
        int stage = 0;
        dev.set_refill([&] {
            switch (stage++) {
            case 0: terminal_becomes({80, 25}); break;
            case 1:
                small = shot();
                if (c.at_small)
                    c.at_small(dev);
                else
                    terminal_becomes({132, 43});
                break;
            case 2:
                back = shot();
                if (c.at_back)
                    c.at_back(dev);
                break;
            default: break;
            }
        });
        EXPECT_EQ(pick_from_list("Print to", items, 30), c.picked);

        EXPECT_EQ(small.heading, 3);
        EXPECT_EQ(small.list.top, 5);
        EXPECT_EQ(small.list.bottom, 23);
        EXPECT_GT(small.list.current, 5);
        EXPECT_LT(small.list.current, 23);
        EXPECT_EQ(small.list.current_colour, colour_menu_selected);
        if (c.at_back) {
            EXPECT_EQ(back.heading, 3);
            EXPECT_EQ(back.list.bottom, 41);
            EXPECT_GT(back.list.current, 5);
            EXPECT_EQ(back.list.current_colour, colour_menu_selected);
        }
        EXPECT_EQ(dev.row_text(0), "the screen under the box");
        EXPECT_EQ(row_of(heading, 10), -1);
    }
}

// The pick list is a question over the screen as it shows: a screen beneath that draws itself
// waits until the list is answered.
TEST_F(KeptListTest, APickListKeepsTheScreenBeneathUntilAnswered)
{
    int draws = 0;
    const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
    clear_screen();
    cprintf("the screen as it shows");
    int stage = 0;
    dev.set_refill([&] {
        if (stage++ == 0) {
            terminal_becomes({80, 25});
            return;
        }
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(dev.row_text(0), "the screen as it shows");
        dev.key(plat::con::VK_RETURN);
    });
    EXPECT_EQ(pick_from_list("Font", {"DejaVu Sans Mono", "Liberation Mono"}, 1), 1);
    EXPECT_EQ(draws, 0);
}

}  // namespace
}  // namespace veldor
