#include "layout/heading_layout.h"

#include "heading_layout_fixture.h"
#include "layout/page_assembly.h"
#include "screen_while_waiting.h"

#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::HeadingLayoutTest;
using testing::Rows;

class PageLayoutTest : public HeadingLayoutTest {
protected:
    // A word-processor file without the unicode table's codes.
    plat::fs::Stream* use_plain_wp_file()
    {
        output_state.printer.reset();
        plat::fs::Stream* out = use_wp_file();
        AUTOMATIC_UNICODE = 0;
        return out;
    }

    // A fresh word-processor file of lines ended by line feeds, an empty table and the layout
    // options at their start values, for the next case of a table.
    plat::fs::Stream* new_wp_file()
    {
        plat::fs::Stream* out = use_plain_wp_file();
        output_state.page_sort_count = 0;
        output_state.page_open = false;
        output_state.previous_slot = {};
        output_state.line_buffer.clear();
        output_state.lines_printed = 0;
        begin_line_output();
        reset_heading_layout();
        reset_page_assembly();
        reset_layout_options();
        wp_type = 4;
        WPLNFD = "\n";
        return out;
    }

    // Lays out pages into the file until the table is empty; the page numbers after each.
    static std::vector<std::int32_t> lay_out_pages(plat::fs::Stream* out, std::string heading = {})
    {
        std::vector<std::int32_t> pages;
        std::int32_t n = output_state.page_sort_count;
        while (n > 0 && pages.size() < 10) {
            n = layout_heading_block(n, heading);
            pages.push_back(output_state.current_page);
        }
        flush_pending_text({}, out);
        return pages;
    }
};

TEST_F(PageLayoutTest, WithPaperPauseThePrinterWaitsForANewSheet)
{
    using namespace plat::con;
    const std::string prompt = "Insert new sheet of paper, then press any key ==>";
    struct Case {
        const char* name;
        std::int16_t paper_pause;
        std::vector<std::uint16_t> keys;
        std::int32_t result;
        bool asked;
    };
    const Case cases[] = {
        {"any key", 1, {'X'}, 0, true},
        {"escape then resume", 1, {VK_ESCAPE, 'X', 'R'}, 0, true},
        {"escape then abandon", 1, {VK_ESCAPE, 'X', 'A'}, -1, true},
        {"F1 then abandon", 1, {VK_F1, 'X', 'A'}, -1, true},
        {"no pause", 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_paper();
        clear_screen();
        PAGE_LENGTH = 5;
        PAPER_PAUSE = c.paper_pause;
        testing::ScreenWhileWaiting seen(screen);
        // The keys arrive once the page is laid out, so the check between entries finds none.
        screen.idle(2000);
        for (const std::uint16_t vk : c.keys)
            screen.key(vk);
        EXPECT_EQ(lay_out({"apples, 12", "pears, 3"}), c.result);
        EXPECT_EQ(seen.shows(prompt), c.asked);
        // The prompt goes again once the key has been read.
        EXPECT_FALSE(screen_shows(prompt));
        EXPECT_EQ(screen_shows("Printing interrupted"), c.result == -1);
        output_state.printer.reset();
        EXPECT_EQ(rows(2), (Rows{"apples  12", "pears  3"}));
    }
}

TEST_F(PageLayoutTest, AContinuousWordProcessorFileCutsAnOpenRunOnLineAtThePageEnd)
{
    plat::fs::Stream* out = use_plain_wp_file();
    WS_PAGE = 3;
    wp_type = 4;
    RUNON = 1;
    PAGE_LENGTH = 4;
    TOP_MARGIN = 1;
    RIGHT_MARGIN = 20;
    add_entries({"\nA", "apples, red, 12", "apples, green, 15", "apples, yellow, 17",
                 "apples, blue, 18", "apples, white, 19", "apples, black, 21"});
    EXPECT_EQ(lay_out_pages(out), (std::vector<std::int32_t>{2, 3, 4}));
    // The cut is over once the entry that goes on with the line is placed.
    EXPECT_EQ(wp_page_cut, 0);
    // No top margins and no page ends; the letter header keeps its line feed. The second page
    // ends behind "17; ", whose separator stays whole.
    EXPECT_EQ(wp_file(), "\r\nA\r\n"
                         "apples\r\n"
                         "   red  12; green \r\n"
                         "   15; yellow  17; \r\n"
                         "   blue  18; white \r\n"
                         "   19; black  21\r\n");
}

// A group heading whose subheading does not fit on the page goes with it to the next page,
// which in a file without page ends goes on at once: left behind, it was set out twice.
TEST_F(PageLayoutTest, AContinuousWordProcessorFileSetsOutAGroupHeadingOnce)
{
    plat::fs::Stream* out = use_plain_wp_file();
    WS_PAGE = 3;
    wp_type = 4;
    PAGE_LENGTH = 5;
    RIGHT_MARGIN = 20;
    add_entries({"a, 1", "b, 2", "c, dd ee ff gg hh ii jj kk ll mm, 3", "c, q, 4"});
    lay_out_pages(out);
    EXPECT_EQ(wp_file(), "a  1\r\n"
                         "b  2\r\n"
                         "c\r\n"
                         "   dd ee ff gg hh\r\n"
                         "    ii jj kk ll mm \r\n"
                         "    3\r\n"
                         "   q  4\r\n");
}

// A page that ends inside the records of one heading, the record that joins the line coming
// last in its table: a file without page ends goes on with the line, the record's page
// references behind the line's, its heading not set out there again (measured with no record
// after it, it was taken as sharing nothing and set out as the group heading of the next).
// Records that join no line each print their heading.
TEST_F(PageLayoutTest, AContinuousWordProcessorFileGoesOnWithAJoinedLineOverAPageEnd)
{
    struct Case {
        std::int16_t merge_page_numbers;
        std::string written;
    };
    const Case cases[] = {
        {1, "a  1\nb  2\npears  3, 4, 5, 6\n   red  7\n"},
        {0, "a  1\nb  2\npears  3\npears  4\npears  5\npears  6\n   red  7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merge_page_numbers);
        plat::fs::Stream* out = new_wp_file();
        WS_PAGE = 3;
        PAGE_LENGTH = 4;
        MERGE_PAGE_NUMBERS = c.merge_page_numbers;
        // The output reads the entries a table at a time and measures each table as it comes.
        add_entries({"a, 1", "b, 2", "pears, 3", "pears, 4"});
        std::string heading;
        std::int32_t n = layout_heading_block(output_state.page_sort_count, heading);
        ASSERT_EQ(n, 1);
        add_entries({"pears, 5", "pears, 6", "pears, red, 7"});
        lay_out_pages(out);
        EXPECT_EQ(wp_file(), c.written);
    }
}

// Run-on lines: a separator only where the next entry follows on the line, and indentation
// only at a line's start.
TEST_F(PageLayoutTest, RunOnLinesBreakAndIndentWhereTheirEntriesDo)
{
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<std::string> entries;
        const char* expected;
    };
    const Case cases[] = {
        {"the next sibling has subheadings of its own", [] {},
         {"food, apple, 1", "food, baking, 2", "food, cider, 3", "food, cider, dry, 4",
          "food, cider, sweet, 5"},
         "food: \n   apple  1; baking  2\n   cider  3\n      dry  4; sweet  5\n"},
        {"level-1 group headings after the first run in", [] { FIRST_SUB_RUN = 1; },
         {"apples, red, big, 1", "apples, red, small, 2", "apples, tart, big, 3",
          "apples, tart, sour, 4"},
         "apples: red: big  1; small  2\n   tart: big  3; sour  4\n"},
        {"a group heading behind a heading run on", [] { HEAD_RUN_ON = 1; },
         {"zi, 54", "zi, havata, 14", "zi, havata, peke, mo, 2", "zi, havata, peke, mo, ri, 3"},
         "zi  54; havata  14; peke: \n         mo  2\n            ri  3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::fs::Stream* out = new_wp_file();
        RUNON = 1;
        for (std::string& row : HEAD_PUNCT)
            row = ": ";
        c.setup();
        add_entries(c.entries);
        lay_out_pages(out);
        EXPECT_EQ(wp_file(), c.expected);
    }
}

TEST_F(PageLayoutTest, DoubleSpacedPagesHoldHalfTheLinesAndCountEachOnce)
{
    LINE_SPACE = 2;
    PAGE_LENGTH = 10;
    add_entries({"e1, 1", "e2, 2", "e3, 3", "e4, 4", "e5, 5", "e6, 6"});
    std::string heading;
    EXPECT_EQ(layout_heading_block(6, heading), 2);
    EXPECT_EQ(output_state.lines_on_page, 10);
    EXPECT_EQ(layout_heading_block(2, heading), 0);
    EXPECT_EQ(output_state.lines_printed, 6);
    output_state.printer.reset();
    EXPECT_EQ(rows(15), (Rows{"e1  1", "", "e2  2", "", "e3  3", "", "e4  4", "", "", "",
                              "e5  5", "", "e6  6", "", ""}));
}

// Every line of text counts once, the last line of a page too, which the page's foot ends (the
// line of its last entry, or a run-on line left open); the page number's line counts, the
// blank lines of the top margin and the foot do not.
TEST_F(PageLayoutTest, EveryLineOfTextCountsAsPrinted)
{
    std::vector<std::string> entries;
    for (int sub = 1; sub <= 30; ++sub)
        entries.push_back("apples, s" + std::to_string(sub) + ", " + std::to_string(sub * 7));
    for (int page = 1; page <= 40; ++page)
        entries.push_back("pears, " + std::to_string(page * 3));
    entries.push_back("plums, 5");
    struct Case {
        const char* name;
        void (*setup)();
    };
    const Case cases[] = {
        {"unnumbered pages", [] {}},
        {"numbered pages", [] { PAGE_NUMBER = 1; }},
        {"run-on lines", [] { RUNON = 1; }},
        {"numbered pages of run-on lines",
         [] {
             RUNON = 1;
             PAGE_NUMBER = 1;
             TOP_MARGIN = 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::fs::Stream* out = new_wp_file();
        WS_PAGE = 0;
        PAGE_LENGTH = 9;
        RIGHT_MARGIN = 30;
        c.setup();
        add_entries(entries);
        lay_out_pages(out);
        const std::string text = wp_file();
        std::int32_t lines = 0;
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             start = end + 1, end = text.find('\n', start))
            if (text.find_first_not_of(' ', start) < end)
                ++lines;
        EXPECT_EQ(output_state.lines_printed, lines) << text;
    }
}

TEST_F(PageLayoutTest, AnEntryThatClosesItsHeadingsStillLeavesThePageNumberItsLine)
{
    // The line of "p" is ended only when the next entry starts; "q" closes the heading "c" and
    // must not take the number's line.
    PAGE_LENGTH = 5;
    PAGE_NUMBER = 1;
    std::string heading;
    add_entries({"a, 1", "b, 2", "c, p, 3", "c, q, 4", "d, 5"});
    EXPECT_EQ(layout_heading_block(output_state.page_sort_count, heading), 2);
    EXPECT_EQ(output_state.lines_on_page, PAGE_LENGTH);
    output_state.printer.reset();
    EXPECT_EQ(rows(6), (Rows{"a  1", "b  2", "c", "   p  3", std::string(37, ' ') + "1", ""}));
}

// A slot whose text would run onto the row of the page's number (a run-on subheading behind
// the line it goes on, an entry that wraps) goes to the next page: the page keeps its length
// and its number its row. Measured by widths alone, each ran one line past the page.
TEST_F(PageLayoutTest, ASlotThatWouldRunPastThePagesFootGoesToTheNextPage)
{
    struct Case {
        const char* what;
        std::int16_t runon;
        std::int16_t right_margin;
        std::vector<std::string> entries;
        Rows page;
    };
    std::vector<std::string> subheadings;
    for (int sub = 1; sub <= 12; ++sub)
        subheadings.push_back("apples, s" + std::to_string(sub) + ", " + std::to_string(sub));
    const Case cases[] = {
        {"run-on subheading", 1, 15, subheadings,
         {"apples", "   s1  1; s2 ", "   2; s3  3; ", "   s4  4; ", "       1", ""}},
        {"wrapping entry", 0, 20, {"a, 1", "b, 2", "c, 3", "dd ee ff gg hh ii, 4", "e, 5"},
         {"a  1", "b  2", "c  3", "", "         1", ""}},
        // Its group heading goes with it, not left at the foot to be set out again.
        {"wrapping subheading", 0, 20, {"a, 1", "b, 2", "c, dd ee ff gg hh ii, 3", "c, q, 4"},
         {"a  1", "b  2", "", "", "         1", ""}},
        // A group heading of two lines and its first subheading: measured as written.
        {"wrapping group heading", 0, 15,
         {"a, 1", "b, 2", "cc dd ee ff gg hh, q, 3", "cc dd ee ff gg hh, r, 4"},
         {"a  1", "b  2", "", "", "       1", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_paper();
        reset_layout_options();
        output_state.current_page = 1;
        PAGE_LENGTH = 5;
        PAGE_NUMBER = 1;
        RUNON = c.runon;
        RIGHT_MARGIN = c.right_margin;
        add_entries(c.entries);
        std::string heading;
        layout_heading_block(output_state.page_sort_count, heading);
        output_state.printer.reset();
        EXPECT_EQ(rows(static_cast<int>(c.page.size())), c.page);
    }
}

// A line still open at the page's foot (a run-on line the page ended in) is ended before the
// page's number, which stands on a line of its own: it was written on the end of that line.
// A line that would pass the page's foot ends the page: an entry longer than a page goes on at
// the head of the next under its headings marked as continued, its page references behind them;
// a heading of many words with nothing above it goes on by itself. No page is longer than its
// length.
TEST_F(PageLayoutTest, AnEntryLongerThanAPageGoesOnUnderItsHeadingsMarkedContinued)
{
    std::string pages;
    for (int page = 1; page <= 32; ++page)
        pages += ", " + std::to_string(page * 3);
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        Rows rows;
    };
    const Case cases[] = {
        {"page references",
         {"apples" + pages, "pears, 5"},
         {"apples  3, 6, 9, 12, 15, 18,", " 21, 24, 27, 30, 33, 36, 39,",
          " 42, 45, 48, 51, 54, 57, 60,", " 63, 66, 69, 72, 75, 78, 81,", "              1",
          "apples (continued)  84, 87,", " 90, 93, 96", "pears  5", "", "              2"}},
        {"a subheading's page references",
         {"fruit, apples" + pages, "fruit, pears, 5"},
         {"fruit", "   apples  3, 6, 9, 12, 15,", "    18, 21, 24, 27, 30, 33,",
          "    36, 39, 42, 45, 48, 51,", "              1", "fruit", "   apples (continued)  54,",
          "    57, 60, 63, 66, 69, 72,", "    75, 78, 81, 84, 87, 90,", "              2", "fruit",
          "   apples (continued)  93, 96", "   pears  5", "", "              3"}},
        {"a heading of many words",
         {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
          "fifteen sixteen seventeen eighteen nineteen twenty, 5"},
         {"one two three four five six", " seven eight nine ten eleven", " twelve thirteen fourteen",
          " fifteen sixteen seventeen", "              1", " eighteen nineteen twenty  5", "", "",
          "", "              2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_paper();
        reset_layout_options();
        PAGE_LENGTH = 5;
        PAGE_NUMBER = 1;
        RIGHT_MARGIN = 30;
        output_state.current_page = 1;
        add_entries(c.entries);
        std::string heading;
        for (std::int32_t n = output_state.page_sort_count; n > 0;)
            n = layout_heading_block(n, heading);
        output_state.printer.reset();
        EXPECT_EQ(rows(static_cast<int>(c.rows.size())), c.rows);
    }
}

// The pause for a new sheet at a page that ends inside an entry: resumed, the entry goes on; an
// abandon there ends the output, and nothing more of the entry is printed.
TEST_F(PageLayoutTest, AnAbandonAtThePauseInsideAnEntryEndsTheOutput)
{
    using namespace plat::con;
    std::string pages;
    for (int page = 1; page <= 40; ++page)
        pages += ", " + std::to_string(page * 3);
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        std::int32_t result;
        Rows rows;
    };
    const Case cases[] = {
        {"resume", {'X', 'X', 'X'}, 0,
         {"apples  3, 6, 9, 12, 15, 18,", " 21, 24, 27, 30, 33, 36, 39,",
          " 42, 45, 48, 51, 54, 57, 60,", " 63, 66, 69, 72, 75, 78, 81,", "              1",
          "apples (continued)  84, 87,", " 90, 93, 96, 99, 102, 105,", " 108, 111, 114, 117, 120",
          "", "              2"}},
        {"abandon", {VK_ESCAPE, 'X', 'A'}, -1,
         {"apples  3, 6, 9, 12, 15, 18,", " 21, 24, 27, 30, 33, 36, 39,",
          " 42, 45, 48, 51, 54, 57, 60,", " 63, 66, 69, 72, 75, 78, 81,", "              1", "",
          "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_paper();
        clear_screen();
        reset_layout_options();
        PAGE_LENGTH = 5;
        PAGE_NUMBER = 1;
        PAPER_PAUSE = 1;
        RIGHT_MARGIN = 30;
        output_state.current_page = 1;
        // The keys arrive once the page is laid out, so the check between entries finds none.
        screen.idle(2000);
        for (const std::uint16_t vk : c.keys)
            screen.key(vk);
        EXPECT_EQ(lay_out({"apples" + pages}), c.result);
        output_state.printer.reset();
        EXPECT_EQ(rows(static_cast<int>(c.rows.size())), c.rows);
    }
}

TEST_F(PageLayoutTest, ALineOpenAtThePagesFootLeavesThePageNumberALineOfItsOwn)
{
    PAGE_LENGTH = 5;
    PAGE_NUMBER = 1;
    RIGHT_MARGIN = 20;
    std::string heading;
    // Four lines of the page written, and a fifth begun on the number's row.
    for (const char* line : {"a  1", "b  2", "c  3", "d  4"}) {
        emit_text(line, nullptr, 0, 0);
        emit_text("\n", nullptr, 0, 0);
    }
    emit_text("e  5; f", nullptr, 0, 0);
    flush_pending_text({}, nullptr);
    output_state.page_open = true;
    run_on_pending = true;
    layout_heading_block(0, heading);
    output_state.printer.reset();
    EXPECT_EQ(rows(7), (Rows{"a  1", "b  2", "c  3", "d  4", "e  5; f", "         1", ""}));
}

TEST_F(PageLayoutTest, IndentationCodesStartEachLineAndEndRowsCloseIt)
{
    plat::fs::Stream* out = use_plain_wp_file();
    wp_type = 4;
    IND_CODE = 1;
    RIGHT_MARGIN = 20;
    LM_TEXT = "|";
    for (int level = 0; level < 3; ++level) {
        IND_TABLE[static_cast<std::size_t>(level)] = "<i" + std::to_string(level) + ">";
        IND_TABLE[static_cast<std::size_t>(level) + 20] = "<j" + std::to_string(level) + ">";
        END_TABLE[static_cast<std::size_t>(level)] = "<e" + std::to_string(level) + ">";
        END_TABLE[static_cast<std::size_t>(level) + 20] = "<w" + std::to_string(level) + ">";
    }
    add_entries({"apples, 10", "apples, red, 12", "apples, red, big, 3",
                 "pears, with a long heading that wraps, 5", "plums, 7"});
    EXPECT_EQ(lay_out_pages(out, "Index"), (std::vector<std::int32_t>{2}));
    // Each line ends with the row of its own level, a wrap-over line with the wrap-over row.
    EXPECT_EQ(wp_file(), "|Index\r\n"
                         "|<i0>apples  10<e0>\r\n"
                         "|<i1>red  12<e1>\r\n"
                         "|<i2>big  3<e2>\r\n"
                         "|<i0>pears, with a<e0>\r\n"
                         "|<j0>long heading<w0>\r\n"
                         "|<j0>that wraps  5<w0>\r\n"
                         "|<i0>plums  7<e0>\r\n");
}

}  // namespace
}  // namespace veldor
