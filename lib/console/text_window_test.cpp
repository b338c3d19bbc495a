/*
 * Exercises text windows on a simulated console of 80 by 25 cells. A typical test fills the
 * screen, opens windows, draws or moves them, and compares what the device shows with exact cells
 * or with a snapshot taken beforehand. Closing has to undo the opening completely, so overlapping
 * windows are closed newest first, by hand or by guards. The rest pins down the geometry: how
 * rectangles are fitted to the screen, which texts fit, and how clicks and output map to window
 * cells.
 */
#include "console/text_window.h"

#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/program_exit.h"
#include "console/recovery_jump.h"
#include "console_fixture.h"
#include "indexdata/library_variant.h"

#include <gtest/gtest.h>

#include <vector>

namespace veldor {
namespace {

class TextWindowTest : public testing::ConsoleTest {
protected:
    // Holds the cell text, the attributes and the library's own cursor position, so one comparison
    // shows whether a closed window left a trace.
    struct Snapshot {
        std::vector<std::string> text;
        std::vector<std::vector<std::uint16_t>> attrs;
        int col, row;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const { return {dev.text(), dev.attrs(), cursor_col, cursor_row}; }
};

// The two windows share columns 30 to 40 of rows 12 to 15. The inner one saves pieces of the outer
// one there, so it has to close first, or those pieces would be put back on a restored screen.
TEST_F(TextWindowTest, OpeningAndClosingLeavesTheScreenAsItWas)
{
    fill_screen();
    set_cursor(33, 7);
    show_cursor();
    const Snapshot before = snapshot();

    TextWindow outer, inner;
    window_open(outer, 10, 5, 40, 15, 0x1F, BORDER_DOUBLE, "bottom", u"Title");
    EXPECT_EQ(cells(10, 5, 1), "\xe2\x95\x94");  // double top-left corner
    EXPECT_EQ(dev.attr_at(20, 10), 0x1F);
    EXPECT_EQ(text_colour, 0x1F);
    window_open(inner, 30, 12, 60, 20, 0x2E, BORDER_SINGLE);
    // The %h directive takes a packed position, and 0 is the first cell inside the border.
    window_printf(inner, "%hinside", 0);
    window_close(inner);
    window_close(outer);
    EXPECT_EQ(snapshot(), before);
    // The snapshot holds the library's cursor variables, so the device's cursor needs a check of
    // its own.
    EXPECT_EQ(dev.cursor().col, 33);
    EXPECT_EQ(dev.cursor().row, 7);
}

// Guards close in the reverse order of opening on every way out: a return, or a jump or a
// program exit unwinding through them. A window closed early is not closed again.
TEST_F(TextWindowTest, GuardsCloseWindowsOnEveryWayOut)
{
    fill_screen();
    set_cursor(12, 4);
    const Snapshot before = snapshot();
    {
        TextWindow outer, inner;
        const WindowGuard outer_guard{window_open(outer, 10, 5, 40, 15, 0x1F, BORDER_DOUBLE)};
        const WindowGuard inner_guard{window_open(inner, 30, 12, 60, 20, 0x2E, BORDER_SINGLE)};
        window_printf(inner, "%hinside", 0);
    }
    EXPECT_EQ(snapshot(), before);
    // The window lives inside the lambda, so nothing but the unwinding of the exception can close
    // it before the screen is compared again.
    EXPECT_THROW(
        {
            TextWindow box;
            const WindowGuard guard{window_open(box, 5, 5, 50, 10, 0x4F, BORDER_SINGLE)};
            throw RecoveryJump{1};
        },
        RecoveryJump);
    EXPECT_EQ(snapshot(), before);
    EXPECT_THROW(
        {
            MessageBox box;
            const MessageBoxGuard guard{box};
            message_box_create(box, "going", 0x4F, 3, 3);
            throw ProgramExit{1};
        },
        ProgramExit);
    EXPECT_EQ(snapshot(), before);

    {
        TextWindow box;
        WindowGuard guard{window_open(box, 30, 12, 60, 20, 0x2E, BORDER_SINGLE)};
        guard.close();
        // The cell lies inside the closed window's rectangle. A second close at the end of the
        // scope would put the saved background back and wipe out the Z.
        put_cell(55, 18, 'Z', 0x07);
    }
    EXPECT_EQ(cells(55, 18, 1), "Z");
}

// A console that has gone keeps what it showed: the window a program waited in when its
// script ran out stays, for the screen dump and the tests to read.
TEST_F(TextWindowTest, AConsoleThatRanOutKeepsItsWindows)
{
    const auto wait_in_window = [] {
        TextWindow box;
        const WindowGuard guard{window_open(box, 5, 5, 50, 10, 0x4F, BORDER_SINGLE)};
        window_printf(box, "%hwaiting", 0);
        get_key(0, 0);
    };
    // No key is queued, so get_key throws while the window is open, and the guard leaves the
    // window standing.
    EXPECT_THROW(wait_in_window(), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("waiting"));
    // Without this the second window would save the leftover text as its background and show it
    // again on closing.
    clear_screen();
    dev.key(plat::con::VK_RETURN);
    wait_in_window();
    EXPECT_FALSE(screen_shows("waiting"));
}

// A rectangle that sticks out is shifted and keeps its size: columns 70 to 85 move left by 6 to 64
// to 79. One larger than the screen is cut to the full extent instead, as columns -5 to 90 become
// 0 to 79.
TEST_F(TextWindowTest, WindowsArePulledOntoTheScreen)
{
    struct Case {
        int left, top, right, bottom;
        int want_left, want_top, want_right, want_bottom;
    };
    const Case cases[] = {
        {-3, 2, 10, 6, 0, 2, 13, 6},
        {70, 2, 85, 6, 64, 2, 79, 6},
        {-5, 2, 90, 6, 0, 2, 79, 6},  // wider than the screen
        {5, 20, 9, 27, 5, 17, 9, 24},
        {5, -2, 9, 30, 5, 0, 9, 24},
    };
    for (const auto& c : cases) {
        TextWindow w;
        window_open(w, c.left, c.top, c.right, c.bottom, 0x70, BORDER_NONE);
        EXPECT_EQ(w.left, c.want_left) << c.left;
        EXPECT_EQ(w.top, c.want_top) << c.top;
        EXPECT_EQ(w.right, c.want_right) << c.right;
        EXPECT_EQ(w.bottom, c.want_bottom) << c.bottom;
        window_close(w);
    }
}

// In the tools variant the rectangle keeps its coordinates even past the last column, 79. The part
// on the screen is still drawn, and closing still restores it.
TEST_F(TextWindowTest, ToolsBuildLeavesWindowsWhereTheyAre)
{
    library_variant = LibraryVariant::tools;
    fill_screen();
    const Snapshot before = snapshot();
    TextWindow w;
    window_open(w, 75, 2, 85, 6, 0x70, BORDER_SINGLE);
    EXPECT_EQ(w.left, 75);
    EXPECT_EQ(w.right, 85);
    EXPECT_EQ(dev.attr_at(79, 3), 0x70);
    window_close(w);
    EXPECT_EQ(snapshot(), before);
}

// A window in the top-left corner has no column to its left and no row above, so those strips are
// absent. The others leave out the corners: 5 cells for the height and 10 for the width.
TEST_F(TextWindowTest, SurroundStripsStopAtTheScreenEdges)
{
    fill_screen();
    const Snapshot before = snapshot();
    TextWindow w;
    window_open(w, 0, 0, 9, 4, 0x70, BORDER_SINGLE);
    EXPECT_FALSE(w.left_strip.has_value());
    EXPECT_FALSE(w.strip_above.has_value());
    ASSERT_TRUE(w.right_strip.has_value());
    ASSERT_TRUE(w.strip_below.has_value());
    EXPECT_EQ(w.right_strip->size(), 5u);
    EXPECT_EQ(w.strip_below->size(), 10u);
    // Something drawn beside the window goes when the window closes.
    put_cell(10, 2, '#', 0x4F);
    window_close(w);
    EXPECT_EQ(snapshot(), before);
}

// A hidden window keeps its image, so text written before hiding comes back on showing and travels
// with a move. A refused move leaves both place and picture alone.
TEST_F(TextWindowTest, HideShowAndMove)
{
    fill_screen();
    const Snapshot before = snapshot();
    TextWindow w;
    window_open(w, 5, 5, 15, 8, 0x1F, BORDER_SINGLE);
    window_printf(w, "%hhi", 0);
    window_hide(w);
    EXPECT_EQ(window_is_visible(w), 0);
    // Only the text is compared, since the window is still open and the cursor need not be back
    // yet.
    EXPECT_EQ(dev.text(), before.text);
    window_hide(w);  // already hidden: nothing changes
    toggle_window(&w);
    EXPECT_EQ(cells(6, 6, 2), "hi");
    toggle_window(nullptr);

    EXPECT_EQ(window_move(w, -6, 0), -1);  // would leave the screen
    EXPECT_EQ(w.left, 5);
    // The bottom edge would go from row 8 to row 25, one past the last row.
    EXPECT_EQ(window_move(w, 0, 17), -1);
    EXPECT_EQ(cells(6, 6, 2), "hi");

    window_hide(w);
    EXPECT_EQ(window_move(w, 2, 1), 0);  // a hidden window is shown at its new place
    EXPECT_EQ(window_is_visible(w), 1);
    // The text stood at (6, 6), the first inner cell, and has moved by the same 2 columns and 1
    // row as the window.
    EXPECT_EQ(cells(8, 7, 2), "hi");
    window_close(w);
    EXPECT_EQ(dev.text(), before.text);
    EXPECT_EQ(dev.attrs(), before.attrs);
}

TEST_F(TextWindowTest, TitlesAndBottomTextsAreCentredWhenTheyFit)
{
    TextWindow w;
    // right - left is 10: a bottom text or title of 10 characters is drawn, from the column
    // after the left corner over the right one.
    window_open(w, 0, 0, 10, 4, 0x70, BORDER_SINGLE, "0123456789", u"abcdefghij");
    EXPECT_EQ(cells(0, 4, 11), "\xe2\x94\x94" "0123456789");
    EXPECT_EQ(cells(0, 0, 11), "\xe2\x94\x8c" "abcdefghij");
    TextWindow longer;
    window_open(longer, 0, 6, 10, 8, 0x70, BORDER_SINGLE, "0123456789X", u"abcdefghijk");
    EXPECT_EQ(cells(0, 8, 11).find('0'), std::string::npos);  // one too long: not drawn
    EXPECT_EQ(cells(0, 6, 11).find('a'), std::string::npos);
    window_close(longer);
    // window_title wants one character less.
    window_title(w, "0123456789", 2);
    EXPECT_EQ(dev.row_text(2).find('0'), std::string::npos);
    window_title(w, "abc", 2);
    EXPECT_EQ(cells(4, 2, 3), "abc");  // (10 - 3) / 2 + 1 from the left
    window_close(w);

    TextWindow plain;
    window_open(plain, 20, 5, 40, 7, 0x70, BORDER_NONE, "100%d", u"T");
    EXPECT_NE(dev.row_text(7).find("100%d"), std::string::npos);  // shown as text
    // The same centring as above: (20 - 1) / 2 + 1 is 10, counted from column 20.
    EXPECT_EQ(cells(30, 5, 1), "T");
    window_close(plain);
}

// Writing and row hits count from the window's top-left corner, border included, while
// window_cell_at counts from the first cell inside the border. Screen cell (12, 6) is therefore
// hit row 1 but cell (1, 0).
TEST_F(TextWindowTest, CellsAndHits)
{
    TextWindow w;
    window_open(w, 10, 5, 20, 9, 0x1F, BORDER_SINGLE);
    // Attribute 0 takes the window's colour, 0x1F; the next call gives its own.
    window_put_char(w, 'a', 2, 1, 0);
    window_put_char_wide(w, u'\u00e9', 3, 1, 0x4E);
    EXPECT_EQ(dev.attr_at(12, 6), 0x1F);
    EXPECT_EQ(dev.attr_at(13, 6), 0x4E);
    EXPECT_EQ(cells(12, 6, 2), "a\xc3\xa9");

    struct Case {
        int col, row;
        bool top_line;
        int hit_row;
        int cell_col, cell_row;
    };
    const Case cases[] = {
        {12, 6, false, 1, 1, 0},
        {10, 6, false, 1, -1, -1},   // on the border
        {15, 9, false, 4, -1, -1},
        {25, 6, false, -1, -1, -1},
        {15, 0, true, -1, 15, MENU_BAR_ROW},
        {15, 0, false, -1, -1, -1},
    };
    for (const auto& c : cases) {
        const auto position = pack_position(c.col, c.row);
        EXPECT_EQ(window_hit_row(w, position), c.hit_row) << c.col << "," << c.row;
        const auto cell = window_cell_at(w, position, c.top_line);
        EXPECT_EQ(position_column(cell), c.cell_col) << c.col << "," << c.row;
        EXPECT_EQ(position_row(cell), c.cell_row) << c.col << "," << c.row;
    }
    window_set_cursor(w, 1, 1);
    EXPECT_EQ(dev.cursor().col, 11);
    EXPECT_EQ(dev.cursor().row, 6);
    EXPECT_EQ(window_left(w) + window_right(w) + window_top(w) + window_bottom(w), 44);
    window_close(w);
}

// The border leaves 8 columns, 11 to 18, and 2 rows, 6 and 7, so twelve characters wrap after the
// eighth.
TEST_F(TextWindowTest, FormattedOutputStaysInsideTheWindow)
{
    set_colour(0x07);
    TextWindow w;
    window_open(w, 10, 5, 19, 8, 0x1F, BORDER_SINGLE);
    // Opening left 0x1F as the current colour. Setting another one shows that printing uses the
    // window's colour and then puts the caller's back.
    set_colour(0x07);
    window_printf(w, "%h123456789ABC", 0);
    EXPECT_EQ(cells(11, 6, 8), "12345678");
    EXPECT_EQ(cells(11, 7, 4), "9ABC");
    EXPECT_EQ(dev.attr_at(11, 6), 0x1F);
    EXPECT_EQ(text_colour, 0x07);
    EXPECT_EQ(output_area, (OutputArea{0, 0, 80, 25}));
    EXPECT_EQ(window_printf(w, "%h!", 2 * 256), -1);  // the bottom border is outside

    window_printf_outer(w, "%hX", 0);
    EXPECT_EQ(cells(10, 5, 1), "X");
    // The position packs the row times 256 plus the column: row 1, column 7 inside the border is
    // screen cell (18, 7), the last inner one.
    window_printf_wide(w, u"%h\u0416", 1 * 256 + 7);
    EXPECT_EQ(cells(18, 7, 1), "\xd0\x96");

    set_cursor(13, 6);
    text_colour = 0x1F;
    clear_window_line(w);
    // Blanking runs from the cursor at column 13 to column 18, so the two characters before it and
    // the border at 19 stay.
    EXPECT_EQ(cells(11, 6, 9), "12      \xe2\x94\x82");
    window_close(w);
}

}  // namespace
}  // namespace veldor
