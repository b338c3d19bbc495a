// vd9main's Forget and Quit, run headless: the two questions and the exit code, also when the
// session's changes are already written to disk.

#include "edit_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// Exit and Save on an index whose path is 60 characters long, in a folder below the default
// one: the exit screen shows the total's figures whole on their row, above the last prompt.
TEST_F(EditLeaveTest, TheExitScreenShowsTheTotalForALongPath)
{
    const std::string path = long_index_path(60);
    ASSERT_EQ(path.size(), 60u);
    EXPECT_EQ(run("Enter\nEnter\nEsc\nQ\nEnter\n", {"-N" + path}), 1) << folder.read("dump.txt");
    const std::string shown = screen("exit");
    EXPECT_TRUE(contains(shown, "/book so far is 0 hr, 0 min, 0 seconds\n")) << shown;
    EXPECT_TRUE(contains(shown, "\nVELDOR finished:  -- Press any key ==>")) << shown;
}

// The terminal hangs up while a question is open: vd9main leaves as Exit and Save does, from
// the index as it was before the job asking (a sort is abandoned), never by forgetting.
TEST_F(EditLeaveTest, AHangUpAtAQuestionLeavesAsExitAndSave)
{
    const struct {
        const char* at;
        std::string keys;
    } cases[] = {
        {"the sort's menu", "S\nwait 100\n"},
        {"the sort's abandon question", "S\nwait 100\nS F1\n"},
        {"forget and quit", forget_and_quit},
    };
    make_index();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const std::string script =
            "wait 100\nA\ntype banana, 5\nEnter\nF1\nwait 100\n" + c.keys + "hangup\n";
        EXPECT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
        EXPECT_TRUE(contains(screen("exit"), "Saving index!")) << screen("exit");
        EXPECT_TRUE(contains(folder.read("book2.IND"), std::string("banana, 5\0", 10)));
    }
}

// Automatic sort switched off in General Options 1, then the terminal hangs up before the menu
// (or menu 2, opened from it) is left: the entries the memory held are written all the same,
// and the switch is kept.
TEST_F(EditLeaveTest, AHangUpInTheGeneralOptionsAfterAutomaticSortOffKeepsTheEntries)
{
    const struct {
        const char* at;
        std::string keys;
    } cases[] = {
        {"general options 1", "J\nN\n"},
        {"general options 2", "J\nN\n0\nwait 100\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        const std::string script = "wait 100\nA\ntype banana, 5\nEnter\ntype apple, 7\nEnter\n"
                                   "type cherry, 12\nEnter\nF1\nwait 100\nO\nwait 100\n" +
                                   c.keys + "hangup\n";
        EXPECT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
        EXPECT_TRUE(contains(folder.read("book1.IND"), std::string("apple, 7\0", 9)));
        EXPECT_TRUE(contains(folder.read("book2.IND"), std::string("banana, 5\0", 10)));
        EXPECT_TRUE(contains(folder.read("book3.IND"), std::string("cherry, 12\0", 11)));
        EXPECT_TRUE(contains(folder.read("book.vd9"), "\nINSTASORT                           0 "))
            << folder.read("book.vd9");
    }
}

}  // namespace
}  // namespace veldor
