#include "console/screen_redraw.h"

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/text_window.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::con::Size;

class ScreenRedrawTest : public testing::ConsoleTest {
protected:
    ScreenRedrawTest() : ConsoleTest({100, 30}) {}

    // The terminal changes to `size`, as a resize record would bring it.
    void terminal_becomes(Size size)
    {
        dev.set_largest_window({std::max(size.cols, 80), std::max(size.rows, 25)});
        dev.resize(size.cols, size.rows);
    }
    Size console() const { return {screen_cols, screen_rows}; }
};

// The console takes the terminal's size, within the size the program asked for and never
// under 80 x 25.
TEST_F(ScreenRedrawTest, TheConsoleFollowsTheTerminalWithinTheSizeAskedFor)
{
    struct Case {
        Size asked;  // {0, 0}: nothing asked for
        Size terminal;
        Size expected;
    };
    const Case cases[] = {
        {{0, 0}, {120, 40}, {120, 40}},
        {{0, 0}, {80, 25}, {80, 25}},
        {{110, 35}, {120, 40}, {110, 35}},
        {{110, 35}, {90, 28}, {90, 28}},
    };
    for (const Case& c : cases) {
        reset_library_state();
        dev.set_largest_window({100, 30});
        console_init();
        if (c.asked.cols > 0) {
            dev.set_largest_window({200, 200});
            console_resize(static_cast<std::int16_t>(c.asked.cols),
                           static_cast<std::int16_t>(c.asked.rows));
        }
        dev.set_largest_window(c.terminal);
        follow_terminal_size(c.terminal);
        EXPECT_EQ(console(), c.expected) << c.terminal.cols << "x" << c.terminal.rows;
        EXPECT_EQ(dev.buffer_size(), c.expected);
    }
}

// A screen that draws itself is drawn at the new size, the windows open over it are put back
// on top, and a window closed afterwards leaves the new screen under it, not the old one.
TEST_F(ScreenRedrawTest, ScreensDrawAgainUnderTheirOpenWindows)
{
    const auto draw = [] {
        clear_screen();
        put_cell(screen_cols - 1, screen_rows - 1, 'Z', 0x07);
        set_cursor(0, screen_rows - 1);
        cprintf("foot %d", static_cast<int>(screen_rows));
    };
    draw();
    const RedrawOnResize redraw{draw};
    TextWindow box;
    window_open(box, 10, 5, 30, 9, 0x1F, BORDER_SINGLE);
    window_printf(box, "%hin the box", (1 << 8) + 1);
    const auto box_rows = [this] {
        std::vector<std::string> rows;
        for (int row = 5; row <= 9; ++row)
            rows.push_back(cells(10, row, 21));
        return rows;
    };
    const std::vector<std::string> box_before = box_rows();

    dev.set_largest_window({120, 40});
    EXPECT_TRUE(follow_terminal_size({120, 40}));
    EXPECT_EQ(dev.row_text(39).substr(0, 7), "foot 40");
    EXPECT_EQ(dev.cell_at(119, 39).ch, u'Z');
    EXPECT_EQ(dev.row_text(29), "");
    EXPECT_EQ(box_rows(), box_before);

    window_close(box);
    for (int row = 5; row <= 9; ++row)
        EXPECT_EQ(dev.row_text(row), "") << row;
    EXPECT_EQ(dev.row_text(39).substr(0, 7), "foot 40");
}

// Without a screen that draws itself the old image stays where it fits.
TEST_F(ScreenRedrawTest, AScreenWithoutItsOwnDrawingKeepsWhatFits)
{
    fill_screen();
    const std::string top = dev.row_text(0);
    dev.set_largest_window({80, 25});
    follow_terminal_size({80, 25});
    EXPECT_EQ(dev.row_text(0), top.substr(0, 80));
    EXPECT_EQ(console(), (Size{80, 25}));
}

// A terminal under 80 x 25 shows the one line, drops the keys typed meanwhile, and the screen
// comes back once the terminal has grown.
TEST_F(ScreenRedrawTest, ATooSmallTerminalAsksForALargerWindowUntilItGrows)
{
    int draws = 0;
    const RedrawOnResize redraw{counted_screen(draws, "the screen")};
    terminal_becomes({60, 20});
    dev.type("x");
    terminal_becomes({70, 30});
    dev.type("y");
    terminal_becomes({90, 26});
    dev.type("a");

    EXPECT_EQ(get_key(0, 0), 'a');
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(console(), (Size{90, 26}));
    EXPECT_EQ(dev.row_text(0), "the screen");
}

// The line shown while the terminal is too small (checked as the program shows it).
TEST_F(ScreenRedrawTest, TheLineAskingForALargerWindowIsShownAlone)
{
    dev.set_largest_window({80, 25});
    // Waiting on the line: the script runs out while it is shown.
    try {
        follow_terminal_size({79, 25});
    } catch (...) {
    }
    EXPECT_EQ(dev.row_text(0), std::string(WINDOW_TOO_SMALL_TEXT).substr(0, 79));
    EXPECT_EQ(dev.row_text(1), WINDOW_TOO_SMALL_LEAVE_TEXT);
    EXPECT_EQ(dev.row_text(2), "");
}

// Waiting for a larger window, a key of no use there is dropped, but Ctrl+C, F1 or Ctrl+Q leave
// as a hang-up does: the wait for the key throws TerminalGone, the console has ended, and
// nothing typed after them is read.
TEST_F(ScreenRedrawTest, TheKeysThatLeaveAQuestionLeaveTheWaitForALargerWindow)
{
    const struct {
        const char* what;
        std::function<void(plat::con::MemoryDevice&)> press;
    } keys[] = {
        {"Ctrl+C", [](plat::con::MemoryDevice& d) { d.ctrl('C'); }},
        {"F1", [](plat::con::MemoryDevice& d) { d.key(plat::con::VK_F1); }},
        {"Ctrl+Q", [](plat::con::MemoryDevice& d) { d.ctrl('q'); }},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.what);
        plat::con::MemoryDevice terminal({100, 30});
        plat::con::set_device(&terminal);
        reset_library_state();
        console_init();
        int draws = 0;
        const RedrawOnResize redraw{counted_screen(draws, "the screen")};
        terminal.set_largest_window({80, 25});
        terminal.resize(70, 20);
        terminal.type("x");
        key.press(terminal);
        terminal.type("a");
        terminal.resize(100, 30);
        EXPECT_THROW(get_key(0, 0), plat::con::TerminalGone);
        EXPECT_TRUE(terminal.ended());
        EXPECT_FALSE(terminal.wait_input(0));
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(terminal.row_text(0), WINDOW_TOO_SMALL_TEXT);
    }
    plat::con::set_device(&dev);
}

// KEY_RESIZE reaches only a caller that asked for it, after the screens drew themselves.
TEST_F(ScreenRedrawTest, OnlyACallerThatAsksGetsTheResizeAsAKey)
{
    terminal_becomes({110, 32});
    dev.type("a");
    EXPECT_EQ(get_key(0, 0), 'a');
    EXPECT_EQ(console(), (Size{110, 32}));

    terminal_becomes({100, 30});
    dev.type("b");
    const ScopedValue wanted{resize_key_wanted, true};
    EXPECT_EQ(get_key(0, 0), KEY_RESIZE);
    EXPECT_EQ(console(), (Size{100, 30}));
    EXPECT_EQ(get_key(0, 0), 'b');
}

// A wait for one key keeps what it shows over a screen that draws itself, takes no resize for
// an answer, and leaves the screen to draw itself at the next key read, a caller that asks for
// resizes hearing of it then.
TEST_F(ScreenRedrawTest, AWaitForOneKeyKeepsItsScreenUntilTheNextRead)
{
    int draws = 0;
    const RedrawOnResize redraw{counted_screen(draws, "the menu")};
    for (const bool wanted : {false, true}) {
        SCOPED_TRACE(wanted);
        draws = 0;
        const ScopedValue resize_key{resize_key_wanted, wanted};
        clear_screen();
        cprintf("the report");
        terminal_becomes({wanted ? 120 : 110, 40});
        dev.type("ab");
        EXPECT_EQ(await_key(), 'a');
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(dev.row_text(0), "the report");
        EXPECT_EQ(console(), (Size{wanted ? 120 : 110, 40}));

        if (wanted) {
            EXPECT_EQ(get_key(0, 0), KEY_RESIZE);
        }
        EXPECT_EQ(get_key(0, 0), 'b');
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(dev.row_text(0), "the menu");
    }
}

// A screen kept at a wait that has gone since owes nothing, and one registered after the
// wait was drawn at the new size: the next key read draws neither.
TEST_F(ScreenRedrawTest, AScreenGoneSinceAWaitIsNotDrawnAgain)
{
    int draws = 0;
    {
        const RedrawOnResize beneath{[&draws] { ++draws; }};
        terminal_becomes({120, 40});
        dev.type("a");
        EXPECT_EQ(await_key(), 'a');
    }
    const RedrawOnResize next{[&draws] { ++draws; }};
    const ScopedValue resize_key{resize_key_wanted, true};
    dev.type("b");
    EXPECT_EQ(get_key(0, 0), 'b');
    EXPECT_EQ(draws, 0);
}

// What a wait registered as what it shows is drawn at the new size while the wait goes on,
// the cursor where that drawing leaves it; the screen beneath draws itself only after the
// wait.
TEST_F(ScreenRedrawTest, WhatAWaitShowsIsDrawnAgainOverTheScreenItKeeps)
{
    int menu_draws = 0;
    const RedrawOnResize menu{counted_screen(menu_draws, "the menu")};
    const auto report = [] {
        clear_screen();
        cprintf("a report %d wide", static_cast<int>(screen_cols));
    };
    report();
    {
        const ShownWhileWaiting shown{report};
        terminal_becomes({120, 40});
        dev.type("a");
        EXPECT_EQ(await_key(), 'a');
        EXPECT_EQ(dev.row_text(0), "a report 120 wide");
        EXPECT_EQ(cursor_col, 17);
        EXPECT_EQ(cursor_row, 0);
        EXPECT_EQ(menu_draws, 0);
    }
    dev.type("b");
    EXPECT_EQ(get_key(0, 0), 'b');
    EXPECT_EQ(menu_draws, 1);
    EXPECT_EQ(dev.row_text(0), "the menu");
}

// A box opened over what a wait shows, its question waiting, is put back over that drawing
// with the cursor where the question left it, not where the drawing beneath leaves it.
TEST_F(ScreenRedrawTest, ABoxOverWhatAWaitShowsKeepsTheCursorAtItsQuestion)
{
    const auto report = [] {
        clear_screen();
        cprintf("a report %d wide", static_cast<int>(screen_cols));
    };
    report();
    const ShownWhileWaiting shown{report};
    TextWindow box;
    window_open(box, 20, 10, 60, 14, 0x1F, BORDER_SINGLE);
    window_printf(box, "%hInterrupt (Y or N)? ", 0);
    const int col = cursor_col;
    const int row = cursor_row;
    ASSERT_EQ(row, 11);
    terminal_becomes({120, 40});
    dev.type("a");
    EXPECT_EQ(await_key(), 'a');
    EXPECT_EQ(dev.row_text(0), "a report 120 wide");
    EXPECT_NE(cells(20, 11, 41).find("Interrupt (Y or N)?"), std::string::npos);
    EXPECT_EQ(cursor_col, col);
    EXPECT_EQ(cursor_row, row);
    window_close(box);
}

// A wait's prompt on the bottom row goes to the new bottom row, its old place blanked, and the
// cursor after it; a prompt above the bottom row stays where it is. What the wait shows above
// its prompt keeps what fits.
TEST_F(ScreenRedrawTest, AWaitsPromptStaysInView)
{
    struct Case {
        std::vector<Size> terminals;  // one after another while the prompt waits
        int row;                      // of the prompt, on the 100 x 30 screen
        int moved_to;
        std::vector<int> left;  // rows the prompt stood on before, blank now
    };
    const Case cases[] = {
        {{{120, 40}}, 29, 39, {29}},
        {{{80, 25}}, 29, 24, {}},
        {{{80, 25}}, 10, 10, {}},
        {{{120, 40}, {120, 45}}, 29, 44, {29, 39}},
        {{{80, 25}, {120, 40}}, 29, 39, {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved_to);
        terminal_becomes({100, 30});
        dev.type("x");
        get_key(0, 0);
        clear_screen();
        set_cursor(0, 3);
        cprintf("the report");
        set_cursor(0, c.row);
        cprintf("Press any key ==> ");
        for (const Size terminal : c.terminals)
            terminal_becomes(terminal);
        dev.type("a");
        EXPECT_EQ(await_key(), 'a');
        EXPECT_EQ(dev.row_text(c.moved_to), "Press any key ==>");
        EXPECT_EQ(cursor_col, 18);
        EXPECT_EQ(cursor_row, c.moved_to);
        EXPECT_EQ(dev.row_text(3), "the report");
        for (const int row : c.left)
            EXPECT_EQ(dev.row_text(row), "") << row;
    }
}

// Over a mark, a screen registered later draws itself at the new size and the windows opened
// after the mark are put back over it; the windows opened before it stay under that screen,
// and the screens registered before it draw themselves once it has gone.
TEST_F(ScreenRedrawTest, WhatOpensOverAMarkDrawsAtTheNewSize)
{
    int beneath_draws = 0;
    const RedrawOnResize beneath{[&beneath_draws] { ++beneath_draws; }};
    TextWindow before;
    window_open(before, 2, 2, 20, 4, 0x1F, BORDER_SINGLE);
    {
        const ScreenKeptOnResize kept;
        const auto over = [] {
            clear_screen();
            set_cursor(0, screen_rows - 1);
            cprintf("over %d", static_cast<int>(screen_rows));
        };
        over();
        const RedrawOnResize redraw{over};
        TextWindow after;
        window_open(after, 30, 5, 50, 8, 0x1F, BORDER_SINGLE);
        window_printf(after, "%hafter", 0);
        const std::string shown = cells(30, 6, 21);
        ASSERT_NE(shown.find("after"), std::string::npos) << shown;
        terminal_becomes({120, 40});
        dev.type("a");
        EXPECT_EQ(get_key(0, 0), 'a');
        EXPECT_EQ(dev.row_text(39), "over 40");
        EXPECT_EQ(cells(30, 6, 21), shown);
        EXPECT_EQ(dev.row_text(3), "");
        EXPECT_EQ(beneath_draws, 0);
        window_close(after);
    }
    dev.type("b");
    EXPECT_EQ(get_key(0, 0), 'b');
    EXPECT_EQ(beneath_draws, 1);
    window_close(before);
}

}  // namespace
}  // namespace veldor
