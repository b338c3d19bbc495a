// Boxes kept whole through a change of the terminal's size: a question with its choices, a
// menu, a message and a number box, shown at 132 x 43, are whole at 80 x 25 and back where they
// were when the terminal grows again; the answer given then is the one the box shows.

#include "console/formatted_output.h"
#include "console/message_box.h"
#include "console/number_prompt.h"
#include "console/option_dialogs.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/text_window.h"
#include "console/yes_no.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veldor {
namespace {

class KeptBoxTest : public testing::ConsoleTest {
protected:
    KeptBoxTest() : ConsoleTest({132, 43}) { dev.set_largest_window({132, 43}); }

    // The screens while the box waits: as asked, after a shrink to 80 x 25, after growing back
    // to 132 x 43; then `answer` is typed.
    struct Shots {
        std::vector<std::string> asked, small, back;
        int asked_cursor_row = -1, small_cursor_row = -1;
    };
    void watch(Shots& shots, std::function<void()> answer)
    {
        stage_ = 0;
        dev.set_refill([this, &shots, answer = std::move(answer)] {
            switch (stage_++) {
            case 0:
                shots.asked = dev.text();
                shots.asked_cursor_row = dev.cursor().row;
                terminal_becomes({80, 25});
                break;
            case 1:
                shots.small = dev.text();
                shots.small_cursor_row = dev.cursor().row;
                terminal_becomes({132, 43});
                break;
            case 2:
                shots.back = dev.text();
                answer();
                break;
            default: break;
            }
        });
    }

    int stage_ = 0;
};

// The row of `screen` holding `text`, -1 when none does.
int row_holding(const std::vector<std::string>& screen, const std::string& text)
{
    for (std::size_t row = 0; row < screen.size(); ++row)
        if (screen[row].find(text) != std::string::npos)
            return static_cast<int>(row);
    return -1;
}

TEST_F(KeptBoxTest, ABoxAndItsChoicesAreWholeAfterAShrinkAndBackAfterAGrow)
{
    const std::string help_note = "Please note that the help window may appear behind this one";
    const std::string increment = "Enter the increment for autmatically duplicated page numbers";
    const std::string index_folder =
        "Save in index folder - overrides default for indexes in this folder only";
    const struct Case {
        const char* box;
        std::function<int()> ask;
        std::function<void(plat::con::MemoryDevice&)> answer;
        int expected;
        // Whole on the small screen, each inside its border.
        std::vector<std::string> whole;
    } cases[] = {
        {"a yes/no question",
         [] {
             return ask_yes_no(0, "Do you want automatic merging?", 0x70, 0x1F, 0x74,
                               HELP_PAGE_NOT_READY);
         },
         [](plat::con::MemoryDevice& d) { d.type("y"); }, 1,
         {"\u2502Do you want automatic merging? \u2502", "\u2502Yes\u2502", "\u2502No \u2502"}},
        {"a menu at a place given",
         [&] {
             const std::string items = std::string("Save in \rdefault folder - active for all "
                                                   "indexes") +
                                       '\0' + "Save in \r" + index_folder.substr(8) + '\0' +
                                       "See \rhelp on where to save" + '\0';
             return pick_from_menu(items, 0, 10, 10);
         },
         [](plat::con::MemoryDevice& d) { d.key(plat::con::VK_DOWN).key(plat::con::VK_RETURN); }, 1,
         {"\u2502" + index_folder + "\u2502", "\u2502See help on where to save"}},
        {"a message waiting for a key",
         [&] {
             MessageBox box;
             const MessageBoxGuard guard{box};
             message_box_create(box, help_note + "\nPress any key", 0x70, -1, -1);
             message_box_wait(box);
             return 0;
         },
         [](plat::con::MemoryDevice& d) { d.type("x"); }, 0,
         {"\u2502" + help_note + " \u2502", "\u2502Press any key"}},
        {"a number box",
         [&] {
             return static_cast<int>(ask_number_box(increment, 5, 0, 100, -1, -1, 0x70));
         },
         [](plat::con::MemoryDevice& d) { d.type("7\n"); }, 7,
         {"\u2502" + increment + " \u2502", "\u2502Min: 0", "\u2502Max: 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        start_at({132, 43});
        cprintf("the screen under the box");
        Shots shots;
        watch(shots, [&] { c.answer(dev); });
        EXPECT_EQ(c.ask(), c.expected);

        ASSERT_EQ(shots.small.size(), 25u);
        for (const std::string& text : c.whole)
            EXPECT_NE(row_holding(shots.small, text), -1) << text;
        EXPECT_EQ(shots.small[0], "the screen under the box");
        // A cursor in the box went with it.
        const auto in_box = [&c](const std::vector<std::string>& screen, int row) {
            const int first = row_holding(screen, c.whole.front());
            return row >= first - 1 && row <= first + 3;
        };
        EXPECT_EQ(in_box(shots.small, shots.small_cursor_row),
                  in_box(shots.asked, shots.asked_cursor_row));
        EXPECT_EQ(shots.back, shots.asked);
        // Closed, the box leaves the screen as it was under it.
        EXPECT_EQ(dev.row_text(0), "the screen under the box");
        EXPECT_EQ(row_holding(dev.text(), c.whole.front()), -1);
    }
}

// The yes/no question's menu draws its highlight where its box went: Down at the small size
// moves it to No in the moved menu, and no item is drawn where the menu was.
TEST_F(KeptBoxTest, AMovedMenuDrawsItsHighlightInItsBox)
{
    std::vector<std::string> moved;
    std::uint16_t no_colour = 0;
    int stage = 0;
    dev.set_refill([&] {
        switch (stage++) {
        case 0: terminal_becomes({80, 25}); break;
        case 1: dev.key(plat::con::VK_DOWN); break;
        case 2: {
            moved = dev.text();
            const int row = row_holding(moved, "\u2502No \u2502");
            dev.key(plat::con::VK_RETURN);
            ASSERT_NE(row, -1);
            const auto column = moved[static_cast<std::size_t>(row)].find("No ");
            // The "o" of "No", past one border character of three bytes on that row.
            no_colour = dev.attr_at(static_cast<int>(column) - 1, row);
            break;
        }
        default: break;
        }
    });
    EXPECT_EQ(ask_yes_no(1, "Do you want automatic merging?", 0x70, 0x1F, 0x74,
                         HELP_PAGE_NOT_READY),
              0);
    int items = 0;
    for (const std::string& row : moved)
        items += row.find("Yes") != std::string::npos ? 1 : 0;
    EXPECT_EQ(items, 1);
    EXPECT_EQ(no_colour, 0x1F);
}

// What only reads a box's place or writes in it uses the place a shrink moved it to, before
// its owner takes that place: the corners, a character, the cursor, the title and a hit.
TEST_F(KeptBoxTest, WhatDrawsInAMovedBoxUsesItsNewPlace)
{
    start_at({132, 43});
    TextWindow box;
    const WindowGuard guard{window_open(box, 100, 35, 120, 40, 0x1F, BORDER_SINGLE)};
    keep_box_whole(box);
    dev.set_largest_window({80, 25});
    follow_terminal_size({80, 25});

    ASSERT_EQ(box.left, 100);  // the owner's copy, not taken
    const int left = window_left(box);
    const int top = window_top(box);
    EXPECT_EQ(window_right(box) - left, 20);
    EXPECT_EQ(window_bottom(box) - top, 5);
    EXPECT_LE(window_right(box), 79);
    EXPECT_LE(window_bottom(box), 24);

    window_put_char(box, 'Z', 2, 2, 0);
    EXPECT_EQ(dev.cell_at(left + 2, top + 2).ch, u'Z');
    window_set_cursor(box, 3, 1);
    EXPECT_EQ(dev.cursor().col, left + 3);
    EXPECT_EQ(dev.cursor().row, top + 1);
    window_title(box, "T", 0);
    EXPECT_EQ(dev.cell_at(left + 10, top).ch, u'T');
    EXPECT_EQ(window_hit_row(box, pack_position(left + 1, top + 4)), 4);
}

// A number box's limit that the terminal's size sets follows it: shown anew at the new size,
// and a number above it is refused.
TEST_F(KeptBoxTest, ANumberBoxsLimitFollowsTheTerminal)
{
    dev.set_largest_window({120, 40});
    follow_terminal_size({120, 40});
    std::vector<std::string> small;
    int stage = 0;
    dev.set_refill([&] {
        switch (stage++) {
        case 0: terminal_becomes({100, 30}); break;
        case 1:
            small = dev.text();
            dev.type("110\n");
            break;
        case 2: dev.key(plat::con::VK_BACK).key(plat::con::VK_BACK).key(plat::con::VK_BACK);
            dev.type("95\n");
            break;
        default: break;
        }
    });
    EXPECT_EQ(number_box("Enter the new screen width (characters)", 120, 80,
                         largest_screen_width(), 1, 16),
              95);
    EXPECT_NE(row_holding(small, "\u2502Max: 100 "), -1);
    EXPECT_EQ(row_holding(small, "Max: 120"), -1);
}

// A box that moves to fit a smaller screen takes only its own text with it, not what a window
// opened over part of it shows there: once that window closes, the box shows whole.
TEST_F(KeptBoxTest, AMovedBoxTakesItsOwnTextNotAWindowsOverIt)
{
    start_at({132, 43});
    TextWindow box;
    const WindowGuard box_guard{window_open(box, 36, 16, 95, 25, 0x1F, BORDER_SINGLE)};
    keep_box_whole(box, {.columns = true, .rows = true});
    window_printf(box, "%h%s", 0, "the box's own line");
    const auto row_of_hash = [this](int from) {
        const std::vector<std::string> rows = dev.text();
        for (std::size_t row = static_cast<std::size_t>(from); row < rows.size(); ++row)
            if (rows[row].find('#') != std::string::npos)
                return static_cast<int>(row);
        return -1;
    };
    {
        // A row as wide as the screen over the box's middle, laid out again at each size.
        TextWindow strip;
        const WindowGuard strip_guard{window_open(strip, 0, 20, 131, 20, 0x07, BORDER_NONE)};
        keep_box_whole(strip);
        const auto fill = [] {
            set_cursor(0, 20);
            cprintf("%s", std::string(static_cast<std::size_t>(screen_cols - 1), '#'));
        };
        lay_out_box(strip,
                    {[] { return std::optional<BoxRect>(BoxRect{0, 20, screen_cols - 1, 20}); },
                     [&fill](const TextWindow&) { fill(); }});
        fill();
        dev.set_largest_window({80, 25});
        follow_terminal_size({80, 25});
        EXPECT_EQ(row_of_hash(0), 20);
        EXPECT_EQ(row_of_hash(21), -1);
    }
    EXPECT_EQ(row_of_hash(0), -1);
    const std::vector<std::string> rows = dev.text();
    const int top = row_holding(rows, "\u250c");
    ASSERT_GE(top, 0);
    EXPECT_NE(rows[static_cast<std::size_t>(top + 1)].find("the box's own line"),
              std::string::npos);
    EXPECT_NE(rows[static_cast<std::size_t>(top + 9)].find("\u2518"), std::string::npos);
}

}  // namespace
}  // namespace veldor
