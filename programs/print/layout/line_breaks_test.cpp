#include "layout/line_breaks.h"

#include "codes/coded_text.h"
#include "options/layout_options.h"
#include "state/output_state.h"

#include "output_engine_fixture.h"
#include "screen_while_waiting.h"
#include "console/formatted_output.h"
#include "console/screen_redraw.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class LineBreaksTest : public testing::OutputEngineTest {};

TEST_F(LineBreaksTest, TextThatFitsGivesItsWidthAndTheLastBreakBeforeTheMarginOtherwise)
{
    RIGHT_MARGIN = 20;
    struct Case {
        std::string line_break;
        std::string text;
        int start_column;
        int width;
        int break_pos;
    };
    const Case cases[] = {
        {" -,", "red apples", 0, 10, -1},
        {" -,", "red apples, green pears", 0, -1, 17},
        {",", "red apples, green pears", 0, -1, 10},
        {" -,", "well-known", 12, -1, 4},
        // A space right at the margin still ends the line before itself.
        {" -,", "aaaaaaaaaaaaaaaaaaa b", 0, -1, 19},
        // The page numbers have their own margin.
        {" -,", "apples\x01" "12, 14", 0, 13, -1},
        // A line fits while its width ends before the margin; markers and braces take no room.
        {" -,", "red apples", 9, 10, -1},
        {" -,", "red apples", 10, -1, 3},
        {" -,", "\\red\\ ^apples^ {x}", 7, 12, -1},
        {" -,", "\\red\\ ^apples^ {x}", 8, -1, 14},
    };
    for (const Case& c : cases) {
        LINE_BREAK = c.line_break;
        std::string text = c.text;
        int break_pos = 99;
        EXPECT_EQ(find_line_break(text, break_pos, c.start_column), c.width) << c.text;
        EXPECT_EQ(break_pos, c.break_pos) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(LineBreaksTest, ThePageNumberMarginFollowsFrpn)
{
    RIGHT_MARGIN = 75;
    RMPN = 12;
    RMPNMAX = 40;
    std::string text = "apples\x01" "12, 14";
    int break_pos = 0;
    FRPN = 1;
    EXPECT_EQ(find_line_break(text, break_pos, 0), -1);
    FRPN = 0;
    EXPECT_EQ(find_line_break(text, break_pos, 0), 13);
}

TEST_F(LineBreaksTest, WordProcessorLinkTagsTakeNoRoomWithHtmlCodes)
{
    RIGHT_MARGIN = 12;
    std::string text = "<A HREF=\"#x 1\">apples</a>";
    int break_pos = 0;
    HTML_CODES = 1;
    EXPECT_EQ(find_wp_line_break(text, break_pos, 0), 6);
    HTML_CODES = 0;
    EXPECT_EQ(find_wp_line_break(text, break_pos, 0), -1);
    EXPECT_EQ(break_pos, 11);
}

TEST_F(LineBreaksTest, ALineAlreadyBegunWithoutABreakLeavesTheWordForTheNextLine)
{
    RIGHT_MARGIN = 20;
    output_state.restore_attributes = 0;
    std::string text = "abcdefghijklmnopqrstuvwxyz";
    int break_pos = 0;
    EXPECT_EQ(find_line_break(text, break_pos, 6), -1);
    EXPECT_EQ(break_pos, -1);
    EXPECT_EQ(screen.beeps(), 0);
}

TEST_F(LineBreaksTest, OnAFreshLineTheUserPlacesTheHyphen)
{
    RIGHT_MARGIN = 20;
    struct Case {
        std::vector<std::uint16_t> keys;
        int position;
    };
    const Case cases[] = {
        {{VK_RETURN}, 17},
        {{VK_LEFT, VK_LEFT, VK_RIGHT, VK_F1}, 16},
        // Not beyond the first position, not before position 1.
        {{VK_RIGHT, VK_RIGHT, VK_RETURN}, 17},
        {std::vector<std::uint16_t>(20, VK_LEFT), 1},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t vk : c.keys)
            screen.key(vk);
        if (c.keys.back() == VK_LEFT)
            screen.key(VK_RETURN);
        output_state.restore_attributes = 1;
        std::string text = "abcdefghijklmnopqrstuvwxyz";
        int break_pos = 0;
        const int beeps = screen.beeps();
        EXPECT_EQ(find_line_break(text, break_pos, 2), -1);
        EXPECT_EQ(break_pos, c.position);
        EXPECT_EQ(text[static_cast<std::size_t>(c.position)], PLACED_HYPHEN);
        EXPECT_EQ(text.size(), 27u);
        EXPECT_EQ(screen.beeps(), beeps + 1);
    }
}

TEST_F(LineBreaksTest, TheDialogueShowsTheWordsWithTheHyphenAndThePromptUntilItEnds)
{
    RIGHT_MARGIN = 10;
    put_cell(3, 21, 'x', -1);
    set_cursor(5, 2);
    const testing::ScreenWhileWaiting waiting(screen);
    // The screen is looked at while the key after the pause is awaited.
    screen.key(VK_LEFT).idle(100).key(VK_RETURN);
    output_state.restore_attributes = 1;
    std::string text = "abcdefghijkl";
    int break_pos = 0;
    EXPECT_EQ(find_line_break(text, break_pos, 0), -1);
    ASSERT_GT(waiting.text().size(), 22u);
    EXPECT_EQ(waiting.text()[20].substr(0, 13), "abcdefgh-ijkl");
    EXPECT_NE(waiting.text()[22].find("Position hyphen then press <ENTER>"), std::string::npos);
    EXPECT_NE(waiting.attr_at(8, 20), waiting.attr_at(7, 20));
    // Afterwards the rows and the cursor are as they were.
    EXPECT_EQ(screen.row_text(20).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(screen.row_text(21).substr(0, 4), "   x");
    EXPECT_EQ(screen.row_text(22).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(cursor_col, 5);
    EXPECT_EQ(cursor_row, 2);
}

// Over a screen that draws itself again at a new size, a resize while the user places the
// hyphen keeps the dialogue as it shows instead of that screen drawing over it; the keys then
// place the hyphen as without the resize.
TEST_F(LineBreaksTest, TheHyphenDialogueStaysThroughAResize)
{
    RIGHT_MARGIN = 10;
    int draws = 0;
    const RedrawOnResize beneath{[&draws] {
        ++draws;
        clear_screen();
        cprintf("the screen beneath");
    }};
    const testing::ScreenWhileWaiting waiting(screen);
    screen.set_largest_window({100, 30});
    screen.resize(100, 30).idle(100).key(VK_LEFT).key(VK_RETURN);
    output_state.restore_attributes = 1;
    std::string text = "abcdefghijkl";
    int break_pos = 0;
    EXPECT_EQ(find_line_break(text, break_pos, 0), -1);
    EXPECT_EQ(break_pos, 8);
    EXPECT_EQ(draws, 0);
    ASSERT_EQ(waiting.text().size(), 30u);
    EXPECT_EQ(waiting.text()[20].substr(0, 13), "abcdefghi-jkl");
    EXPECT_NE(waiting.text()[22].find("Position hyphen then press <ENTER>"), std::string::npos);
}

TEST(CutAtBreak, TheLineEndsAtTheBreakKeepingMarkersAndDroppingSpaces)
{
    struct Case {
        std::string line;
        int break_pos;
        std::string kept;
        std::string rest;
    };
    const Case cases[] = {
        {"red apples  green", 10, "red apples", "green"},
        {"well-known", 4, "well-", "known"},
        {"a,b", 1, "a,", "b"},
        {"bold\\ ^more", 4, "bold\\^", "more"},
        {"abc\x02" "def", 3, "abc\x02", "def"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(cut_at_break(line, c.break_pos), c.rest) << c.line;
        EXPECT_EQ(line, c.kept) << c.line;
    }
}

}  // namespace
}  // namespace veldor
