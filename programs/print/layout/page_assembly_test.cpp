/*
 * Checks the page frame by running the functions behind it against real output state: a recording
 * printer device, a word-processor file and a scripted screen, all reached through the shared
 * fixture. A test sets the global layout options, drives the page start, some text and the page
 * end, then compares the rows or bytes that came out. Since the output functions keep text pending
 * in output_state.line_buffer, a test either flushes before it looks at the output or reads the
 * buffer itself. The two-column tests work on a page file in the fixture's folder, so the folder
 * has to be set before that file is created or opened.
 */
#include "layout/page_assembly.h"

#include "options/layout_options.h"
#include "layout/line_output.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "codes/replacement_codes.h"

#include "output_engine_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include "console/formatted_output.h"
#include "console/key_codes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

class PageAssemblyTest : public testing::OutputEngineTest {
protected:
    // Emits each text and its line end as separate pieces, then flushes, because the last line end
    // would otherwise still be pending when a test reads the rows or the file.
    void print_lines(const std::vector<std::string>& texts, plat::fs::Stream* out = nullptr)
    {
        for (const std::string& text : texts) {
            emit_text(text, out, 0, 1);
            emit_text("\n", out, 0, 1);
        }
        flush_pending_text({}, out);
    }
    // For a text that is empty or all blanks find_last_not_of gives npos, and npos + 1 wraps to 0,
    // so the whole text is erased and the result is empty.
    static std::string trimmed(std::string text)
    {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
};

TEST_F(PageAssemblyTest, TheTopMarginPutsTheFirstEntryOnTheSixthLine)
{
    use_printer();
    TOP_MARGIN = 5;
    // Double spacing is set to show that the margin ignores it: five margin lines take rows 0 to 4
    // and the text stands on row 5. The option must be back at 2 afterwards, and only the text
    // line counts as printed.
    LINE_SPACE = 2;
    start_page(nullptr);
    print_lines({"apples"});
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(printed_row(row), "") << row;
    EXPECT_EQ(printed_row(5), "apples");
    EXPECT_EQ(output_state.lines_printed, 1);
    EXPECT_EQ(LINE_SPACE, 2);
}

TEST_F(PageAssemblyTest, TheSharedHeadingsOfThePagesFirstEntryAreContinued)
{
    allocate_page_sort_table();
    PageSortSlot& slot = page_sort_table.front();
    slot.parts[0] = "apples";
    slot.parts[1] = "red";
    slot.parts[2] = "large";
    slot.level_count = 3;
    // Of the three levels the first two are shared with the page before, so "apples" and "red" can
    // be continued, while "large" is the entry's own and must not appear in the page's head.
    slot.shared = 2;
    output_state.page_sort_count = 1;
    HEAD_PUNCT[0] = ",";
    HEAD_PUNCT[1] = ":";
    struct Case {
        std::int16_t continued, runon, head_run_on;
        std::vector<std::string> rows;
        std::string pending;
    };
    const Case cases[] = {
        {0, 0, 0, {}, ""},
        {1, 0, 0, {"apples,", "   red (continued)"}, "\n"},
        // Run-on style: the next entry's levels are indented below the continued ones.
        {1, 1, 0, {"apples,", "   red (continued)"}, "      "},
        {0, 1, 0, {}, "      "},
        // The last continued level is the run-on level: its punctuation and a blank instead of
        // a line end, so that the entry run on behind it never meets it.
        {1, 1, 1, {"apples,", "   "}, "red (continued): "},
    };
    for (const Case& c : cases) {
        plat::print::RecordingDevice device;
        output_state.printer = std::make_unique<NTPrinter>(device, make_pitch(10, 6), 8, 0);
        begin_line_output();
        output_state.line_buffer.clear();
        CONTINUED_FLAG = c.continued;
        RUNON = c.runon;
        HEAD_RUN_ON = c.head_run_on;
        RUNON_LEVEL = 1;
        start_page(nullptr);
        // What start_page left pending is taken before the printer goes, and the buffer emptied,
        // so that it is compared apart from the rows already written. In the last case the row
        // holds just the three blanks of indentation while "red (continued): " is still pending.
        const std::string pending = output_state.line_buffer;
        output_state.line_buffer.clear();
        // The printer writes to a device local to this pass, so it is released before that device
        // goes out of scope.
        output_state.printer.reset();
        std::vector<std::string> rows;
        // Reading stops at the first empty row; a blank line between headings would therefore show
        // up as missing rows.
        for (int row = 0; !device.row_text(1, row).empty(); ++row)
            rows.push_back(device.row_text(1, row));
        EXPECT_EQ(rows, c.rows) << c.continued << c.runon << c.head_run_on;
        EXPECT_EQ(pending, c.pending) << c.continued << c.runon << c.head_run_on;
    }
}

TEST_F(PageAssemblyTest, ThePageFootIsBlankLinesAFormFeedOrNothing)
{
    struct Case {
        std::int16_t form_feed;
        std::string new_page;
        int page;
        int row;
    };
    // With a page length of 10 and no form feed, "first" on row 0 is followed by blank lines, and
    // "second" lands on row 10 of the same page. A form feed puts it on row 0 of page 2; an empty
    // code adds nothing, so it follows on row 1.
    const Case cases[] = {
        {0, "\f", 1, 10},
        {1, "\f", 2, 0},
        {1, "", 1, 1},
    };
    for (const Case& c : cases) {
        plat::print::RecordingDevice device;
        output_state.printer = std::make_unique<NTPrinter>(device, make_pitch(10, 6), 8, 0);
        begin_line_output();
        output_state.lines_on_page = 0;
        output_state.lines_printed = 0;
        PAGE_LENGTH = 10;
        FORM_FEED = c.form_feed;
        NEW_PAGE = c.new_page;
        print_lines({"first"});
        end_page(nullptr, false, false);
        print_lines({"second"});
        output_state.printer.reset();
        EXPECT_EQ(device.row_text(c.page, c.row), "second") << c.form_feed << c.new_page.size();
        // The foot's blank lines are not counted as printed, so both texts give 2 in each case.
        EXPECT_EQ(output_state.lines_printed, 2);
    }
}

TEST_F(PageAssemblyTest, WordProcessorPageBreaksByType)
{
    page_break_code = "<pb>";
    struct Case {
        int type;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {1, "\x03.pa\n"},  {2, std::nullopt},    {3, std::nullopt},  {4, "<pb>"},
        {5, "\f\n"},       {6, "\f\n"},          {7, std::nullopt},  {8, "\f\x0f"},
        {9, std::nullopt}, {10, "\x03\f\x07\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wp_page_break_text(c.type), c.text) << c.type;
}

TEST_F(PageAssemblyTest, AUserDefinedTypeGetsItsPageBreakCodeAndNoTopMargin)
{
    plat::fs::Stream* out = use_wp_file();
    AUTOMATIC_UNICODE = 0;
    WS_PAGE = 1;
    TOP_MARGIN = 2;
    wp_type = 4;
    start_page(out);
    print_lines({"apples"}, out);
    end_page(out, false, false);
    // Stands in for what open_page does between pages: the new page's lines are counted from its
    // top.
    output_state.lines_on_page = 0;
    start_page(out);
    print_lines({"pears"}, out);
    EXPECT_EQ(wp_file(), "apples\r\n\r\n.pa\r\npears\r\n");
}

TEST_F(PageAssemblyTest, AWordStarPageBreakCountsTwoLinesLess)
{
    plat::fs::Stream* out = use_wp_file();
    AUTOMATIC_UNICODE = 0;
    WS_PAGE = 1;
    wp_type = 1;
    print_lines({"apples"}, out);
    end_page(out, false, false);
    // The page break is only pending after end_page, so it has to be flushed before the file is
    // compared.
    flush_pending_text({}, out);
    EXPECT_EQ(wp_file(), "apples\r\n\r\n.pa\r\n");
    EXPECT_EQ(output_state.lines_printed, 0);
}

// The line goes on over the page end: the separator's blank stays, so that the entries on
// either side of the cut never meet; of a run of blanks one goes.
TEST_F(PageAssemblyTest, ARunOnLineOpenAtAContinuousWordProcessorPageEndKeepsItsSeparator)
{
    plat::fs::Stream* out = use_wp_file();
    WS_PAGE = 3;
    const struct {
        const char* pending;
        const char* kept;
    } cases[] = {
        {"cafe  2900; ", "cafe  2900; "},
        {"cafe  2900;", "cafe  2900;"},
        {"cafe  2900;  ", "cafe  2900; "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending);
        // Cleared for each case, so that the 1 expected below can only come from this end_page.
        wp_page_cut = 0;
        output_state.line_buffer = c.pending;
        end_page(out, true, true);
        EXPECT_EQ(output_state.line_buffer, c.kept);
        EXPECT_EQ(wp_page_cut, 1);
    }
}

TEST_F(PageAssemblyTest, ARightColumnShorterThanItsLeftHasTheRemainingLeftLinesAlone)
{
    TWO_COLUMN = 1;
    RIGHT_MARGIN = 20;
    PAGE_LENGTH = 5;
    set_page_file_folder(folder / "index");
    use_printer();

    // False while the left column is written and true while the right one is; begin_column flips
    // it in the same way before it creates or opens the page file.
    output_state.left_column_next = false;
    ASSERT_TRUE(create_page_file());
    print_lines({"left one", "left two", "left three"}, &output_state.column_file);
    EXPECT_TRUE(close_page_file());
    EXPECT_EQ(folder.read("VELTEMP.$$$"),
              "left one\r\n8\r\nleft two\r\n8\r\nleft three\r\n10\r\n");
    const auto permissions = std::filesystem::status(folder / "VELTEMP.$$$").permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);

    output_state.left_column_next = true;
    output_state.lines_on_page = 0;
    ASSERT_TRUE(open_page_file());
    print_lines({"right one"});
    // The right column has one line against three on the left. The lines that follow it down the
    // page carry no text of their own, but each still copies the next left line, which brings out
    // "left two" and "left three".
    end_page(nullptr, false, false);
    remove_page_file();
    // "left one" is 8 wide and the column 20, so 12 blanks stand before the right column's text.
    EXPECT_EQ(printed_row(0), "left one            right one");
    EXPECT_EQ(trimmed(printed_row(1)), "left two");
    EXPECT_EQ(trimmed(printed_row(2)), "left three");
    EXPECT_EQ(trimmed(printed_row(3)), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "VELTEMP.$$$"));
}

TEST_F(PageAssemblyTest, AnExhaustedPageFileGivesBlanksUpToTheColumnWidth)
{
    set_page_file_folder(folder / "index");
    // The lone CR belongs to the line, as only CR LF ends it. The recorded width of 4 leaves two
    // blanks up to the column width of 6; the second copy finds no record and gives six blanks.
    folder.write("VELTEMP.$$$", "ab\rc\r\n4\r\n");
    RIGHT_MARGIN = 6;
    ASSERT_TRUE(open_page_file());
    plat::fs::Stream* out = use_wp_file();
    copy_left_column_line(out);
    copy_left_column_line(out);
    remove_page_file();
    EXPECT_EQ(wp_file(), "ab\rc  " "      ");
}

TEST_F(PageAssemblyTest, APageFileLeftBehindIsReplacedByANewOne)
{
    set_page_file_folder(folder / "index");
    folder.write("VELTEMP.$$$", "stale");
    ASSERT_TRUE(create_page_file());
    EXPECT_TRUE(close_page_file());
    EXPECT_EQ(folder.read("VELTEMP.$$$"), "");
    set_page_file_folder(folder / "missing/index");
    EXPECT_FALSE(create_page_file());
}

TEST_F(PageAssemblyTest, EscapeDuringPrintingAsksWhetherToAbandon)
{
    using namespace plat::con;
    struct Case {
        std::vector<std::uint16_t> keys;
        int key;
        int result;
        bool asked;
        bool to_screen = false;
    };
    // The first scripted key is the one found waiting and the second answers the question. With
    // 'X' waiting the given key still counts: Esc asks, and Return, not being A, resumes.
    const Case cases[] = {
        {{VK_ESCAPE, 'A'}, 0, 1, true},
        {{VK_F1, 'R'}, 0, 0, true},
        // A key waiting is taken first, whatever the given key is.
        {{'X', VK_RETURN}, KEY_ESCAPE, 0, true},
        {{'X', 'A'}, KEY_ABANDON, 1, true},
        {{'X'}, 0, 0, false},
        {{}, 0, 0, false},
        // View asks on its prompt's row, under the page it is showing.
        {{VK_ESCAPE, 'A'}, 0, 1, true, true},
        {{VK_F1, 'R'}, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t vk : c.keys)
            screen.key(vk);
        output_state.to_screen = c.to_screen;
        clear_screen();
        set_cursor(0, 0);
        // Shows afterwards whether the screen was cleared. Its six characters also leave the
        // cursor at column 6, where a resumed view has to put it back.
        cprintf("marker");
        output_state.line_buffer.clear();
        SCOPED_TRACE(::testing::Message() << "keys " << c.keys.size() << " key " << c.key
                                          << " screen " << c.to_screen);
        EXPECT_EQ(check_print_interrupt(c.key), c.result);
        if (c.result == 1) {
            EXPECT_EQ(screen_shows("Printing interrupted"), !c.to_screen);
            EXPECT_TRUE(screen_shows("Press A to abandon print or R to resume ==> A"));
            // Abandoning ends the line in progress, which leaves a line end pending in the buffer
            // emptied above.
            EXPECT_EQ(output_state.line_buffer, "\n");
        } else if (c.to_screen) {
            // The page stays, its prompt row empty, and the output goes on where it stood.
            EXPECT_TRUE(screen_shows("marker"));
            EXPECT_EQ(screen.text().back(), "");
            EXPECT_EQ(cursor_col, 6);
            EXPECT_EQ(cursor_row, 0);
        } else {
            // Resuming clears the screen; no question leaves it alone.
            EXPECT_EQ(screen_shows("marker"), !c.asked) << c.keys.size();
        }
        // Keys a case did not use are dropped, or they would be taken as the next case's waiting
        // key.
        screen.drop_script_items(screen.script_items());
    }
}

}  // namespace
}  // namespace veldor
