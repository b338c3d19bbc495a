#include "console/program_frame.h"

#include "console/program_exit.h"
#include "console/program_hooks.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "platform/console_device.h"
#include "platform/process.h"
#include "platform/terminal_device.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace veldor {
namespace {

void leftover_hook() {}
void programs_hook() {}
void install_hooks() { idle_autosave = programs_hook; }

// Headless, on a script of one key.
class ProgramFrameTest : public ::testing::Test {
protected:
    ProgramFrameTest()
    {
        folder.write("keys.txt", "F1\n");
        setenv("VELDOR_CONSOLE", ("script:" + folder / "keys.txt").c_str(), 1);
        unsetenv("VELDOR_CONSOLE_NESTED");
        unsetenv("VELDOR_SCREEN_DUMP");
    }
    ~ProgramFrameTest() override
    {
        unsetenv("VELDOR_CONSOLE");
        reset_library_state();
    }

    testing::TempFolder folder;
};

TEST_F(ProgramFrameTest, TheProgramRunsAfterTheResetWithItsHooks)
{
    idle_autosave = leftover_hook;
    BEEP_ON = 0;
    bool ran = false;
    EXPECT_EQ(program_main({.install_hooks = install_hooks, .run = [&] {
                                ran = true;
                                EXPECT_EQ(idle_autosave, programs_hook);
                                EXPECT_EQ(BEEP_ON, 1);
                                EXPECT_NE(plat::con::installed_device(), nullptr);
                                // The console's own: a child program goes on with the script.
                                EXPECT_NE(plat::proc::before_child_hook, nullptr);
                                EXPECT_NE(plat::proc::after_child_hook, nullptr);
                            }}),
              0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(plat::con::installed_device(), nullptr);
}

TEST_F(ProgramFrameTest, TheExitCodeIsTheProgramsEnd)
{
    struct Case {
        const char* what;
        std::function<void()> run;
        int code;
    };
    const Case cases[] = {
        {"returned", [] {}, 0},
        {"ended", [] { throw ProgramExit{7}; }, 7},
        {"terminal gone", [] { throw plat::con::TerminalGone("hung up"); }, 4},
        {"script used up", [] {
             for (;;)
                 plat::con::device().read_input();
         },
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(program_main({.run = c.run, .ended_code = 4}), c.code) << c.what;
        EXPECT_EQ(plat::con::installed_device(), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace veldor
