// The launcher in a real terminal, as an indexer starts it: the STARTUP menu shows, and
// "Exit Veldor", or quitting the file selector, gives the terminal back as it was, with nothing
// left on the screen.

#include "temp_folder.h"
#include "tmux_fixture.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veldor {
namespace {

using testing::TempFolder;
using testing::TmuxTest;

using testing::bin;

TEST_F(TmuxTest, TheStartupMenuShowsAndExitGivesTheTerminalBack)
{
    TempFolder home;
    std::filesystem::create_directory(home / "data");
    testing::Tmux tmux(false);
    tmux.literal("cd " + home.path().string() + " && stty -g > before && HOME=" +
                 home.path().string() + " VELDOR9=" + home / "data" + " " + bin +
                 "/vd9start; echo ended-$?; stty -g | cmp -s - before && echo terminal-as-before");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Load a backup (VBK) file into a new index")) << tmux.screen();
    const std::string menu = tmux.screen();
    for (const char* text : {"VELDOR Version 9", "Start a New Index", "Exit Veldor",
                             "Use arrow keys to highlight choice then press <Enter>"})
        EXPECT_TRUE(testing::contains(menu, text)) << text << "\n" << menu;
    EXPECT_EQ(tmux.flag("#{alternate_on}"), "1\n");
    tmux.keys({"M-x"});
    ASSERT_TRUE(tmux.wait_for("terminal-as-before")) << tmux.screen();
    const std::string after = tmux.screen();
    EXPECT_TRUE(testing::contains(after, "ended-0")) << after;
    EXPECT_FALSE(testing::contains(after, "VELDOR Version 9")) << after;
    EXPECT_EQ(tmux.flag("#{alternate_on}"), "0\n");
}

// Quitting the file selector after it refused a name ends the launcher as Exit Veldor does:
// the shell's screen holds nothing of the selector.
TEST_F(TmuxTest, QuittingTheSelectorAfterAnErrorLeavesTheShellsScreenClean)
{
    TempFolder home;
    std::filesystem::create_directory(home / "data");
    testing::Tmux tmux(false);
    tmux.literal("cd " + home.path().string() + " && HOME=" + home.path().string() +
                 " VELDOR9=" + home / "data" + " " + bin + "/vd9start; echo ended-$?");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Open a VELDOR Version 8 Index")) << tmux.screen();
    testing::play(tmux, {{{"Down", "Down", "Enter"}, "", "Select the index to open ==>"},
                         {{}, "zzz", "zzz"},
                         {{"Enter"}, "", "Can't find file"},
                         {{"F1", "F1"}, "", "ended-0"}});
    const std::string after = tmux.screen();
    for (const char* text : {"File Selector", "Select the index to open", "Can't find file"})
        EXPECT_FALSE(testing::contains(after, text)) << text << "\n" << after;
    EXPECT_EQ(tmux.flag("#{alternate_on}"), "0\n");
}

// Started in an 80 x 24 terminal (the size most terminal emulators open at), whose missing last
// row would hide the screens' prompts, the launcher asks for a larger window and shows nothing
// else; once the terminal is 80 x 25 the STARTUP menu shows, and the programs it starts use
// the bottom row in sight: the question after an entry without a page number, and the last
// words on leaving.
TEST_F(TmuxTest, AnEightyByTwentyFourTerminalIsAskedToGrowBeforeTheMenuShows)
{
    TempFolder home;
    std::filesystem::create_directory(home / "data");
    testing::Tmux tmux(false);
    tmux.run({"resize-window", "-x", "80", "-y", "24"});
    tmux.literal("cd " + home.path().string() + " && HOME=" + home.path().string() +
                 " VELDOR9=" + home / "data" + " " + bin + "/vd9start; echo ended-$?");
    tmux.keys({"Enter"});
    ASSERT_TRUE(
        tmux.wait_for("Please make the window at least 80 columns wide and 25 rows high"))
        << tmux.screen();
    EXPECT_FALSE(testing::contains(tmux.screen(), "VELDOR Version 9")) << tmux.screen();
    tmux.run({"resize-window", "-x", "80", "-y", "25"});
    ASSERT_TRUE(tmux.wait_for("Load a backup (VBK) file into a new index")) << tmux.screen();
    testing::play(tmux, {
        {{"Enter"}, "", "Name for the new index ==>"},
        {{}, "plums", "data/plums"},
        {{"Enter"}, "", "Edit this description of the index if required"},
        {{"Enter"}, "", "Enter the maximum length of entries"},
        {{"Enter"}, "", "M A I N    M E N U"},
        {{"A"}, "", "F6 Del word"},
        {{}, "plums", "plums"},
        {{"Enter"}, "", "Add page number or press <RETURN>"},
        {{"Enter"}, "", "2   plums"},
        {{"F1"}, "", "M A I N    M E N U"},
        {{"Q"}, "", "VELDOR finished:  -- Press any key ==>"},
        {{"Enter"}, "", "ended-0"},
    });
}

}  // namespace
}  // namespace veldor
