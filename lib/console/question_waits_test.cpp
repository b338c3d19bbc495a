// The library's questions through a resize: over a screen registered to draw itself again,
// the question stays as it showed, its prompt in view, and the screen beneath draws only once
// it is answered; the answer is taken as without the resize.

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/line_editor.h"
#include "console/option_menu.h"
#include "console/program_exit.h"
#include "console/screen_redraw.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class QuestionWaitsTest : public testing::ConsoleTest {
protected:
    QuestionWaitsTest() : ConsoleTest({100, 30}) {}

    // The library as a program starts it, then following the terminal to `size` as at a
    // resize, the screen blank.
    void start_following(Size size)
    {
        reset_library_state();
        console_init();
        dev.set_largest_window(size);
        follow_terminal_size(size);
        clear_screen();
    }
};

TEST_F(QuestionWaitsTest, AQuestionKeepsItsTextAndTakesItsAnswerAfterAResize)
{
    const struct {
        const char* question;       // as it shows once answered
        std::function<void()> ask;  // the keys that answer it
        std::function<int()> wait;
        int answer;
        int row;  // of the prompt at 80 x 25
    } questions[] = {
        {"or press <return> to leave unchanged ==>", [this] { dev.type("k"); },
         [] { return static_cast<int>(ask_letter('C', "first", "sorted", 'Z')); }, 'K', 3},
        // Ctrl+F2: how many times, then the macro key (Alt+F2, slot 1), whose number is then
        // written at the row's start; the digits typed stay after the prompt.
        {"the number of repeats ==> 3",
         [this] { dev.type("3\n").key(VK_F2, STATE_LEFT_ALT); },
         [] {
             set_cursor(0, screen_rows - 1);
             return ask_macro_repeat();
         },
         1, 24},
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(question.question);
        start_following({100, 30});
        int draws = 0;
        const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
        terminal_becomes({80, 25});
        question.ask();
        EXPECT_EQ(question.wait(), question.answer);
        EXPECT_EQ(screen_rows, 25);
        EXPECT_EQ(draws, 0);
        EXPECT_NE(dev.row_text(question.row).find(question.question), std::string::npos)
            << dev.row_text(question.row);
    }
}

// A prompt typed into (the line editor of a caller that does not follow resizes) is a wait as
// well: over a screen registered to draw itself, a resize keeps the screen as it showed, draws
// the prompt and what was typed again, on the new last row when it stood on the last row (the
// row it left blanked), and typing goes on there.
TEST_F(QuestionWaitsTest, APromptTypedIntoStaysInViewThroughAResize)
{
    const struct {
        Size start;
        int row;
        Size terminal;
        int moved_to;
    } cases[] = {
        {{100, 30}, 29, {80, 25}, 24},
        {{80, 25}, 24, {100, 30}, 29},
        {{100, 30}, 4, {80, 25}, 4},
        {{100, 30}, 27, {80, 25}, 24},  // its row is gone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        start_following(c.start);
        int draws = 0;
        const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
        dev.type("2");
        terminal_becomes(c.terminal);
        dev.type("3\n");
        std::string text = "ab";
        EXPECT_EQ(edit_line("Goto line ==>", text, {.row = c.row, .maximum = 20}), KEY_ENTER);
        EXPECT_EQ(text, "ab23");
        EXPECT_EQ(screen_rows, c.terminal.rows);
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(dev.row_text(c.moved_to), "Goto line ==> ab23");
        if (c.moved_to != c.row && c.row < c.terminal.rows) {
            EXPECT_EQ(dev.row_text(c.row), "");
        }
    }
}

// A prompt whose text wraps onto the row below at a narrower screen takes only its own row
// again when the screen grows back: what it wrapped goes.
TEST_F(QuestionWaitsTest, AWrappedPromptLeavesNothingOnTheRowBelowWhenTheScreenGrowsBack)
{
    start_following({132, 43});
    int draws = 0;
    const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
    terminal_becomes({80, 25});
    terminal_becomes({132, 43});
    dev.type("\n");
    // 14 columns of prompt and 90 of text: two rows at 80 columns, one at 132.
    std::string text(90, 'w');
    EXPECT_EQ(edit_line("Heading ==>", text, {.row = 4, .maximum = 100}), KEY_ENTER);
    EXPECT_EQ(screen_rows, 43);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(dev.row_text(4), "Heading ==> " + std::string(90, 'w'));
    EXPECT_EQ(dev.row_text(5), "");
}

// A wait for one key whose prompt stands on the bottom row: when the screen grows the prompt
// goes to the new bottom row, and the terminal's cursor with it, after the prompt.
TEST_F(QuestionWaitsTest, TheCursorFollowsAPromptToTheNewBottomRow)
{
    const struct {
        const char* what;
        std::function<void()> wait;
        int end_column;
    } waits[] = {
        {"press_any_key", [] { press_any_key("Done: "); }, 28},
        {"await_key",
         [] {
             cprintf("Press any key ==> ");
             await_key();
         },
         18},
        {"wait_for_any_key",
         [] {
             cprintf("Press any key ==> ");
             wait_for_any_key();
         },
         18},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.what);
        start_following({80, 25});
        set_cursor(0, screen_rows - 1);
        std::optional<CursorState> seen;
        dev.set_refill([&] {
            if (screen_rows == 25) {
                terminal_becomes({100, 30});
            } else if (!seen) {
                seen = dev.cursor();
                dev.type("x");
            }
        });
        w.wait();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->row, 29);
        EXPECT_EQ(seen->col, w.end_column);
        EXPECT_NE(dev.row_text(29).find("Press any key ==>"), std::string::npos);
    }
}

}  // namespace
}  // namespace veldor
