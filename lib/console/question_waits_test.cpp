// The library's questions of one key (or a few, read below the macro layer) through a resize:
// over a screen registered to draw itself again, the question stays as it showed, its prompt in
// view, and the screen beneath draws only once it is answered; the answer is taken as without
// the resize.

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/option_menu.h"
#include "console/screen_redraw.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class QuestionWaitsTest : public testing::ConsoleTest {
protected:
    QuestionWaitsTest() : ConsoleTest({100, 30}) {}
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
        reset_library_state();
        console_init();
        dev.set_largest_window({100, 30});
        follow_terminal_size({100, 30});
        clear_screen();
        int draws = 0;
        const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
        dev.set_largest_window({80, 25});
        dev.resize(80, 25);
        question.ask();
        EXPECT_EQ(question.wait(), question.answer);
        EXPECT_EQ(screen_rows, 25);
        EXPECT_EQ(draws, 0);
        EXPECT_NE(dev.row_text(question.row).find(question.question), std::string::npos)
            << dev.row_text(question.row);
    }
}

}  // namespace
}  // namespace veldor
