// vd9main in a real terminal that is resized while Add only waits on its entry line: the entry
// line comes back on the smaller screen with what was typed, and typing goes on there. And a
// question still waiting for its answer keeps its text when the terminal grows.

#include "edit_program_fixture.h"
#include "tmux_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace veldor {
namespace {

class EditResizeTmuxTest : public testing::EditProgramTest {
protected:
    void SetUp() override
    {
        if (plat::proc::find_program("tmux").empty())
            GTEST_SKIP() << "tmux is not installed";
        EditProgramTest::SetUp();
    }

    // vd9main started by the terminal's shell on a new index, at its main menu: the terminal's
    // program, not a script, drives this run.
    void start(testing::Tmux& tmux)
    {
        make_index();
        tmux.literal("cd " + folder.path().string() +
                     " && env -u VELDOR_CONSOLE -u VELDOR_SCREEN_DUMP -u VELDOR_CONSOLE_NESTED " +
                     program() + " -D" + folder.path().string() + " -N" + index() +
                     "; echo ended-$?");
        tmux.keys({"Enter"});
        ASSERT_TRUE(tmux.wait_for("M A I N    M E N U")) << tmux.screen();
    }

    // Exit and Save from the main menu. Leaving saves the index (slow under the sanitizers on a
    // loaded machine) and may end on "Press any key" before the shell comes back; the command
    // line shows "ended-$?" once the program has left its screen.
    static void exit_and_save(testing::Tmux& tmux)
    {
        tmux.keys({"Q"});
        tmux.keys({"Enter"});
        for (int wait = 0; wait < 12 && !tmux.wait_for("ended-1"); ++wait)
            if (testing::contains(tmux.screen(), "Press any key"))
                tmux.keys({"Enter"});
        EXPECT_TRUE(testing::contains(tmux.screen(), "ended-1")) << tmux.screen();
    }
};

TEST_F(EditResizeTmuxTest, AfterAResizeTheEntryLineIsOnTheScreen)
{
    testing::Tmux tmux(false);
    start(tmux);
    if (HasFatalFailure())
        return;
    tmux.keys({"A"});
    ASSERT_TRUE(tmux.wait_for("F6 Del word")) << tmux.screen();
    // Enough entries that the entry line stands on the 30-row screen's last rows, below
    // where a 25-row terminal ends.
    // Each entry is listed before the next is typed: keys that reach a busy program may be
    // taken by its checks for an interrupt.
    for (int i = 1; i <= 24; ++i) {
        const std::string entry =
            std::string("item ") + static_cast<char>('a' + i) + ", " + std::to_string(i);
        tmux.literal(entry);
        tmux.keys({"Enter"});
        // As listed: the number in four columns, then the entry (entry 1 is the query that
        // recorded the index's creation).
        const std::string number = std::to_string(i + 1);
        ASSERT_TRUE(tmux.wait_for(number + std::string(4 - number.size(), ' ') + entry))
            << tmux.screen();
    }
    tmux.literal("gam");
    ASSERT_TRUE(tmux.wait_for("26 gam")) << tmux.screen();

    tmux.run({"resize-window", "-x", "80", "-y", "25"});
    EXPECT_TRUE(tmux.wait_for("26 gam")) << tmux.screen();
    tmux.literal("ma, 25");
    EXPECT_TRUE(tmux.wait_for("26 gamma, 25")) << tmux.screen();
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for("26  gamma, 25")) << tmux.screen();

    // The header's rule is drawn across the new width.
    tmux.run({"resize-window", "-x", "120", "-y", "40"});
    std::string rule;
    for (int i = 0; i < 120; ++i)
        rule += "\u2500";
    EXPECT_TRUE(tmux.wait_for(rule)) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for("26  gamma, 25")) << tmux.screen();
    tmux.keys({"F1"});
    ASSERT_TRUE(tmux.wait_for("M A I N    M E N U")) << tmux.screen();
    exit_and_save(tmux);
}

// New Index asks whether to abandon, save or continue; the terminal grows meanwhile: the
// question stays, the main menu is not drawn over it, and the answer continues the index, whose
// main menu then fills the larger screen.
TEST_F(EditResizeTmuxTest, AQuestionKeepsItsTextWhenTheTerminalGrows)
{
    testing::Tmux tmux(false);
    start(tmux);
    if (HasFatalFailure())
        return;
    tmux.keys({"N"});
    const std::string question = "Abandon, Save or Continue current index (" + index() + ")";
    ASSERT_TRUE(tmux.wait_for(question)) << tmux.screen();
    ASSERT_FALSE(testing::contains(tmux.screen(), "M A I N")) << tmux.screen();

    tmux.run({"resize-window", "-x", "120", "-y", "40"});
    // Nothing shows that the program has taken the new size: a while without the main menu.
    for (int look = 0; look < 50; ++look) {
        const std::string shown = tmux.screen();
        ASSERT_FALSE(testing::contains(shown, "M A I N")) << shown;
        ASSERT_TRUE(testing::contains(shown, question)) << shown;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    tmux.keys({"c"});
    // The main menu's bar laid out across 120 columns.
    EXPECT_TRUE(tmux.wait_for("Input            Output           Backup")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for("M A I N    M E N U")) << tmux.screen();
    exit_and_save(tmux);
}

}  // namespace
}  // namespace veldor
