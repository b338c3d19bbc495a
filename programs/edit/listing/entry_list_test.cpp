/*
 * Checks how entries are laid out as screen rows: shared headings left out, wrapping and cutting,
 * paging, and the rows kept above an entry being added. Tests add entries, list them, and compare
 * three views of the result: the text read back from the simulated device, the table of row and
 * entry pairs, and the values returned for the next page. Many tests shrink `screen_cols` or
 * `screen_rows` so that limits are reached with a handful of entries; the layout reads both at
 * each call, so they must be set before listing.
 */
#include "listing/entry_list.h"

#include "edit_session_fixture.h"

#include "console/scoped_value.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/listed_entries.h"
#include "indexdata/program_options.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class EntryListTest : public testing::EditSessionTest {
protected:
    // Entries are numbered from 1 in the order added, and the expectations rely on it.
    void add_all(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            add(text);
    }

    // Lists from `from`; the rows 4 on up to the bottom rule as the screen shows them.
    std::vector<std::string> list(std::int32_t from)
    {
        top = from;
        next = show_entry_list(top, entry_count, end_row, 0, '\xC4');
        std::vector<std::string> rows;
        // The last row read is `screen_rows - 3`, just above the bottom rule.
        for (int row = 4; row < screen_rows - 2; ++row)
            rows.push_back(dev.row_text(row));
        // Only empty rows at the end are dropped; a gap inside the list would stay and fail the
        // comparison.
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        return rows;
    }

    // Plain pairs can be compared with literal lists. The last one is the closing pair, {-1, 0}.
    std::vector<std::pair<int, int>> pairs() const
    {
        std::vector<std::pair<int, int>> out;
        for (const ListedEntry& pair : listed_entries)
            out.emplace_back(pair.position, pair.entry);
        return out;
    }

    // These keep what the latest `list` call gave back; `top` goes in as the requested start and
    // returns as the first entry really listed.
    std::int32_t top = 0;
    std::int32_t next = 0;
    int end_row = 0;
};

// Each neighbouring pair shares a different number of headings: two, then one, then none.
const std::vector<std::string> fruit = {"Apple, red, 3", "Apple, red, 5", "Apple, green, 7",
                                        "Banana, 9"};

TEST_F(EntryListTest, AnEmptyIndexSaysSoOnTheFirstRow)
{
    EXPECT_EQ(list(1), std::vector<std::string>{"Empty index"});
    // The count is 1 when no entry exists, and the listing returns it unchanged.
    EXPECT_EQ(next, 1);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(end_row, 4);
    EXPECT_EQ(dev.attr_at(0, 4), colour_information);
    EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{-1, 0}}));
    const std::string rule = dev.row_text(screen_rows - 2);
    // The expected rule is built at run time because its length depends on `screen_cols`.
    EXPECT_EQ(rule, "\u2193" + [] {
        std::string line;
        for (int col = 1; col < screen_cols - 1; ++col)
            line += "\u2500";
        return line;
    }() + "\u2193");
}

TEST_F(EntryListTest, SharedHeadingsAreLeftOutAndTheListEnds)
{
    add_all(fruit);
    // Entry 2 shares two headings, so its page starts in column 4 + 6 = 10. Entry 3 shares one and
    // starts in column 7.
    EXPECT_EQ(list(1), (std::vector<std::string>{"1   Apple, red, 3", "2         5",
                                                 "3      green, 7", "4   Banana, 9",
                                                 "End of index"}));
    EXPECT_EQ(next, entry_count);
    EXPECT_EQ(end_row, 8);
    EXPECT_TRUE(headings_continued);
    EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{4, 1}, {5, 2}, {6, 3}, {7, 4}, {-1, 0}}));
    // An indented entry below the first row keeps its normal number; only the first row gets the
    // mark and the error colour.
    EXPECT_EQ(dev.attr_at(0, 5), colour_information);
}

TEST_F(EntryListTest, TheFirstRowShowsCtdAndTheWholeEntry)
{
    add_all(fruit);
    // Entry 1 is off the screen but still counts as the entry above, so entry 2 is marked as
    // continued and shown whole.
    EXPECT_EQ(list(2), (std::vector<std::string>{"ctd Apple, red, 5", "3      green, 7",
                                                 "4   Banana, 9", "End of index"}));
    EXPECT_EQ(dev.attr_at(0, 4), colour_error);
    // Column 3 is the blank after "ctd": the whole number field takes the colour, not just the
    // letters.
    EXPECT_EQ(dev.attr_at(3, 4), colour_error);
    EXPECT_EQ(top, 2);
    // An entry that shares nothing with the one above has its number.
    EXPECT_EQ(list(4), (std::vector<std::string>{"4   Banana, 9", "End of index"}));
}

TEST_F(EntryListTest, EachStyleWrapsOrCutsAndElidesAsItSays)
{
    // At 40 columns and a number field of 4, the first row holds 36 characters of text, which ends
    // at "aro".
    const ScopedValue narrow{screen_cols, std::int16_t{40}};
    add_all({"Apple, a long heading that wraps around, 12", "Apple, a long heading that wraps "
                                                           "around, 14"});
    struct Case {
        std::int16_t style;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0, {"1   Apple, a long heading that wraps aro", "     und, 12",
             "2   Apple, a long heading that wraps aro", "     und, 14", "End of index"}},
        {1, {"1   Apple, a long heading that wraps aro", "2         14", "End of index"}},
        {2, {"1   Apple, a long heading that wraps aro", "     und, 12", "2         14",
             "End of index"}},
    };
    for (const Case& c : cases) {
        // Style 0 wraps and repeats the headings, style 1 elides them and cuts to one row, style 2
        // elides them and wraps.
        FORMATTED_LIST = c.style;
        // The styles take different numbers of rows, so a longer earlier list could otherwise show
        // through.
        clear_screen();
        std::vector<std::string> rows;
        top = 1;
        show_entry_list(top, entry_count, end_row, 0, '\xC4');
        for (int row = 4; row < 4 + static_cast<int>(c.rows.size()); ++row)
            rows.push_back(dev.row_text(row).substr(0, 40));
        // For a row of blanks `find_last_not_of` gives `npos`, and adding 1 wraps it to 0, which
        // empties the string.
        for (std::string& row : rows)
            row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(rows, c.rows) << c.style;
    }
}

TEST_F(EntryListTest, AnEntryThatDoesNotFitIsTheNextAndItsRowsAreCleared)
{
    const ScopedValue narrow{screen_cols, std::int16_t{40}};
    const ScopedValue short_screen{screen_rows, std::int16_t{10}};  // list rows 4 to 7
    add_all({"Apple, 1", "Banana, 2", "Cherry, 3",
             "Damson, a long heading that takes two rows, 4", "Elder, 5"});
    // These marks stand for an earlier screen. Entry 4 needs rows 7 and 8 but row 8 is the rule,
    // so row 7 must come back blank.
    for (int row = 4; row < 8; ++row)
        put_cell(10, row, 'x', colour_information);
    EXPECT_EQ(list(1), (std::vector<std::string>{"1   Apple, 1", "2   Banana, 2", "3   Cherry, 3"}));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(end_row, 7);
    EXPECT_EQ(pairs().back(), (std::pair<int, int>{-1, 0}));
    // Three listed entries and the closing pair; entry 4, which did not fit, has no pair.
    EXPECT_EQ(pairs().size(), 4u);
    // Paging down starts with the last entry that fitted.
    EXPECT_EQ(list(next - 1),
              (std::vector<std::string>{"3   Cherry, 3", "4   Damson, a long heading that takes tw",
                                        "     o rows, 4", "5   Elder, 5"}));
    // The entries fill rows 4 to 7 exactly, so the index has ended, yet no row is left to say "End
    // of index".
    EXPECT_EQ(next, 6);
}

TEST_F(EntryListTest, DimmedEntriesLeaveTheHighlightedOneBright)
{
    add_all(fruit);
    dark_background = 1;
    top = 1;
    show_entry_list(top, entry_count, end_row, 2, '\xC4');
    // Bit 0x08 is the intensity bit of a console attribute, which tells bright text from dimmed
    // text.
    EXPECT_EQ(dev.attr_at(4, 4) & 0x08, 0);          // entry 1 dimmed
    // Column 10 is where the text of entry 2 begins after its two shared headings, 4 + 6.
    EXPECT_EQ(dev.attr_at(10, 5) & 0x08, 0x08);      // entry 2 as highlighted
}

TEST_F(EntryListTest, NumberWidthGrowsWithTheDigits)
{
    const std::pair<std::int32_t, int> cases[] = {{1, 4}, {999, 4}, {1000, 5}, {12345, 6}};
    for (const auto& [entry, width] : cases)
        EXPECT_EQ(entry_number_width(entry), width) << entry;
}

TEST_F(EntryListTest, EntryRowsFollowTheTextLengthAndStyle)
{
    const ScopedValue narrow{screen_cols, std::int16_t{30}};
    add_all({"A, 1", std::string(22, 'a') + ", 5", std::string(23, 'b') + ", 5",
             std::string(59, 'c') + ", 5"});
    struct Case {
        std::int32_t entry;
        std::int16_t style;
        int rows;
    };
    // Widths: 4 + 4, 4 + 25, 4 + 26 (fills the row: 2), 4 + 62 = (66 - 30) / 25 + 2.
    const Case cases[] = {{1, 2, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 3}, {4, 0, 3}, {4, 1, 1}};
    for (const Case& c : cases) {
        FORMATTED_LIST = c.style;
        EXPECT_EQ(entry_screen_rows(c.entry), c.rows) << c.entry << " style " << c.style;
    }
}

TEST_F(EntryListTest, AScreenBeforeAnEntryEndsWithIt)
{
    const ScopedValue narrow{screen_cols, std::int16_t{30}};
    add_all({"A, 1", "B, 2", "C, 3", "D, 4", "E, 5", std::string(59, 'f') + ", 6"});
    struct Case {
        std::int16_t rows;
        std::int32_t entry;
        std::int32_t lowest;
        std::int32_t first;
    };
    // Rows from 4 up to `screen_rows` minus 2 are usable. Entry 6 takes three of them: on 10 rows
    // it leaves one for entry 5, on 9 it leaves none.
    const Case cases[] = {
        {10, 5, 1, 2},  // four rows: 2 to 5
        {10, 5, 4, 4},  // not below the lowest
        {10, 1, 1, 1},
        {10, 6, 1, 5},  // three rows for 6, one for 5
        {9, 6, 1, 6},   // 6 alone fills the screen
        {8, 6, 1, 6},   // 6 does not fit at all: it still starts its screen
    };
    for (const Case& c : cases) {
        const ScopedValue height{screen_rows, c.rows};
        EXPECT_EQ(screen_start_before(c.entry, 2, c.lowest), c.first)
            << c.entry << " on " << c.rows << " rows from " << c.lowest;
    }
}

// Without group listing every entry is its own group member; with it the step back goes to the
// nearest member, or to entry 1 when none is before.
TEST_F(EntryListTest, TheStepBackGoesToTheNearestGroupMember)
{
    add_all(fruit);
    EXPECT_EQ(previous_group_entry(3), 3);
    // The pattern is in capitals while the entry says "green", so the match depends on the folding
    // done by the group test.
    const ScopedValue pattern{SELECT_PATTERN, std::string("GREEN")};
    group_listing_on = true;
    EXPECT_EQ(previous_group_entry(4), 3);
    EXPECT_EQ(previous_group_entry(3), 3);
    // Neither entry 2 nor entry 1 is a member, so this 1 is the fallback and not a match.
    EXPECT_EQ(previous_group_entry(2), 1);
    // The flag was set by plain assignment, so it is put back by hand.
    group_listing_on = false;
}

TEST_F(EntryListTest, TheEntriesBeforeTheNewOneFillTheScreenAboveIt)
{
    const ScopedValue short_screen{screen_rows, std::int16_t{10}};
    add_all({"Apple, 1", "Banana, 2", "Cherry, 3", "Damson, 4", "Elder, 5"});
    std::int32_t first = 1;
    // The limit is row 10 - 3 = 7. Entries 5, 4 and 3 fill rows 4 to 6, and one more would pass
    // it, so 1 and 2 scroll off.
    EXPECT_EQ(show_entries_before(6, first, 3), 7);  // rows 4 to 6 hold 3 entries
    EXPECT_EQ(first, 3);
    EXPECT_EQ(dev.row_text(4).substr(0, 13), "3   Cherry, 3");
    EXPECT_EQ(dev.row_text(6).substr(0, 12), "5   Elder, 5");
    // The pair {7, 6} belongs to the entry being added, which has a row but is not drawn by this
    // call.
    EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{4, 3}, {5, 4}, {6, 5}, {7, 6}, {-1, 0}}));
    // Nothing before the first listed entry: nothing drawn.
    EXPECT_EQ(show_entries_before(3, first, 3), 4);
}

TEST_F(EntryListTest, TheStatusLineAndRulesFrameTheInspectScreen)
{
    show_inspect_status();
    EXPECT_EQ(dev.row_text(2).substr(0, 80),
              "Press <PgUp> or <PgDn>, <CTRL>U Menu, F4 Add Entries, Enter ?? or ??? for help");
    EXPECT_EQ(dev.attr_at(0, 2), colour_information);
    // Column 6 is the "<" that follows "Press ", the first cell in the emphasis colour.
    EXPECT_EQ(dev.attr_at(6, 2), colour_emphasis);  // <PgUp>
    EXPECT_EQ(cells(0, 3, 2), "\u2191\u2500");
    // The upper rule ends in up arrows and the lower in down arrows, each in the outermost column.
    EXPECT_EQ(cells(screen_cols - 1, 3, 1), "\u2191");
    EXPECT_EQ(cells(0, screen_rows - 2, 1), "\u2193");
}

}  // namespace
}  // namespace veldor
