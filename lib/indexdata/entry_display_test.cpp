/*
 * Checks the cells, attributes and return value that show_entry_text leaves, and tests
 * find_hypertext_link on its own. The display tests share a fixture that fixes the four colours
 * and a dark background; each sets the cursor's row, draws through show() and looks at the result.
 * Markup takes no cell, so the expected columns count visible characters only.
 */
#include "indexdata/entry_display.h"

#include "console_fixture.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class EntryDisplayTest : public testing::ConsoleTest {
protected:
    EntryDisplayTest()
    {
        dark_background = 1;  // colours as given when not asked to be bright
    }

    int show(std::string_view text, int start_column = 4)
    {
        return show_entry_text(text, false, heading, tilde, brace, backslash, start_column);
    }

    // None of these has bit 0x08 set, so with the bright flag off they reach the cells unchanged.
    static constexpr std::uint16_t heading = 0x70;
    static constexpr std::uint16_t tilde = 0x71;
    static constexpr std::uint16_t brace = 0x72;
    static constexpr std::uint16_t backslash = 0x74;
};

TEST_F(EntryDisplayTest, PartsTakeTheirColours)
{
    set_cursor(0, 3);
    EXPECT_EQ(show("^Smith^, John, 12"), 4);
    EXPECT_EQ(cells(4, 3, 15), "Smith, John, 12");
    // The caret colour loses its intensity bit when drawn, so the expected value does too; the
    // comma and page separator colours are used as they are defined.
    const auto caret = static_cast<std::uint16_t>(colour_entry_caret & ~8);
    const auto comma = colour_heading_comma;
    const auto pages = colour_page_separator;
    struct Expect {
        int col;
        std::uint16_t attr;
    };
    // Smith fills columns 4 to 8, the comma and its space 9 and 10, John 11 to 14, and the comma
    // before the pages 15. The space at 16 is already back in the heading colour.
    const Expect expects[] = {{4, caret}, {8, caret}, {9, comma}, {10, comma}, {11, heading},
                              {15, pages}, {16, heading}, {17, heading}};
    for (const auto& e : expects)
        EXPECT_EQ(dev.attr_at(e.col, 3), e.attr) << e.col;
}

TEST_F(EntryDisplayTest, MarkupIsHiddenAndColoured)
{
    set_cursor(0, 2);
    show("a\\b\\c~d~{e}f\xff" "g");
    EXPECT_EQ(cells(4, 2, 8), "abcdef\xc2\xa0g");
    struct Expect {
        int col;
        std::uint16_t attr;
    };
    // Column 10 is the no-break space that byte 0xff becomes: it takes the brace colour, and the g
    // after it the heading colour.
    const Expect expects[] = {{4, heading}, {5, backslash}, {6, heading}, {7, tilde},
                              {8, brace},   {9, heading},   {10, brace},  {11, heading}};
    for (const auto& e : expects)
        EXPECT_EQ(dev.attr_at(e.col, 2), e.attr) << e.col;
}

TEST_F(EntryDisplayTest, CodesOfMarkupCharactersAreShownAsCharacters)
{
    set_cursor(0, 2);
    show("x{[^^]}y");
    EXPECT_EQ(cells(4, 2, 3), "x^y");
    EXPECT_EQ(dev.attr_at(6, 2), heading);  // the caret did not switch colours
}

TEST_F(EntryDisplayTest, BrightFollowsTheScheme)
{
    dark_background = 0;
    set_cursor(0, 2);
    show("ab");
    // show() passes false, which this scheme turns round, so 0x70 is expected as 0x78.
    EXPECT_EQ(dev.attr_at(4, 2), heading | 8);
}

TEST_F(EntryDisplayTest, HypertextLinksShowAsHref)
{
    HTML_INDEX = 1;
    set_cursor(0, 2);
    show("Topic <a href=\"p.htm\">12</a>");
    EXPECT_EQ(dev.row_text(2), "    Topic [href]");
}

TEST(HypertextLinkTest, FindsTheLinkPattern)
{
    struct Case {
        std::string text;
        std::size_t start, end;
    };
    // A link may start at 0, so it is the end of 0 that marks a text without one. "<a title=t
    // href=u>" fails because href has to follow "<a" with nothing but spaces between.
    const Case cases[] = {
        {"see <a href=\"x\">1</a>", 4, 21},
        {"<a  href  =\"x\">1</a> and <a href=\"y\">2</a>", 0, 42},  // to the last </a>
        {"<abbr>x</abbr> see <a href=u>y</a>", 19, 34},
        {"<a title=t href=u>y</a>", 0, 0},
        {"<a href=</a>", 0, 12},
        {"<a href=x", 0, 0},
        {"no link", 0, 0},
    };
    for (const auto& c : cases) {
        const TextSpan span = find_hypertext_link(c.text);
        EXPECT_EQ(span.start, c.start) << c.text;
        EXPECT_EQ(span.end, c.end) << c.text;
    }
}

TEST_F(EntryDisplayTest, LongTextsWrapAndWipeNearTheBottom)
{
    set_cursor(0, 5);
    const std::string text(200, 'w');
    // Row 5 takes 70 characters from column 10, row 6 takes 69 from column 11, and the remaining
    // 61 end in row 7, so the row after is 8.
    EXPECT_EQ(show(text, 10), 8);
    EXPECT_EQ(cells(10, 5, 70), std::string(70, 'w'));
    EXPECT_EQ(cells(11, 6, 69), std::string(69, 'w'));
    EXPECT_EQ(cells(0, 6, 11), std::string(11, ' '));

    set_cursor(0, 20);
    // Rows 20 to 22 hold 70 + 69 + 69 = 208 characters, so 300 would need row 23, and all that was
    // drawn is wiped.
    EXPECT_EQ(show(std::string(300, 'w'), 10), -20);
    for (int row = 20; row <= 22; ++row)
        EXPECT_EQ(dev.row_text(row), "") << row;

    // With this option the text is cut at the end of row 12 instead of wrapping.
    FORMATTED_LIST = 1;
    set_cursor(0, 12);
    EXPECT_EQ(show(text, 10), 13);
    EXPECT_EQ(dev.row_text(13), "");
}

}  // namespace
}  // namespace veldor
