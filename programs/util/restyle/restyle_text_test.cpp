/*
 * Checks the restyling of single entries and the reading and writing of the restyle file. Each
 * entry test fills cells of the global restyle_table, passes an entry to restyle_entry and
 * compares the returned text, with see_after_comma as a second result. Since table and flag
 * outlive a test, the fixture puts both back when it is destroyed, and the table of cases also
 * resets the table before each case. The file test works on tables of its own and damages one good
 * file in several ways.
 */
#include "restyle/restyle_table.h"
#include "restyle/restyle_text.h"

#include "console_fixture.h"
#include "indexdata/message_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

// The case and sort-letter tables are those of a program's start-up; the cross-reference
// texts are the index's defaults.
class RestyleTextTest : public testing::ConsoleTest {
protected:
    // Runs after a failed expectation too, so a table or flag left by one test cannot change the
    // result of the next.
    ~RestyleTextTest() override
    {
        reset_restyle_table();
        see_after_comma = false;
    }
};

// One setting of restyle_table: column picks a heading level, RESTYLE_XR or RESTYLE_PAGES, row the
// kind of mark or case change, and code what is done there.
struct Cell {
    int column;
    int row;
    int code;
};

// Cells not listed keep the value reset_restyle_table gives them, so a case shows the effect of
// its own cells alone.
struct RestyleCase {
    std::vector<Cell> cells;
    std::string entry;
    std::string want;
};

TEST_F(RestyleTextTest, EntriesRestyledByTheTable)
{
    // Cases come largely in pairs, one adding a mark and one taking it off. Text already marked
    // must come back unchanged, not marked twice. For page references the volume is the number
    // before the point: MARK_VOLUME turns 2.14 into \2\.14 but leaves a plain 12 alone, while
    // MARK_PAGE marks both the 12 and the 14.
    const RestyleCase cases[] = {
        // Marks around the whole heading, and taken off again.
        {{{1, ROW_BOLD, STYLE_HEADING}}, "cows, 12", "\\cows\\, 12"},
        {{{1, ROW_BOLD, UNSTYLE_HEADING}}, "\\cows\\, 12", "cows, 12"},
        {{{1, ROW_BOLD, STYLE_HEADING}}, "\\cows\\, 12", "\\cows\\, 12"},
        // Both numbers of a volume reference underlined.
        {{{RESTYLE_PAGES, ROW_UNDERLINED, MARK_BOTH}}, "cows, 2.14", "cows, ^2^.^14^"},
        {{{RESTYLE_PAGES, ROW_UNDERLINED, UNMARK_ALL}}, "cows, ^2^.^14^", "cows, 2.14"},
        {{{RESTYLE_PAGES, ROW_BOLD, MARK_PAGE}}, "cows, 12, 2.14", "cows, \\12\\, 2.\\14\\"},
        {{{RESTYLE_PAGES, ROW_BOLD, MARK_VOLUME}}, "cows, 12, 2.14", "cows, 12, \\2\\.14"},
        {{{RESTYLE_PAGES, ROW_UNDERLINED, UNMARK_PAGE}}, "cows, ^2^.^14^", "cows, ^2^.14"},
        {{{RESTYLE_PAGES, ROW_UNDERLINED, UNMARK_VOLUME}}, "cows, ^2^.^14^", "cows, 2.^14^"},
        // The first letter, the first word, the part up to a kept comma.
        {{{2, ROW_BOLD, STYLE_LETTER}}, "cows, calves, 3", "cows, \\c\\alves, 3"},
        {{{2, ROW_BOLD, UNSTYLE_LETTER}}, "cows, \\c\\alves, 3", "cows, calves, 3"},
        {{{1, ROW_UNDERLINED, STYLE_WORD}}, "black cows, 3", "^black^ cows, 3"},
        {{{1, ROW_UNDERLINED, UNSTYLE_WORD}}, "^black^ cows, 3", "black cows, 3"},
        {{{1, ROW_BOLD, STYLE_TO_COMMA}}, "cows{,} black, 3", "\\cows\\{,} black, 3"},
        {{{1, ROW_BOLD, UNSTYLE_TO_COMMA}}, "\\cows\\{,} black, 3", "cows{,} black, 3"},
        // Case changes skip the markup before the first letter.
        {{{1, ROW_CAPITALS, STYLE_LETTER}}, "~x~\\cows\\, 12", "~x~\\Cows\\, 12"},
        {{{1, ROW_CAPITALS, STYLE_WORD}}, "black cows, 3", "BLACK cows, 3"},
        {{{1, ROW_CAPITALS, STYLE_HEADING}, {2, ROW_LOWER_CASE, STYLE_HEADING}},
         "black cows, CALVES, 3", "BLACK COWS, calves, 3"},
        {{{1, ROW_CAPITALS, STYLE_TO_COMMA}}, "cows{,} black, 3", "COWS{,} black, 3"},
        // The accented letters of code page 850, the console's, that 437 lacks.
        {{{1, ROW_CAPITALS, STYLE_HEADING}, {2, ROW_LOWER_CASE, STYLE_HEADING}},
         "\xa0lvarez, \xe0" "BIDOS, 3", "\xb5LVAREZ, \xa2" "bidos, 3"},
        {{{1, ROW_CAPITALS, STYLE_LETTER}}, "\x9bster, 2", "\x9dster, 2"},
        // Cross-reference targets take the XR column; the headings before them their levels.
        {{{RESTYLE_XR, ROW_UNDERLINED, STYLE_HEADING}, {1, ROW_CAPITALS, STYLE_LETTER}},
         "cows, ^see also^ calves; heifers", "Cows, ^see also^ ^calves^; ^heifers^"},
        {{{RESTYLE_XR, ROW_CAPITALS, STYLE_LETTER}}, "cows ^see^ cattle", "cows ^see^ Cattle"},
        // Without the text before see also, the character before it goes for a comma.
        {{{1, ROW_CAPITALS, STYLE_HEADING}}, "cows. ^see also^ calves",
         "COWS, ^see also^ calves"},
    };
    for (const RestyleCase& c : cases) {
        // Without this, the cells of the previous case would still be in force.
        reset_restyle_table();
        for (const Cell& cell : c.cells)
            restyle_table[static_cast<std::size_t>(cell.column)][static_cast<std::size_t>(cell.row)] =
                cell.code;
        // All cases share this one expectation, so the entry is printed to tell which one failed.
        EXPECT_EQ(restyle_entry(c.entry), c.want) << c.entry;
    }
    // Several cases have "see also" after a comma, and that must not raise the flag; the next test
    // shows that "see" in the same place does.
    EXPECT_FALSE(see_after_comma);
}

TEST_F(RestyleTextTest, ASeeReferenceAfterACommaIsNoted)
{
    restyle_table[1][ROW_CAPITALS] = STYLE_HEADING;
    EXPECT_EQ(restyle_entry("pigs, ^see^ cows"), "PIGS, ^see^ cows");
    EXPECT_TRUE(see_after_comma);
}

TEST_F(RestyleTextTest, HeadingsBeyondTheNineteenthAreKept)
{
    // Every level the table has is set to capitals, so a heading that stays in lower case lies
    // outside the table.
    for (int level = 1; level <= RESTYLE_LEVELS; ++level)
        restyle_table[static_cast<std::size_t>(level)][ROW_CAPITALS] = STYLE_HEADING;
    std::string entry;
    std::string want;
    // Builds "h1, h2, " and so on up to "h21, ", two headings more than the nineteen levels. The
    // wanted text has H1 to H19 and then h20 and h21 as they were.
    for (int level = 1; level <= 21; ++level) {
        entry += "h" + std::to_string(level) + ", ";
        want += (level <= RESTYLE_LEVELS ? "H" : "h") + std::to_string(level) + ", ";
    }
    EXPECT_EQ(restyle_entry(entry + "5"), want + "5");
}

TEST_F(RestyleTextTest, TheRestyleFileRoundTripsAndRefusesBadFiles)
{
    RestyleTable table{};
    table[1][ROW_BOLD] = STYLE_HEADING;
    table[RESTYLE_PAGES][ROW_UNDERLINED] = MARK_BOTH;
    const std::string bytes = restyle_file_bytes(table, "bold headings");
    // Each of the two texts, the version and the description, has two bytes before it; 13 is the
    // length of "bold headings".
    ASSERT_EQ(bytes.size(), 2 + RESTYLE_VERSION.size() + 2 + 13 + RESTYLE_TABLE_BYTES);
    RestyleTable read{};
    std::string description;
    ASSERT_EQ(parse_restyle_file(bytes, read, description), 0);
    EXPECT_EQ(read, table);
    EXPECT_EQ(description, "bold headings");

    // A cell takes four bytes and cells are stored column by column, so a cell starts at (column *
    // RESTYLE_CELLS + row) * 4 from the start of the table, which ends the file.
    std::string pages_in_capitals = bytes;
    // Column 21, row 0 (the Pages column takes no case change).
    pages_in_capitals[bytes.size() - RESTYLE_TABLE_BYTES + (RESTYLE_PAGES * RESTYLE_CELLS) * 4] = 1;
    std::string unused_cell = bytes;
    unused_cell[bytes.size() - RESTYLE_TABLE_BYTES + (1 * RESTYLE_CELLS + 4) * 4] = 1;
    std::string long_text = bytes;
    // Changes a byte of the description's length, which then no longer agrees with the 13
    // characters that follow.
    long_text[2 + RESTYLE_VERSION.size()] = '\xff';
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), pages_in_capitals,
                                   unused_cell, long_text, std::string()}) {
        // A refused file must leave both outputs alone. The description starts as "kept", unlike
        // the one in the file, so a parser that wrote it before refusing would be noticed.
        RestyleTable kept = table;
        std::string kept_description = "kept";
        EXPECT_EQ(parse_restyle_file(bad, kept, kept_description), MSG_CANT_LOAD_FILE);
        EXPECT_EQ(kept, table);
        EXPECT_EQ(kept_description, "kept");
    }
}

}  // namespace
}  // namespace veldor
