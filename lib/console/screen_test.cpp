/*
 * Runs the screen layer against an in-memory console and checks both sides of it: the layer's
 * globals, such as cursor_col, screen_cols, output_area and text_colour, and what the device then
 * holds as text, colours, cursor and window. The two sizing tests make a device of their own for
 * each case, since a case starts from its own buffer size; the others take `dev` from the fixture
 * through ScreenTest. The steps of a test share the globals, so an expected cursor can depend on
 * the step or table row before it.
 */
#include "console/screen.h"

#include "console_fixture.h"
#include "indexdata/colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace veldor {
namespace {

using plat::con::MemoryDevice;
using plat::con::Size;

class ScreenTest : public testing::ConsoleTest {};

// For a buffer of {80, 50} and a largest window of {120, 40} the 50 rows do not fit, so 40 - 5 =
// 35 are taken; 120 possible columns are more than 100, so the width goes from 80 to 100. The
// widening needs strictly more than 100 possible columns, which the rows with 100 and 101 pin
// down.
TEST(ConsoleInitTest, SizesTheScreenAgainstTheLargestWindow)
{
    struct Case {
        Size buffer;
        Size largest;
        Size expected;
    };
    const Case cases[] = {
        {{80, 25}, {80, 25}, {80, 25}},
        {{80, 50}, {120, 40}, {100, 35}},   // too tall: largest less 5 rows; then widened
        {{80, 25}, {100, 60}, {80, 25}},    // exactly 100 columns possible: left alone
        {{80, 25}, {101, 60}, {100, 25}},
        {{130, 25}, {120, 60}, {120, 25}},  // too wide: cut to the largest width
    };
    for (const auto& c : cases) {
        MemoryDevice dev(c.buffer);
        dev.set_largest_window(c.largest);
        plat::con::set_device(&dev);
        // Without this the globals of the round before would still stand when console_init runs.
        reset_screen_state();
        console_init();
        EXPECT_EQ(screen_cols, c.expected.cols) << c.buffer.cols << "x" << c.buffer.rows;
        EXPECT_EQ(screen_rows, c.expected.rows) << c.buffer.cols << "x" << c.buffer.rows;
        EXPECT_EQ(dev.buffer_size(), c.expected);
        EXPECT_EQ(dev.window().width(), c.expected.cols);
        EXPECT_EQ(output_area, (OutputArea{0, 0, screen_cols, screen_rows}));
        EXPECT_EQ(dev.input_mode(), 154u);
        EXPECT_EQ(dev.output_code_page(), 850);
        // The device lives only for this round, so the global pointer to it is taken back before
        // it is destroyed.
        plat::con::set_device(nullptr);
    }
}

// Unlike console_init, this holds back no 5 rows and widens to 80 columns, not 100. A largest
// window of 30 rows cuts 50 rows to 30, but one of 22 would leave fewer than 24, so all 50 stay.
TEST(ClampConsoleSizeTest, FitsTheLargestWindowButKeepsFewRowsAndWidensNarrowScreens)
{
    struct Case {
        Size buffer;
        Size largest;
        Size expected;
    };
    const Case cases[] = {
        {{80, 25}, {120, 60}, {80, 25}},   // fits: unchanged
        {{80, 20}, {120, 60}, {80, 20}},   // few rows are kept
        {{80, 50}, {120, 30}, {80, 30}},   // too tall: cut to the largest
        {{80, 50}, {120, 22}, {80, 50}},   // the largest would leave under 24: rows kept
        {{70, 25}, {120, 60}, {80, 25}},   // narrow: widened to 80
        {{130, 25}, {120, 60}, {120, 25}}, // too wide: cut to the largest
    };
    for (const auto& c : cases) {
        MemoryDevice dev(c.buffer);
        plat::con::set_device(&dev);
        reset_screen_state();
        // console_init is not called here, so the size to be clamped is set by hand, and after the
        // reset, which could otherwise overwrite it.
        screen_cols = static_cast<std::int16_t>(c.buffer.cols);
        screen_rows = static_cast<std::int16_t>(c.buffer.rows);
        dev.set_largest_window(c.largest);
        clamp_console_size();
        EXPECT_EQ(screen_cols, c.expected.cols) << c.buffer.cols << "x" << c.buffer.rows;
        EXPECT_EQ(screen_rows, c.expected.rows) << c.buffer.cols << "x" << c.buffer.rows;
        EXPECT_EQ(dev.buffer_size(), c.expected);
        plat::con::set_device(nullptr);
    }
}

TEST_F(ScreenTest, WindowWidthHasAMinimumOf80)
{
    dev.set_largest_window({120, 25});
    // The window starts at 100 columns so that a request for 60 raised to the minimum of 80 can be
    // told from one that was ignored.
    ASSERT_EQ(console_resize(100, 25), 1);
    EXPECT_EQ(set_window_width(60), 1);
    EXPECT_EQ(dev.window().width(), 80);
    EXPECT_EQ(screen_cols, 80);
    EXPECT_EQ(output_area.right, 80);
}

TEST_F(ScreenTest, WriteTextWrapsWithoutScrolling)
{
    // Columns 75 to 79 take five letters, so "fgh" goes to row 1 and leaves the cursor in column
    // 3.
    set_cursor(75, 0);
    write_text("abcdefgh");
    EXPECT_EQ(dev.row_text(0).substr(75), "abcde");
    EXPECT_EQ(dev.row_text(1), "fgh");
    EXPECT_EQ(cursor_col, 3);
    EXPECT_EQ(cursor_row, 1);

    // On the last row the text goes on over the start of that same row.
    set_cursor(0, 24);
    write_text("0123456789");
    // X, Y and Z fill columns 77 to 79, and "!?" then replaces the "01" at the start of row 24.
    set_cursor(77, 24);
    write_text("XYZ!?");
    EXPECT_EQ(dev.row_text(24).substr(0, 10), "!?23456789");
    EXPECT_EQ(dev.row_text(24).substr(77), "XYZ");
    EXPECT_EQ(cursor_row, 24);
}

// A clip keeps text inside a column: what passes it is not drawn and does not wrap, and the
// cursor moves on as if it had been; with nothing to draw in, the text is only measured.
TEST_F(ScreenTest, AClippedTextStopsAtItsLastColumn)
{
    {
        // Column 36 is the last one drawn, so only seven letters from column 30 on appear. The
        // cursor counts all eight, 30 + 8 = 38; put_char_here leaves it where it is, and the two
        // wide characters bring it to 40.
        const OutputClip clip{36};
        set_cursor(30, 4);
        write_text("abcdefgh");
        put_char_here('!', 0x07);
        write_text_wide(u"\u03b1\u03b2");
        EXPECT_EQ(cursor_col, 40);
        EXPECT_EQ(cursor_row, 4);
    }
    EXPECT_EQ(dev.row_text(4), std::string(30, ' ') + "abcdefg");
    EXPECT_EQ(dev.row_text(5), "");

    std::u16string measured;
    {
        // The text starts at column 77 to reach the screen's edge, so the empty row 7 shows that
        // measuring does not wrap either. The block ends the clip before the wrapping text further
        // down is written.
        const OutputClip nothing{-1, &measured};
        set_cursor(77, 6);
        write_text("Yes");
        put_char_wide_here(u'!', 0x07);
    }
    EXPECT_EQ(measured, u"Yes!");
    EXPECT_EQ(dev.row_text(6), "");
    EXPECT_EQ(dev.row_text(7), "");
    // Once the clip has gone, text wraps as before.
    set_cursor(78, 8);
    write_text("abc");
    EXPECT_EQ(dev.row_text(9), "c");
}

TEST_F(ScreenTest, LineFeedReturnAndBackspace)
{
    // A left edge of 10 shows that line feed and carriage return go to the area's left edge and
    // not to column 0.
    output_area.left = 10;
    struct Case {
        const char* text;
        int col, row;
        const char* row0;
        const char* row1;
    };
    // Backspace moves without erasing: after "ab" the cursor goes from column 12 back to 10, X
    // replaces the a, and the b stays.
    const Case cases[] = {
        {"ab\ncd", 12, 1, "          ab", "          cd"},
        {"abc\rX", 11, 0, "          Xbc", ""},
        {"ab\b\bX", 11, 0, "          Xb", ""},
    };
    for (const auto& c : cases) {
        // A case overwrites only a few cells, so letters of the case before would otherwise still
        // show.
        clear_rect(0, 0, 79, 24);
        set_cursor(10, 0);
        write_text(c.text);
        EXPECT_EQ(cursor_col, c.col) << c.text;
        EXPECT_EQ(cursor_row, c.row) << c.text;
        EXPECT_EQ(dev.row_text(0), c.row0) << c.text;
        EXPECT_EQ(dev.row_text(1), c.row1) << c.text;
    }
    set_cursor(0, 3);
    write_text("\b\bq");
    EXPECT_EQ(dev.row_text(3), "q");  // never left of column 0
}

TEST_F(ScreenTest, TextIsWrittenThroughTheCodePageInTheCurrentColour)
{
    set_colour(0x1E);
    set_cursor(0, 2);
    // Byte 0x82 is é in code page 850, and row_text gives the row as UTF-8, hence the two bytes c3
    // a9. On the screen é takes the one cell in column 3, and the wide text goes on in column 4.
    write_text("caf\x82");
    EXPECT_EQ(dev.row_text(2), "caf\xc3\xa9");
    EXPECT_EQ(dev.attr_at(3, 2), 0x1E);
    write_text_wide(u"\u2554x");
    EXPECT_EQ(dev.row_text(2), "caf\xc3\xa9\xe2\x95\x94x");
}

// The programs run the console in 437 or 850, whose characters an index's bytes are: Windows
// 1252, which the console could show, changes nothing, so café typed as 850's byte 0x82 is
// still shown as café.
TEST_F(ScreenTest, OnlyThePagesOfAnIndexsBytesBecomeTheProgramsCodePage)
{
    struct Case {
        int asked;
        int in_force;
    };
    for (const Case c : {Case{437, 437}, Case{1252, 850}, Case{850, 850}, Case{1250, 850}}) {
        SCOPED_TRACE(c.asked);
        // Each case starts again from 850; otherwise a refused page would leave the 437 of the
        // first case in force.
        set_output_code_page(850);
        set_output_code_page(c.asked);
        EXPECT_EQ(code_page, c.in_force);
        EXPECT_EQ(dev.output_code_page(), c.in_force);
        set_cursor(0, 2);
        // 0x82 is é in both 437 and 850, so one expected text serves all four cases.
        write_text("caf\x82");
        EXPECT_EQ(dev.row_text(2), "caf\xc3\xa9");
    }
}

TEST_F(ScreenTest, CursorSettersKeepCoordinatesInRange)
{
    // Each coordinate is checked by itself: -1 leaves the column at 3 while the row still becomes
    // 5, and row 25 is refused while column 7 is taken.
    set_cursor(3, 4);
    set_cursor(-1, 5);
    EXPECT_EQ(cursor_col, 3);
    EXPECT_EQ(cursor_row, 5);
    set_cursor(7, 25);
    EXPECT_EQ(cursor_col, 7);
    EXPECT_EQ(cursor_row, 5);
    EXPECT_EQ(dev.cursor().col, 0);  // the console cursor moves only when shown
    show_cursor();
    EXPECT_EQ(dev.cursor().col, 7);

    struct Case {
        int base, offset, result, col, row;
    };
    // The offset counts cells from the start of the base row: from row 2, 85 = 80 + 5 gives row 3,
    // column 5. The last two cases expect 78, 24 because a refusal leaves the cursor where the
    // case before put it.
    const Case cases[] = {
        {2, 85, 0, 5, 3},
        {24, 78, 0, 78, 24},
        {24, 79, -1, 78, 24},  // the bottom-right cell is refused
        {23, 160, -1, 78, 24}, // below the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set_cursor_at_offset(c.base, c.offset), c.result) << c.offset;
        EXPECT_EQ(cursor_col, c.col) << c.offset;
        EXPECT_EQ(cursor_row, c.row) << c.offset;
    }
}

TEST_F(ScreenTest, SavedCursorAndCursorShapes)
{
    set_cursor(4, 6);
    save_cursor();
    set_cursor(9, 9);
    // Unlike set_cursor, this moves the device's cursor too, with no show_cursor call.
    restore_cursor();
    EXPECT_EQ(dev.cursor().col, 4);
    EXPECT_EQ(dev.cursor().row, 6);

    struct Case {
        int code;
        int size;
        bool visible;
    };
    // Code 7 brings up the size given here, and the hidden shape keeps it and changes only the
    // visibility. The thin shape comes right after the hidden one, so it also shows that a shape
    // makes the cursor visible again.
    set_cursor_info(30, true);
    const Case cases[] = {{7, 30, true},        {CURSOR_HIDDEN, 30, false},
                          {CURSOR_THIN, 1, true}, {CURSOR_INSERT, 99, true},
                          {CURSOR_OVERWRITE, 50, true}, {CURSOR_BLOCK, 100, true}};
    for (const auto& c : cases) {
        set_cursor_shape(c.code);
        EXPECT_EQ(dev.cursor().size, c.size) << c.code;
        EXPECT_EQ(dev.cursor().visible, c.visible) << c.code;
    }
}

TEST_F(ScreenTest, PutCharWrapsExceptOnTheLastRow)
{
    set_cursor(79, 5);
    put_char('x');
    EXPECT_EQ(cursor_col, 0);
    EXPECT_EQ(cursor_row, 6);
    // There is no row to go on to, so the cursor rests in column 80, one past the last cell, and
    // '\r' brings it back without touching the y.
    set_cursor(79, 24);
    put_char_wide(u'y');
    EXPECT_EQ(cursor_col, 80);
    EXPECT_EQ(cursor_row, 24);
    put_char_coloured('\r', 7);
    EXPECT_EQ(cursor_col, 0);
    EXPECT_EQ(dev.row_text(24).back(), 'y');
    // A colour of -1 stands for the current text_colour.
    put_cell(2, 2, 'k', -1);
    put_cell(3, 2, 'm', 0x4F);
    EXPECT_EQ(dev.attr_at(2, 2), text_colour);
    EXPECT_EQ(dev.attr_at(3, 2), 0x4F);
}

TEST_F(ScreenTest, ColourSwitches)
{
    set_colour(0x17);
    use_alternate_colour();
    EXPECT_EQ(text_colour, colour_entry_caret);
    restore_saved_colour();
    EXPECT_EQ(text_colour, 0x17);
    // Bright is the bit 0x08 of the colour: 0x17 | 0x08 = 0x1F, and switching it off gives 0x17
    // again.
    bright_on();
    EXPECT_EQ(text_colour, 0x1F);
    bright_off();
    EXPECT_EQ(text_colour, 0x17);
}

TEST_F(ScreenTest, ClearingStaysInsideTheArea)
{
    // The screen starts full of letters so that cleared cells stand out. row_text leaves out
    // trailing blanks, so the length of a row tells where the clearing began.
    fill_screen();
    set_colour(0x20);
    clear_rect(0, 0, 80, 0);   // right edge is one past the last column: refused
    clear_rect(5, 3, 4, 3);    // left beyond right: refused
    EXPECT_EQ(dev.row_text(0).size(), 80u);
    EXPECT_EQ(dev.row_text(3).substr(4, 2), "hi");
    clear_rect(78, 24, 79, 24);
    EXPECT_EQ(dev.row_text(24).size(), 78u);
    EXPECT_EQ(dev.attr_at(79, 24), 0x20);

    clear_rect_in_colour(0x30, 0, 1, 1, 1);
    EXPECT_EQ(dev.attr_at(0, 1), 0x30);
    EXPECT_EQ(text_colour, 0x20);

    set_cursor(70, 5);
    clear_to_eol();
    EXPECT_EQ(dev.row_text(5).size(), 70u);
    // The area's right edge is exclusive: columns 10 to 19 are cleared while 9 and 20 keep their
    // letters. Row 22 is blank from column 10 although the cursor stood in 15, so whole rows of
    // the area go, from the cursor's row down.
    output_area = {10, 0, 20, 25};
    set_cursor(15, 22);
    clear_to_bottom();
    for (int row : {22, 24}) {
        const std::string text = dev.row_text(row);
        EXPECT_EQ(text.substr(10, 10), std::string(10, ' ')) << row;
        EXPECT_NE(text[9], ' ') << row;
        EXPECT_NE(text[20], ' ') << row;
    }
    EXPECT_NE(dev.row_text(21)[15], ' ');

    // The narrow area is still set, yet the whole row is blanked: clear_screen does not keep to
    // the area. It uses colour_background without changing text_colour.
    clear_screen();
    EXPECT_EQ(dev.row_text(10), "");
    EXPECT_EQ(dev.attr_at(40, 10), colour_background);
    EXPECT_EQ(text_colour, 0x20);
    EXPECT_EQ(cursor_col, 0);
    EXPECT_EQ(cursor_row, 0);
}

TEST_F(ScreenTest, RectanglesRoundTripAsWideCells)
{
    fill_screen();
    // Both edges are inclusive, so columns 10 to 12 and rows 3 to 4 make 3 x 2 = 6 cells, stored
    // row by row; cells[3] starts the second row.
    std::vector<WideCell> cells(6);
    ASSERT_TRUE(read_screen_rect(10, 3, 12, 4, cells));
    EXPECT_EQ(cells[0].ch, u'n');
    EXPECT_EQ(cells[3].ch, u'o');
    clear_screen();
    ASSERT_TRUE(write_screen_rect(0, 0, 2, 1, cells));
    EXPECT_EQ(dev.row_text(0), "nop");
    EXPECT_EQ(dev.row_text(1), "opq");

    EXPECT_FALSE(read_screen_rect(78, 0, 80, 0, cells));  // off the screen
    // Columns 0 to 9 need ten cells and the vector holds six.
    EXPECT_FALSE(read_screen_rect(0, 0, 9, 0, cells));   // buffer too small
    EXPECT_FALSE(write_screen_rect(0, 0, 0, 0, {}));
}

TEST_F(ScreenTest, DrivesArePaths)
{
    // The result has three values: 1 for the separator, 0 for the letter and -1 for the digit.
    EXPECT_EQ(check_drive('/'), 1);
    EXPECT_EQ(check_drive('C'), 0);
    EXPECT_EQ(check_drive('1'), -1);
}

}  // namespace
}  // namespace veldor
