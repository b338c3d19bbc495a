#include "layout/line_breaks.h"

#include "codes/coded_text.h"
#include "options/layout_options.h"
#include "output/progress_box.h"
#include "state/output_state.h"

#include "output_engine_fixture.h"
#include "screen_while_waiting.h"
#include "console/formatted_output.h"
#include "console/screen_redraw.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Beginning at RMPN, the numbers count from there; a line whose numbers would pass the
    // widest margin breaks between them.
    FRPN = 0;
    EXPECT_EQ(find_line_break(text, break_pos, 0), 18);
    RMPN = 36;
    EXPECT_EQ(find_line_break(text, break_pos, 0), -1);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(break_pos)), " 14");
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

// A file is made without anyone at the screen (the quick files from the editor's menu): a word
// longer than a fresh line is cut where the dialogue would first put the hyphen, without asking.
TEST_F(LineBreaksTest, AFileNeverAsksForTheHyphen)
{
    RIGHT_MARGIN = 20;
    output_state.to_wp_file = true;
    output_state.restore_attributes = 1;
    std::string text = "abcdefghijklmnopqrstuvwxyz";
    int break_pos = 0;
    EXPECT_EQ(find_wp_line_break(text, break_pos, 2), -1);
    EXPECT_EQ(break_pos, 17);
    EXPECT_EQ(text[17], PLACED_HYPHEN);
    EXPECT_EQ(screen.beeps(), 0);
    EXPECT_FALSE(screen_shows("Position hyphen then press <ENTER>"));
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

// The characters of the screen's rectangle from (left, top), `width` by `height`, a row each.
std::vector<std::u16string> screen_block(const MemoryDevice& dev, int left, int top, int width,
                                         int height)
{
    std::vector<std::u16string> rows;
    for (int row = top; row < top + height; ++row) {
        std::u16string text;
        for (int col = left; col < left + width; ++col)
            text.push_back(dev.cell_at(col, row).ch);
        rows.push_back(text);
    }
    return rows;
}

// Whether the screen shows `block` somewhere.
bool screen_shows_block(const MemoryDevice& dev, const std::vector<std::u16string>& block)
{
    const int width = static_cast<int>(block.front().size());
    const int height = static_cast<int>(block.size());
    for (int top = 0; top + height <= screen_rows; ++top)
        for (int left = 0; left + width <= screen_cols; ++left)
            if (screen_block(dev, left, top, width, height) == block)
                return true;
    return false;
}

// Over the output's progress box, through 132 x 43 -> 80 x 25 -> 132 x 43: at each size the
// words show on their row with the hyphen and what comes before it, the prompt under them; at
// 80 x 25 the box stands whole above them; after the hyphen is placed the screen is as it was.
TEST_F(LineBreaksTest, TheWordsAndTheHyphenStayInViewAtAnySize)
{
    screen.set_largest_window({132, 43});
    follow_terminal_size({132, 43});
    open_progress_box();
    progress_box_line(1, "Printing page number 1");
    const std::vector<std::string> before = screen.text();
    const std::vector<std::u16string> box = screen_block(screen, 36, 16, 60, 10);
    ASSERT_EQ(box.front().front(), u'\u250c');
    RIGHT_MARGIN = 121;
    std::string text;
    for (int i = 0; i < 130; ++i)
        text.push_back(static_cast<char>('A' + i % 26));
    // The words as they should show with the hyphen before the 120th letter: what fits in
    // front of it on a screen `cols` wide, then the letter after it.
    const auto with_hyphen = [word = text](int cols) {
        const std::size_t shown = std::min<std::size_t>(120, static_cast<std::size_t>(cols) - 3);
        return word.substr(120 - shown, shown) + "-" + word.substr(120, 1);
    };
    const auto terminal_to = [this](plat::con::Size size) {
        screen.set_largest_window(size);
        screen.resize(size.cols, size.rows);
    };
    struct Seen {
        std::vector<std::string> rows;
        bool box_whole = false;
    };
    std::vector<Seen> seen;
    screen.set_refill([&] {
        if (seen.size() >= 3)
            return;
        seen.push_back({screen.text(), screen_shows_block(screen, box)});
        if (seen.size() == 1)
            terminal_to({80, 25});
        else if (seen.size() == 2)
            terminal_to({132, 43});
        else
            screen.key(VK_RETURN);
    });
    output_state.restore_attributes = 1;
    int break_pos = 0;
    EXPECT_EQ(find_line_break(text, break_pos, 0), -1);
    EXPECT_EQ(break_pos, 120);
    ASSERT_EQ(seen.size(), 3u);
    const int widths[] = {132, 80, 132};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(widths[i]);
        ASSERT_GT(seen[i].rows.size(), 22u);
        EXPECT_NE(seen[i].rows[20].find(with_hyphen(widths[i])), std::string::npos)
            << seen[i].rows[20];
        EXPECT_NE(seen[i].rows[22].find("Position hyphen then press <ENTER>"), std::string::npos);
    }
    EXPECT_TRUE(seen[1].box_whole);
    EXPECT_EQ(screen.text(), before);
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
