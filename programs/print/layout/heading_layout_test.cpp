/*
 * Lays out small sets of index entries and compares the printed rows, or the screen, with the
 * expected text. The options, such as PAGE_LENGTH and RUNON, are globals that must be set before
 * the layout call, and tests that loop over cases take new paper for each one. A layout call
 * returns the number of entries still waiting for the next page: 0 when all are placed, -1 when
 * the output is abandoned at the keyboard. Entries held back move to the front of page_sort_table.
 */
#include "layout/heading_layout.h"

#include "heading_layout_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::HeadingLayoutTest;
using testing::Rows;

TEST_F(HeadingLayoutTest, SubheadingsOfOneMainHeadingAreSetOutBelowIt)
{
    EXPECT_EQ(lay_out({"apples, red, 12", "apples, green, 15"}), 0);
    // Both entries share "apples", so it is printed once; the empty fourth row proves that nothing
    // follows the last subheading.
    EXPECT_EQ(rows(4), (Rows{"apples", "   red  12", "   green  15", ""}));
}


TEST_F(HeadingLayoutTest, TheStylesOfTheLayoutOptions)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and only assign
        // global options.
        void (*setup)();
        std::vector<std::string> entries;
        Rows expected;
    };
    // An empty setup runs on the default options: "joined" and "not joined" lay out the same two
    // entries, and only switching MERGE_PAGE_NUMBERS off splits "12, 15" over two lines.
    const Case cases[] = {
        {"NON_REPEATED 2", [] { NON_REPEATED = 2; },
         {"apples, red, large, 12", "pears, 15"},
         {"apples", "   red", "      large  12", "pears  15", ""}},
        {"joined", [] {},
         {"pears, 12", "pears, 15"},
         {"pears  12, 15", ""}},
        {"not joined", [] { MERGE_PAGE_NUMBERS = 0; },
         {"pears, 12", "pears, 15"},
         {"pears  12", "pears  15", ""}},
        {"run-on", [] { RUNON = 1; },
         {"apples, red, 12", "apples, green, 15", "pears, 20"},
         {"apples", "   red  12; green  15", "pears  20", ""}},
        {"head run-on",
         [] {
             RUNON = 1;
             HEAD_RUN_ON = 1;
             // Element 0 belongs to the main heading, so ": " stands between "apples" and "red",
             // not between the subheadings.
             HEAD_PUNCT[0] = std::string(": ");
         },
         {"apples, red, 12", "apples, green, 15", "pears, 20"},
         {"apples: red  12; green  15", "pears  20", ""}},
        {"first subheading run in", [] { FIRST_SUB_RUN = 1; },
         {"apples, red, 12", "apples, green, 15"},
         {"apples red  12", "   green  15", ""}},
        {"see also as a subheading", [] { END_OF_SEE_ALSO = std::string("."); },
         {"apples, 12", "apples ^see also^ pears"},
         {"apples  12", "apples see also pears.", ""}},
        {"see also after the pages",
         [] {
             // The pages come first here: 12 is printed, then the cross-reference with its
             // separator, and END_OF_SEE_ALSO closes the line with the full stop.
             SEE_TYPE = 2;
             END_OF_SEE_ALSO = std::string(".");
         },
         {"apples, 12, ^see also^ pears"},
         {"apples  12, see also pears.", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_paper();
        c.setup();
        EXPECT_EQ(lay_out(c.entries), 0);
        // Each expected list ends in an empty string, so a stray line after the last entry fails
        // the case too.
        EXPECT_EQ(rows(static_cast<int>(c.expected.size())), c.expected);
        // Options outlive a case: without this, RUNON from "run-on" would still hold in the cases
        // after it. SEE_TYPE is put back by its own assignment.
        reset_layout_options();
        SEE_TYPE = 0;
    }
}

TEST_F(HeadingLayoutTest, TheIndexHeadingOrTheNoteFileStandsAtTheTopOfTheFirstPage)
{
    folder.write("book.NOT", "These notes\nexplain it\n");
    struct Case {
        std::string heading;
        Rows expected;
    };
    const Case cases[] = {
        {"Index", {"Index", "apples  12"}},
        {"NOTES", {"These notes", "explain it", "", "apples  12"}},
        {"NOT", {"These notes", "explain it", "", "apples  12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        new_paper();
        set_note_file(folder / "book");
        // The layout empties the heading it is given, so it needs a copy that can be changed; the
        // case table is const.
        std::string heading = c.heading;
        add_to_page_sort("apples, 12", SLOT_ENTRY);
        compute_shared_levels(1);
        EXPECT_EQ(layout_heading_block(1, heading), 0);
        EXPECT_EQ(heading, "");
        EXPECT_EQ(rows(static_cast<int>(c.expected.size())), c.expected);
    }
    // Without a note file the heading prints nothing.
    new_paper();
    set_note_file(folder / "other");
    EXPECT_EQ(lay_out({"apples, 12"}, "NOTES"), 0);
    // The word NOTES is not printed as ordinary heading text, but its empty row remains and the
    // entry starts in the second row.
    EXPECT_EQ(rows(2), (Rows{"", "apples  12"}));
}

TEST_F(HeadingLayoutTest, ALetterHeaderNearTheFootMovesToTheNextPage)
{
    PAGE_LENGTH = 12;
    // The bottom is line 11; a header must start by line 6 (the last entry's line end is still
    // pending when the header is measured).
    for (const int entries : {7, 8}) {
        SCOPED_TRACE(entries);
        new_paper();
        std::vector<std::string> texts;
        for (int i = 0; i < entries; ++i)
            texts.push_back("entry" + std::to_string(i) + ", " + std::to_string(i + 1));
        // The newline prints as the empty row above the letter: seven entries fill rows 0 to 6,
        // row 7 stays empty and B lands in row 8.
        texts.push_back("\nB");
        texts.push_back("bees, 30");
        const std::int32_t left = lay_out(texts);
        if (entries == 7) {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(rows(10)[8], "B");
            EXPECT_EQ(rows(10)[9], "bees  30");
        } else {
            // The header and "bees" are held back together, so no letter is left alone at the
            // foot; the header becomes slot 0 for the next page.
            EXPECT_EQ(left, 2);
            EXPECT_EQ(rows(9)[7], "entry7  8");
            EXPECT_EQ(rows(9)[8], "");
            EXPECT_EQ(output_state.page_sort_count, 2);
            EXPECT_TRUE(is_letter_header(page_sort_table[0].kind));
        }
    }
}

TEST_F(HeadingLayoutTest, AnEntryTooBigForAnyPageStartsOnAnEmptyOneAndGoesOnOverTheNext)
{
    // No room at all on the subheading's line: the first entry goes on the empty page anyway,
    // the next waits for the next page.
    HEAD_INDENT = 40;
    WRAP_INDENT = 35;
    // An entry that fits nowhere must still be placed on an empty page, since holding it back each
    // time would never get any further.
    EXPECT_EQ(lay_out({"apples, red, 12", "apples, green, 15"}), 1);
    EXPECT_EQ(rows(2), (Rows{"apples", std::string(40, ' ') + "red  12"}));
    EXPECT_EQ(page_sort_table[0].parts[1], "green");

    new_paper();
    // Drops the indents of 40 and 35 set above, which would otherwise shape the wrapped lines
    // below.
    reset_layout_options();
    PAGE_LENGTH = 4;
    RIGHT_MARGIN = 20;
    std::string long_heading = "pears";
    for (int word = 0; word < 40; ++word)
        long_heading += " word";
    // Fourteen lines on pages that hold three each (no number, a line short of their length):
    // the entry goes on down the pages it needs, and the next entry follows it on its last.
    const std::int32_t first_page = output_state.current_page;
    EXPECT_EQ(lay_out({long_heading + ", 5", "pears, 6"}), 0);
    const Rows printed = rows(16);
    // The forty words divide as two on the first line, three on each of the next twelve, and two
    // on the last beside the page number: fourteen lines.
    EXPECT_EQ(printed[0], "pears word word");
    EXPECT_EQ(printed[13], " word word  5");
    EXPECT_EQ(printed[14], "pears  6");
    EXPECT_EQ(printed[15], "");
    // Fourteen lines and the one for the next entry make fifteen, which is five full pages of
    // three, the last one counted as finished.
    EXPECT_EQ(output_state.current_page - first_page, 5);
}

TEST_F(HeadingLayoutTest, ThePageNumberStandsCentredAtTheFoot)
{
    PAGE_LENGTH = 10;
    PAGE_NUMBER = 1;
    struct Case {
        std::int16_t roman;
        std::int32_t page;
        std::string number;
    };
    const Case cases[] = {
        {0, 14, "14"},
        {1, 14, "xiv"},
        {1, 3000, "mmm"},
        // Roman numerals stop at 3000.
        {1, 3001, "3001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        new_paper();
        output_state.current_page = c.page;
        ROMAN = c.roman;
        EXPECT_EQ(lay_out({"apples, 12"}), 0);
        // The division rounds down: "14" gets 73 / 2 = 36 spaces and "3001" gets 71 / 2 = 35.
        const std::string indent(static_cast<std::size_t>((75 - c.number.size()) / 2), ' ');
        // The entry, eight empty rows and the number add up to the PAGE_LENGTH of 10, so the
        // number takes the very last line.
        EXPECT_EQ(rows(10), (Rows{"apples  12", "", "", "", "", "", "", "", "", indent + c.number}));
        EXPECT_EQ(output_state.current_page, c.page + 1);
    }
}

TEST_F(HeadingLayoutTest, OnTheScreenEachPageWaitsForEnterOrF1)
{
    using namespace plat::con;
    output_state.printer.reset();
    use_screen();
    PAGE_LENGTH = 20;
    // The first key is read by the check between entries and passed by.
    screen.key('X').key(VK_RETURN);
    EXPECT_EQ(lay_out({"apples, 12"}), 0);
    EXPECT_TRUE(screen_shows("apples  12"));
    EXPECT_TRUE(screen_shows("Press <ENTER> for next page or F1 to stop ==>"));
    EXPECT_EQ(output_state.current_page, 2);

    // F1 at the pause, then A at the question: the output is abandoned.
    screen.key('X').key(VK_F1).key('X').key('A');
    output_state.page_open = false;
    // The negative result keeps an abandoned output apart from a count of waiting entries.
    EXPECT_EQ(lay_out({"pears, 15"}), -1);
    EXPECT_TRUE(screen_shows("Press A to abandon print or R to resume ==>"));
}

// A page on the screen fills every row but the last, so the pause goes there: at row 15 it
// would hide an entry.
TEST_F(HeadingLayoutTest, OnTheScreenThePauseCoversNoEntry)
{
    using namespace plat::con;
    output_state.printer.reset();
    use_screen();
    PAGE_LENGTH = static_cast<std::int16_t>(screen_rows - 2);
    std::vector<std::string> entries;
    for (int i = 10; i < 10 + PAGE_LENGTH; ++i)
        entries.push_back("topic" + std::to_string(i) + ", " + std::to_string(i));
    // One key for each entry feeds the check between entries; with fewer, that check would swallow
    // the Enter meant for the pause.
    for (std::size_t i = 0; i < entries.size(); ++i)
        screen.key('X');
    screen.key(VK_RETURN);
    lay_out(entries);
    // This local hides the rows() helper used in the other tests and holds the whole screen,
    // prompt included.
    const std::vector<std::string> rows = screen.text();
    // Numbering starts at 10, so screen row 15 must show topic 10 + 15 = 25.
    EXPECT_EQ(rows[15].substr(0, 11), "topic25  25");
    EXPECT_EQ(rows[static_cast<std::size_t>(screen_rows - 1)].substr(0, 45),
              "Press <ENTER> for next page or F1 to stop ==>");
}

}  // namespace
}  // namespace veldor
