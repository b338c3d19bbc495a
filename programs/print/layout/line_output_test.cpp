/*
 * Feeds text through emit_text and flush_pending_text and compares what reaches the printer, the
 * word-processor file or the screen, along with the line counters. Layout settings are globals
 * that a test assigns before it prints, and a use_ call of the fixture picks the target. Emitted
 * text waits in a line buffer until later text pushes it out, so a printing test ends its input
 * with a line break and a flush before it looks at the result.
 */
#include "layout/line_output.h"

#include "codes/coded_text.h"
#include "options/layout_options.h"
#include "state/output_state.h"
#include "layout/output_target.h"
#include "codes/replacement_codes.h"

#include "indexdata/colours.h"
#include "output_engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

// Tests that put several pieces on one line or need a level above 0 call emit_text themselves
// instead of print_lines.
class LineOutputTest : public testing::OutputEngineTest {
protected:
    // The texts as pending texts at level 0, each followed by a line break, all written out.
    void print_lines(const std::vector<std::string>& texts, plat::fs::Stream* out = nullptr,
                     int wrap = 1)
    {
        for (const std::string& text : texts) {
            emit_text(text, out, 0, wrap);
            emit_text("\n", out, 0, wrap);
        }
        // Whatever the line buffer still holds after the last line break goes out here, so that
        // callers can check the finished output.
        flush_pending_text({}, out);
    }
    static std::string trimmed(std::string text)
    {
        // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
};

TEST_F(LineOutputTest, ALongWordMovesToTheNextLineWhenTheLineHasBegun)
{
    use_printer();
    RIGHT_MARGIN = 20;
    emit_text("apples", nullptr, 0, 1);
    // 6 + 16 letters make 22 columns, over the margin of 20, but the word fits a line of its own
    // behind the one-column wrap-over indentation. No hyphen is asked for, hence no beep.
    emit_text("abcdefghijklmnop", nullptr, 0, 1);
    emit_text("\n", nullptr, 0, 1);
    flush_pending_text({}, nullptr);
    EXPECT_EQ(printed_row(0), "apples");
    EXPECT_EQ(printed_row(1), " abcdefghijklmnop");
    EXPECT_EQ(screen.beeps(), 0);
}

TEST_F(LineOutputTest, ALongWordOnAFreshLineIsHyphenatedWhereTheUserSays)
{
    use_printer();
    RIGHT_MARGIN = 20;
    // The keys are queued before printing because the hyphen dialogue reads them while the line is
    // written. Left moves the cut back by one, from 19 letters and a hyphen to 18.
    screen.key(plat::con::VK_LEFT).key(plat::con::VK_RETURN);
    print_lines({"abcdefghijklmnopqrstuvwxyz"});
    EXPECT_EQ(printed_row(0), "abcdefghijklmnopqr-");
    EXPECT_EQ(printed_row(1), " stuvwxyz");
    EXPECT_EQ(screen.beeps(), 1);
}

TEST_F(LineOutputTest, LinesBreakOnlyAtTheCharactersOfLineBreak)
{
    use_printer();
    RIGHT_MARGIN = 20;
    struct Case {
        std::string line_break;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {" -,", {"red apples, green", "pears, blue plums"}},
        {",", {"red apples,", "green pears,", "blue plums"}},
    };
    // Both cases print on the same sheet, so the row count runs on from one to the next.
    int row = 0;
    for (const Case& c : cases) {
        LINE_BREAK = c.line_break;
        // With blanks allowed, "red apples, green" (17 columns) fits and " pears," would make 24.
        // With the comma alone the row has to end after "red apples,", since the next comma is at
        // column 24. Wrap 0 keeps indentation out of the expected rows.
        print_lines({"red apples, green pears, blue plums"}, nullptr, 0);
        for (const std::string& expected : c.rows)
            EXPECT_EQ(printed_row(row++), expected) << c.line_break;
    }
}

TEST_F(LineOutputTest, BoldAcrossALineEndStopsAtTheEndAndResumesAtTheFirstCharacter)
{
    use_printer();
    RIGHT_MARGIN = 20;
    LEFT_MARGIN = 2;
    bold_text_weight = 800;
    print_lines({"\\bold words that wrap\\ end"});
    EXPECT_EQ(printed_row(0), "  bold words that");
    EXPECT_EQ(printed_row(1), "   wrap end");
    for (const plat::print::CellDraw& cell : printed_cells(0)) {
        // The blanks are left out because the two margin columns are printed before bold begins.
        if (cell.byte != ' ') {
            EXPECT_EQ(cell.font.weight, 800) << cell.byte;
        }
    }
    // One letter per cell; a weight other than 700 or 400 becomes '?' and fails the comparison.
    std::string weights;
    for (const plat::print::CellDraw& cell : printed_cells(1))
        weights += cell.font.weight == 700 ? 'B' : cell.font.weight == 400 ? 'n' : '?';
    // Margin and wrap-over indentation in normal weight, then 700 up to the marker.
    EXPECT_EQ(weights.substr(weights.size() - 8), "BBBBnnnn");
    // The first bold cell is the "w" of "wrap", so none of the three indentation columns before it
    // is bold.
    EXPECT_EQ(weights.find('B'), weights.size() - 8);
}

TEST_F(LineOutputTest, RightJustifiedPageNumbersEndAtTheirMarginWhateverCodesTheyHold)
{
    use_printer();
    RMPN = 70;
    FRPN = 1;
    FILLER = '.';
    const int font = add_code("<i>", "NT_Italic_On", "");
    // The font code puts nothing on the paper, so it must count as zero columns or the filler
    // would come out short. The code "<w>" does print its two asterisks, and these have to be
    // counted.
    replacement_codes[static_cast<std::size_t>(font)].printed_length = 0;
    add_code("<w>", "**", "");
    // The literals are split after \x01 because a hex escape takes in all hex digits behind it,
    // and "12" would become part of it.
    const std::vector<std::string> lines = {"apples\x01" "12, 14", "pears\x01" "<i>12, 14",
                                            "plums\x01" "12<w>, 14"};
    print_lines(lines);
    const std::vector<std::string> ends = {"12, 14", "12, 14", "12**, 14"};
    for (int row = 0; row < 3; ++row) {
        const std::string printed = printed_row(row);
        // "apples" and "12, 14" take 6 columns each, which leaves 58 to fill up to column 70.
        EXPECT_EQ(printed.size(), 70u) << printed;
        EXPECT_TRUE(printed.ends_with(ends[static_cast<std::size_t>(row)])) << printed;
        EXPECT_NE(printed.find(".."), std::string::npos) << printed;
    }
}

TEST_F(LineOutputTest, DoubleSpacingWritesEachLineEndTwiceButCountsOnePrintedLine)
{
    LINE_SPACE = 2;
    use_printer();
    print_lines({"one", "two"});
    EXPECT_EQ(printed_row(0), "one");
    EXPECT_EQ(printed_row(1), "");
    EXPECT_EQ(printed_row(2), "two");
    // Two lines at double spacing use four lines of the page, while lines_printed goes up once per
    // text line.
    EXPECT_EQ(output_state.lines_on_page, 4);
    EXPECT_EQ(output_state.lines_printed, 2);

    WPLNFD = "<br>";
    plat::fs::Stream* out = use_wp_file();
    AUTOMATIC_UNICODE = 0;
    print_lines({"one", "two"}, out);
    EXPECT_EQ(wp_file(), "one<br><br>two<br><br>");
}

TEST_F(LineOutputTest, WordProcessorMarkersBecomeTheTypesCodesOrStayForLeaveUnchanged)
{
    for (const int type : {1, 3, 5}) {
        wp_type = static_cast<std::int16_t>(type);
        WPLNFD = "\r\n";
        plat::fs::Stream* out = use_wp_file();
        begin_line_output();
        print_lines({"\\bold\\ and ^it^"}, out);
        // The expected codes come from the same table the writer's type selects, so this checks
        // where the codes go and not their bytes.
        const WpPairCodes codes = wp_pair_codes(type);
        const std::string expected =
            type == 3 ? std::string("\\bold\\ and ^it^\r\n")
                      : std::string(codes.backslash_on) + "bold" + std::string(codes.backslash_off) +
                            " and " + std::string(codes.caret_on) + "it" +
                            std::string(codes.caret_off) + "\r\n";
        EXPECT_EQ(wp_file(), expected) << type;
    }
}

TEST_F(LineOutputTest, ACodeWhoseIndexByteIsALineFeedIsWrittenAsItsCodes)
{
    // Fills indexes 4 to 9 so that the next code gets index 10, the value of a line feed. Taken
    // for a line end, that byte would split "a zz b" over two rows.
    for (int i = 4; i < 10; ++i)
        add_code("@" + std::to_string(i), "P", "W");
    ASSERT_EQ(add_code("zz", "ZZ", "[ZZ]"), 10);
    use_printer();
    print_lines({"a zz b"});
    EXPECT_EQ(printed_row(0), "a ZZ b");
    EXPECT_EQ(printed_row(1), "");

    plat::fs::Stream* out = use_wp_file();
    print_lines({"a zz b"}, out);
    EXPECT_EQ(wp_file(), "a [ZZ] b\r\n");
}

// A code that switches underlining on is remembered as the line's type on the printer as in a
// left column's page file, so that the characters after it are underlined.
TEST_F(LineOutputTest, AnUnderlineCodeIsRememberedOnThePrinterAsInAColumn)
{
    add_code("<u>", "NT_Underline_On", "");
    use_printer();
    print_lines({"a <u>b"});
    // The text never switches underlining off, so the flag has to outlast the line end.
    EXPECT_EQ(output_state.underline_on, 1);
}

TEST_F(LineOutputTest, WrapOverLinesAreIndentedByLevelAndWrap)
{
    use_printer();
    RIGHT_MARGIN = 20;
    HEAD_INDENT = 3;
    emit_text("red apples, green pears", nullptr, 2, 2);
    // The break's own level 0 and wrap 1 must not affect the pending text, which wraps with the
    // values it was emitted with: 3 x 2 + 2 = 8 columns.
    emit_text("\n", nullptr, 0, 1);
    flush_pending_text({}, nullptr);
    EXPECT_EQ(printed_row(0), "red apples, green");
    EXPECT_EQ(printed_row(1), "        pears");
}

TEST_F(LineOutputTest, EndOfLineRowsFollowTheLastIndentationWithIndCode)
{
    plat::fs::Stream* out = use_wp_file();
    AUTOMATIC_UNICODE = 0;
    RIGHT_MARGIN = 20;
    IND_CODE = 1;
    LM_TEXT = "|";
    IND_TABLE[1] = "<1>";
    // Wrap-over rows stand 20 above their level in both tables, so level 1 continues with row 21.
    IND_TABLE[21] = "<w1>";
    END_TABLE[1] = "</1>";
    END_TABLE[21] = "</w1>";
    // Has to come before the text: it emits the table row and sets last_indent_level, which picks
    // the END_TABLE row. That stays 1 even after the wrapped line used row 21.
    indent_level(1, out, 1, 1);
    emit_text("red apples, green pears", out, 1, 1);
    emit_text("\n", out, 1, 1);
    flush_pending_text({}, out);
    EXPECT_EQ(last_indent_level, 1);
    EXPECT_EQ(wp_file(), "|<1>red apples,</1>\r\n|<w1>green pears</w1>\r\n");
}

TEST_F(LineOutputTest, TheScreenShowsBoldUnderlineAndBracesInTheirColours)
{
    use_screen();
    colour_entry = 0x07;
    colour_entry_backslash = 0x0F;
    colour_entry_caret = 0x0E;
    colour_entry_braces = 0x03;
    set_cursor(0, 0);
    print_lines({"a \\b\\ ^u^ {s}c"});
    // The markers take no column, so b, u and s stand at 2, 4 and 6, where their colours are
    // checked; column 7 shows that the normal colour returns after the brace.
    EXPECT_EQ(screen.row_text(0).substr(0, 8), "a b u sc");
    EXPECT_EQ(screen.attr_at(0, 0), 0x07);
    EXPECT_EQ(screen.attr_at(2, 0), 0x0F);
    EXPECT_EQ(screen.attr_at(4, 0), 0x0E);
    EXPECT_EQ(screen.attr_at(6, 0), 0x03);
    EXPECT_EQ(screen.attr_at(7, 0), 0x07);
    EXPECT_EQ(output_state.lines_on_page, 1);
    EXPECT_EQ(cursor_row, 1);
}

TEST_F(LineOutputTest, OnTheScreenThePageGoesOnBelowItsLinesAfterTheHyphenDialogue)
{
    use_screen();
    RIGHT_MARGIN = 20;
    set_cursor(0, 0);
    std::vector<std::string> lines;
    for (int row = 0; row <= 20; ++row)
        lines.push_back("line " + std::to_string(row));
    print_lines(lines);
    // The dialogue takes rows 20 to 22; the word goes on rows 21 and 22 all the same, and
    // row 20 keeps its line.
    screen.key(plat::con::VK_RETURN);
    print_lines({"abcdefghijklmnopqrstuvwxyz", "apples"});
    EXPECT_EQ(screen.beeps(), 1);
    EXPECT_EQ(trimmed(screen.row_text(19)), "line 19");
    EXPECT_EQ(trimmed(screen.row_text(20)), "line 20");
    EXPECT_EQ(trimmed(screen.row_text(21)), "abcdefghijklmnopqrs-");
    EXPECT_EQ(trimmed(screen.row_text(22)), " tuvwxyz");
    EXPECT_EQ(trimmed(screen.row_text(23)), "apples");
    // The word took rows 21 and 22 and "apples" row 23.
    EXPECT_EQ(cursor_row, 24);
}

TEST_F(LineOutputTest, TheLeftColumnEndsEachLineWithCrLfAndItsWidth)
{
    TWO_COLUMN = 1;
    LINE_SPACE = 2;
    LNFD = "<lf>";
    output_state.left_column_next = false;
    plat::fs::Stream* out = use_wp_file();
    // The stream serves as the column's page file here, so the word-processor flag is cleared
    // before printing.
    output_state.to_wp_file = false;
    print_lines({"apples", "red"}, out);
    // Each record is the text, CR LF, its width in digits and CR LF, the form
    // copy_left_column_line reads back to pad the column. Double spacing shows in lines_on_page,
    // not in the file.
    EXPECT_EQ(wp_file(), "apples\r\n6\r\nred\r\n3\r\n");
    EXPECT_EQ(LNFD, "<lf>");
    EXPECT_EQ(output_state.lines_on_page, 4);
}

TEST(MakeIndent, RepeatsTheSpaceText)
{
    space_text = "&nbsp;";
    EXPECT_EQ(make_indent(2), "&nbsp;&nbsp;");
    EXPECT_EQ(make_indent(0), "");
    // Uncapped, this would be 600,000 bytes.
    EXPECT_LE(make_indent(100'000).size(), LINE_BUFFER_SIZE);
    // There is no fixture here, so the global is set back by hand for tests that run later.
    space_text = " ";
}

}  // namespace
}  // namespace veldor
