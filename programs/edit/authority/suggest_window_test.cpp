#include "authority/suggest_window.h"

#include "authority/authority_table.h"
#include "console/key_reader.h"
#include "console/screen_redraw.h"
#include "console_fixture.h"
#include "indexdata/colours.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veldor {
namespace {

class SuggestWindowTest : public testing::ConsoleTest {
protected:
    SuggestWindowTest()
    {
        reset_authority_table();
        heading_tree = std::make_unique<HeadingTree>();
        for (const char* heading : {"Jones", "Smith", "Smythe"})
            heading_tree_insert(*heading_tree, heading, sort_key_fn, true);
        use_authority_table();
        // Columns 40 to 78, rows 12 to 20: Smith on row 13, Smythe on row 14.
        suggest_window_init(box, 40, 12, 38, 8);
    }
    ~SuggestWindowTest() override
    {
        suggest_window_destroy(box);
        reset_authority_table();
    }

    SuggestWindow box;
};

// The text is searched with a blank after each comma; one that would then pass the limit gets
// no completion, however it begins.
TEST_F(SuggestWindowTest, APreparedTextPastTheLimitCompletesNothing)
{
    // "Sm" and n commas become 2 + 2n - 1 characters.
    EXPECT_EQ(suggest_window_update(box, "Sm" + std::string(1501, ','), 5), "ith");
    EXPECT_TRUE(box.window);
    EXPECT_EQ(suggest_window_update(box, "Sm" + std::string(1502, ','), 5), "");
    EXPECT_FALSE(box.window);
    EXPECT_EQ(suggest_window_update(box, "Sm" + std::string(5000, 'i'), 5), "");
}

// Neither above the entry line nor at the bottom is there room for a box of 20 rows on 25: it
// stays where it is.
TEST_F(SuggestWindowTest, ATooShortScreenLeavesTheBoxWhereItIs)
{
    suggest_window_init(box, 40, 10, 38, 20);
    EXPECT_EQ(suggest_window_update(box, "Sm", 12), "ith");
    EXPECT_EQ(box.row, 10);
}

// A click on the top border changes nothing; on the bottom border it is not the box's; on a
// heading it highlights it, and a second click asks for it to be taken.
TEST_F(SuggestWindowTest, ClicksOnTheBox)
{
    ASSERT_EQ(suggest_window_update(box, "Sm", 5), "ith");
    ASSERT_EQ(box.selected, 1);
    const auto click = [this](int col, int row) {
        mouse_col = static_cast<std::int16_t>(col);
        mouse_row = static_cast<std::int16_t>(row);
        return suggest_window_mouse(box);
    };
    EXPECT_EQ(click(45, 12), 1);
    EXPECT_EQ(box.selected, 1);
    EXPECT_EQ(click(45, 20), 0);
    EXPECT_EQ(click(45, 14), 1);
    EXPECT_EQ(box.selected, 2);
    EXPECT_EQ(click(45, 14), 2);
    // Below the last heading, the click goes up to it.
    EXPECT_EQ(click(45, 17), 1);
    EXPECT_EQ(box.selected, 2);
    EXPECT_EQ(suggest_window_accept(box), "Smythe");
    EXPECT_EQ(suggest_window_typed_text(box), "Sm");
}

// Moves that would take the box off the screen are refused; the others carry its position.
TEST_F(SuggestWindowTest, MovesStayOnTheScreen)
{
    EXPECT_EQ(suggest_window_move(box, 1, 0), -1);
    ASSERT_EQ(suggest_window_update(box, "Sm", 5), "ith");
    EXPECT_EQ(suggest_window_move(box, 1, 0), 0);
    EXPECT_EQ(suggest_window_move(box, 1, 0), -1);
    EXPECT_EQ(suggest_window_move(box, 0, -1), 0);
    EXPECT_EQ(box.column, 41);
    EXPECT_EQ(box.row, 11);
}

// Whether the box covers the entry line is taken where the box stands on the screen: one put
// below the bottom stands pulled up onto it, and goes above the line when it would cover it
// there.
TEST_F(SuggestWindowTest, ABoxPulledOntoTheScreenKeepsClearOfTheEntryLine)
{
    const struct Case {
        int row, height, entry_row;
        int top;  // where the box stands
    } cases[] = {
        {30, 8, 22, 11},  // pulled up to rows 16 to 24, over the line: above it
        {30, 8, 5, 16},   // pulled up, clear of the line
        {12, 8, 5, 12},
        {10, 8, 14, 3},
        {4, 17, 10, 4},  // room neither above nor below: it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        suggest_window_init(box, 40, c.row, 38, c.height);
        ASSERT_EQ(suggest_window_update(box, "Sm", c.entry_row), "ith");
        EXPECT_EQ(box.window->top, c.top);
        EXPECT_EQ(box.window->bottom, c.top + c.height);
    }
}

// A box moved where it stands pulled onto the screen keeps the move: the next heading typed
// shows it there, not back at the place it was asked for.
TEST_F(SuggestWindowTest, AMoveOfABoxPulledOntoTheScreenStays)
{
    suggest_window_init(box, 40, 30, 38, 8);
    ASSERT_EQ(suggest_window_update(box, "Sm", 5), "ith");
    ASSERT_EQ(box.window->top, 16);
    EXPECT_EQ(suggest_window_move(box, 0, -1), 0);
    ASSERT_EQ(suggest_window_update(box, "Smi", 5), "th");
    EXPECT_EQ(box.window->top, 15);
}

// The box through a change of the terminal's size: put where the start-up puts it on a screen
// of 132 x 43, at 80 x 25 it stands whole, clear of the entry line, its headings and highlight
// with it; grown back it is where it was, and the highlight moves in it.
TEST_F(SuggestWindowTest, TheBoxIsWholeAtANewSizeAndBackWhenTheScreenGrows)
{
    dev.set_largest_window({132, 43});
    follow_terminal_size({132, 43});
    suggest_window_init(box, 66, 21, 64, 17);
    ASSERT_EQ(suggest_window_update(box, "Sm", 5), "ith");
    const std::vector<std::string> asked = dev.text();
    follow_terminal_size({80, 25});
    EXPECT_EQ(cells(15, 7, 1), "\u2554");
    EXPECT_EQ(cells(79, 24, 1), "\u255D");
    EXPECT_EQ(cells(16, 8, 6), "Smith ");
    EXPECT_EQ(dev.attr_at(16, 8), colour_autocomplete_pick);
    EXPECT_EQ(cells(16, 9, 6), "Smythe");
    follow_terminal_size({132, 43});
    EXPECT_EQ(dev.text(), asked);
    suggest_window_keys(box, KEY_SHIFT_DOWN, std::nullopt);
    EXPECT_EQ(dev.attr_at(67, 23), colour_autocomplete_pick);
    EXPECT_EQ(dev.attr_at(67, 22), colour_autocomplete_list);
}

}  // namespace
}  // namespace veldor
