// vdheads' first question on the in-memory console.

#include "heads_program.h"

#include "console_fixture.h"

#include "console/program_exit.h"
#include "console/screen_redraw.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using namespace plat::con;

class HeadsProgramTest : public testing::ConsoleTest {
protected:
    HeadsProgramTest() : ConsoleTest({100, 30}) {}
};

// The question of the two ways waits for its key under its text: over a screen that draws
// itself again at a new size, a resize meanwhile keeps the question as it shows, and F1 then
// ends the program as without the resize.
TEST_F(HeadsProgramTest, TheModeQuestionKeepsItsTextThroughAResize)
{
    int draws = 0;
    const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
    terminal_becomes({80, 25});
    dev.key(VK_F1);
    int code = -1;
    try {
        heads_main();
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(screen_rows, 25);
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(screen_shows("Press 1 for heading list or 2 for stripping page numbers ==>"));
}

}  // namespace
}  // namespace veldor
