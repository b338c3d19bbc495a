/*
 * Drives the two help functions with scripted keys and compares what the screen showed while they
 * waited for the next one. Most checks go through page_after, which plays the keys, lets the help
 * wait, and ends it with Escape; the colour test keeps its own capture, because it needs cell
 * attributes and the screen after leaving. Rows are counted from the top of the screen, so a
 * page's first line is row 4, and the captured rows carry no trailing blanks.
 */
#include "listing/entry_list.h"

#include "edit_session_fixture.h"

#include "console/keyboard_macros.h"
#include "indexdata/colours.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

class ListHelpScreensTest : public testing::EditSessionTest {
protected:
    // The page shown after `keys`, while the help waits for the next key.
    std::vector<std::string> page_after(const std::function<void()>& help,
                                        const std::vector<std::uint16_t>& keys)
    {
        const testing::ScreenWhileWaiting waiting(dev);
        for (const std::uint16_t key : keys)
            dev.key(key);
        // The pause comes after the page keys, so the capture sees the page they lead to. Escape
        // then ends the help from whichever page is up.
        dev.idle(2000).key(VK_ESCAPE);
        EXPECT_EQ(run(help), std::nullopt);
        return waiting.text();
    }
};

TEST_F(ListHelpScreensTest, InspectHelpPagesTurnWithPgUpAndPgDn)
{
    // Slot 0 is F1 of the first group. Slot 47 is F12 of the last: the second macro page starts at
    // 24, its right group 12 further on, and F12 adds 11.
    macro_table[0] = {'a', 'b', 13, 0};
    macro_table[47] = {'z', 0};
    struct Case {
        std::vector<std::uint16_t> keys;
        const char* first_line;
    };
    // Both macro pages open with the same heading, so the fifth case cannot tell them apart; the
    // sixth shows that three turns reach page 3, as two back from there give page 1.
    const Case cases[] = {
        {{}, "Scrolling:"},
        {{VK_PRIOR}, "Scrolling:"},  // the first page stays
        {{VK_NEXT}, "Group listing:"},
        {{VK_RETURN, VK_NEXT}, "Keyboard macros:"},
        {{VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT}, "Keyboard macros:"},  // the last stays
        {{VK_NEXT, VK_NEXT, VK_NEXT, VK_PRIOR, VK_PRIOR}, "Group listing:"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> rows = page_after(inspect_help, c.keys);
        ASSERT_GT(rows.size(), 22u);
        EXPECT_EQ(rows[4], c.first_line) << c.keys.size();
    }

    const std::vector<std::string> first = page_after(inspect_help, {});
    EXPECT_EQ(first[5], "    Screen down  - <ENTER> or PgDn");
    EXPECT_EQ(first[15], "                 - type + or - alone to find next occurence");
    EXPECT_EQ(first[20], "Editing:    Either type the number of the entry you want to edit");
    EXPECT_EQ(first[static_cast<std::size_t>(screen_rows - 1)],
              "Press <PgUp/PgDn> for more help or <F1> to continue indexing ==>");
    const std::vector<std::string> second = page_after(inspect_help, {VK_NEXT});
    EXPECT_EQ(second[12], "    All the input funtions (duplicate, yank, flip rotate, invert) etc work");
    const std::vector<std::string> alt_and_shift = page_after(inspect_help, {VK_NEXT, VK_NEXT});
    EXPECT_EQ(alt_and_shift[10].substr(0, 5), "<ALT>");
    // The label takes four cells, then come the two letters and the code of key 13: ten characters
    // in all.
    EXPECT_EQ(alt_and_shift[11].substr(0, 10), "F1  ab<13>");
    EXPECT_EQ(alt_and_shift[11].substr(40, 3), "F1");
    const std::vector<std::string> ctrl_shift =
        page_after(inspect_help, {VK_NEXT, VK_NEXT, VK_NEXT});
    // Row 22 is the title row, 10, plus 12.
    EXPECT_EQ(ctrl_shift[22].substr(40), "F12 z");
}

TEST_F(ListHelpScreensTest, HeadingsAndKeyNamesStandOut)
{
    const testing::ScreenWhileWaiting waiting(dev);
    dev.idle(2000).key(VK_ESCAPE);
    run(inspect_help);
    EXPECT_EQ(waiting.attr_at(0, 4), colour_emphasis);        // Scrolling:
    EXPECT_EQ(waiting.attr_at(4, 5), colour_information);     // Screen down
    // The switch characters take no cell: four blanks, "Screen down", two blanks, a dash and a
    // blank fill columns 0 to 18.
    EXPECT_EQ(waiting.attr_at(19, 5), colour_emphasis);       // <ENTER>
    EXPECT_EQ(waiting.attr_at(0, screen_rows - 1), colour_question);
    // Leaving puts the bottom rule back.
    EXPECT_EQ(cells(0, screen_rows - 2, 2), "\u2193\u2500");
}

TEST_F(ListHelpScreensTest, AddScreenHelpHasTwoPages)
{
    struct Case {
        std::vector<std::uint16_t> keys;
        const char* first_line;
    };
    const Case cases[] = {
        {{}, "VELDOR ADD SCREEN HELP MENU"},
        {{VK_NEXT}, "Special characters and accents:"},
        {{VK_NEXT, VK_NEXT}, "Special characters and accents:"},
        {{VK_NEXT, VK_PRIOR}, "VELDOR ADD SCREEN HELP MENU"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> rows = page_after(add_screen_help, c.keys);
        ASSERT_GT(rows.size(), 4u);
        EXPECT_EQ(rows[4], c.first_line) << c.keys.size();
    }
    const std::vector<std::string> accents = page_after(add_screen_help, {VK_NEXT});
    // The fourth line of the accents page, on row 4 + 3, read back as UTF-8.
    EXPECT_NE(accents[7].find("A ä"), std::string::npos);
}

}  // namespace
}  // namespace veldor
