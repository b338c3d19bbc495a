// vd9main's Forget and Quit, run headless: the two questions and the exit code, also when the
// session's changes are already written to disk.

#include "edit_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using testing::contains;

using EditLeaveTest = testing::EditProgramTest;

// The menu bar's Save/Quit, then its item Forget and Quit, by their letters.
constexpr const char* forget_and_quit = "Alt+Shift+Q\nAlt+F\n";

TEST_F(EditLeaveTest, ForgetAndQuitAsksTwiceAndEndsEvenWithNothingUnsaved)
{
    make_index();
    // Write to disk first: the memory then holds nothing the batches lack.
    const std::string script = std::string("wait 100\nW\nsnapshot written\n") + forget_and_quit +
                               "snapshot question\ny\nsnapshot exit\ntype EXIT\nEnter\n"
                               "snapshot summary\nx\n";
    EXPECT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("written"), "Index written to disk")) << screen("written");
    const std::string question = screen("question");
    EXPECT_TRUE(contains(question, "Do you want to abandon changes made during this session\n"
                                   "and revert to the previous version of the index (Y or N)?"))
        << question;
    EXPECT_TRUE(contains(screen("exit"), "Type EXIT to abandon the current index ==>"))
        << screen("exit");
    EXPECT_TRUE(contains(screen("summary"), "Time spent using VELDOR was")) << screen("summary");
}

}  // namespace
}  // namespace veldor
