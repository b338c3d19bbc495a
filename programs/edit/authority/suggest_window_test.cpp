#include "authority/suggest_window.h"

#include "authority/authority_table.h"
#include "console/key_reader.h"
#include "console_fixture.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace
}  // namespace veldor
