/*
 * Checks the option menu helpers by writing to the fixture's console device and reading back
 * cells, rows and colours. Keys are queued before a call that reads them, since that call returns
 * only once it has its answer. The cursor and the option colour carry over from one helper to the
 * next, so a line is written first and its value after it.
 */
#include "console/option_menu.h"

#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;
using namespace std::string_literals;
using namespace std::string_view_literals;

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class OptionMenuTest : public testing::KeysTest {};

TEST_F(OptionMenuTest, LinesStandInTwoColumnsWithTheirLetters)
{
    struct Case {
        int line;
        int col, row;
        std::string letter;
    };
    for (const Case& c : {Case{0, 0, 2, "A"}, Case{17, 0, 19, "R"}, Case{18, 40, 2, "S"},
                          Case{20, 40, 4, "U"}, Case{35, 40, 19, "0"}}) {
        EXPECT_EQ(option_line(c.line, "Sort order"), c.line + 1);
        EXPECT_EQ(cells(c.col, c.row, 14), c.letter + " - Sort order") << c.line;
        // The letter has the intensity bit 0x08 set, and the dash two cells on has it clear.
        EXPECT_EQ(dev.attr_at(c.col, c.row), colour_two_column_menu | 0x08) << c.line;
        EXPECT_EQ(dev.attr_at(c.col + 2, c.row), colour_two_column_menu & ~0x08) << c.line;
    }
    // The value written next follows in the option colour.
    option_line(1, "Name ");
    show_yes_no(1);
    EXPECT_EQ(cells(0, 3, 12), "B - Name Yes");
    // "B - Name " fills columns 0 to 8, so column 9 is the first cell of the value.
    EXPECT_EQ(dev.attr_at(9, 3), colour_option_setting);
}

// The value an option item of the tests shows.
std::string item_value;
// option_item takes a plain function pointer with no argument, so the value has to reach this
// function through a global. Here %n takes a colour.
void show_item_value() { cprintf("%n%s", colour_option_setting, item_value.c_str()); }

// A line and its value stay inside the line's column, a blank apart; a text gives up its end to
// a short value, a long value is cut at the column's end.
TEST_F(OptionMenuTest, ItemsStayInsideTheirColumns)
{
    struct Case {
        const char* what;
        int line;
        int lines;
        std::string text;
        std::string value;
        std::string row;
    };
    const std::string path = "/home/indexer/books/a_long_folder/book.LST";
    const Case cases[] = {
        {"fits", 0, 36, "Name ", "Yes", "A - Name Yes"},
        {"a text without its blank", 8, 36, "Error messages", "XXXX 79",
         "I - Error messages XXXX 79"},
        {"a text giving up its end", 5, 25, "Allow for text in curly brackets? ", "Yes",
         "F - Allow for text in curly bracket Yes"},
        {"a text with no line beside it", 13, 25, "\"See also\" references at end of list? ",
         "Yes", "N - \"See also\" references at end of list? Yes"},
        {"a value bringing its own blank", 19, 36, "Block delete options ", " No block delete",
         std::string(40, ' ') + "T - Block delete options No block delete"},
        {"a long value", 2, 36, "Name of list file ", path,
         "C - Name of list file /home/indexer/boo"},
        {"a long value of a one-column menu", 2, 10, "Name of list file ", path,
         "C - Name of list file " + path},
        {"a text too long for its column", 4, 36, "Text between x-refs & run-on subheadings",
         "", "E - Text between x-refs & run-on subhea"},
    };
    for (const Case& c : cases) {
        clear_screen();
        item_value = c.value;
        // An empty value is passed as a null callback, the form for a line without a value.
        EXPECT_EQ(option_item(c.line, c.lines, c.text, c.value.empty() ? nullptr : show_item_value),
                  c.line + 1);
        const int row = option_line_row(c.line);
        EXPECT_EQ(dev.row_text(row), c.row) << c.what;
        // The row below must stay empty, which shows that a long value is cut and not wrapped.
        EXPECT_EQ(dev.row_text(row + 1), "") << c.what;
    }
}

TEST_F(OptionMenuTest, ValuesAfterALine)
{
    set_cursor(0, 5);
    show_option_key('[');
    show_option_key('K');
    show_yes_no(0);
    // The sv suffix keeps the NULs inside the list; a plain C string would end at the first one.
    show_nth_string("Off\0\rOn\0\0"sv, 1);
    EXPECT_EQ(dev.row_text(5), "?KNo On");
    EXPECT_EQ(dev.attr_at(0, 5), colour_option_setting);
}

TEST_F(OptionMenuTest, NthString)
{
    struct Case {
        std::string_view list;
        int n;
        std::string text;
    };
    const std::string long_text(150, 'x');
    const std::string long_list = "a\0"s + long_text + "\0"s;
    // A last text without its NUL still counts, while an index of -1 or one past the end gives an
    // empty text.
    for (const Case& c : {Case{"No\0\rYes\0"sv, 1, "Yes"}, Case{"\rNo\0Yes\0"sv, 0, "No"},
                          Case{"No\0Yes\0"sv, 2, ""}, Case{"No\0Yes"sv, 1, "Yes"},
                          Case{"No\0Yes\0"sv, -1, ""}, Case{long_list, 1, std::string(99, 'x')}}) {
        // The old content shows that an empty result overwrites the output and does not leave it
        // alone.
        std::string out = "old";
        EXPECT_EQ(nth_string(c.list, c.n, out), c.text) << c.n;
    }
}

TEST_F(OptionMenuTest, InverseTextStopsBeforeTheLastColumn)
{
    // Columns 75 to 78 take four letters and column 79 stays blank, so e to h are dropped.
    set_cursor(75, 6);
    write_inverse_text("abcdefgh");
    EXPECT_EQ(dev.row_text(6), std::string(75, ' ') + "abcd");
    EXPECT_EQ(dev.attr_at(75, 6), inverse_colour(colour_option_setting));
    set_cursor(76, 7);
    put_wide_text_inverse(u"αβγδ");
    EXPECT_EQ(dev.row_text(7), std::string(76, ' ') + "αβγ");
}

TEST_F(OptionMenuTest, AskLetter)
{
    dev.key(VK_RETURN);
    EXPECT_EQ(ask_letter('C', "drive", "used", 'F'), 'C');
    EXPECT_TRUE(screen_shows("The drive letter to be used is currently C"));
    EXPECT_TRUE(screen_shows("or press <return> to leave unchanged ==>"));
    // One call reads all three keys: it passes over the first two and returns the third in upper
    // case.
    dev.type("z1e");  // past the last letter, not a letter, then e
    EXPECT_EQ(ask_letter('C', "drive", "used", 'F'), 'E');
}

}  // namespace
}  // namespace veldor
