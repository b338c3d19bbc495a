#include "console/file_selector.h"

#include "console/index_descriptions.h"
#include "console/screen_redraw.h"
#include "help_system_fake.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
namespace fs = std::filesystem;

class FileSelectorTest : public testing::KeysTest {
protected:
    FileSelectorTest()
    {
        dir.write("alpha.vd9", "; Alpha index\r\n");
        dir.write("beta.vd9", "; Beta index\r\n");
        dir.write("notes.txt", "x");
        fs::create_directory(dir.path() / "sub");
        dir.write("sub/gamma.vd9", "; Gamma\r\n");
    }

    int run(std::string& result, int new_file = 0)
    {
        return file_selector(dir / "*.vd9", result, "File name:", LIST_DATES, new_file);
    }
    std::string root() const { return dir.path().string(); }

    testing::TempFolder dir;
    testing::HelpSystemFake help;
};

TEST_F(FileSelectorTest, ChoosesAFileFromTheList)
{
    // Files first in name order, then "..", then the folder.
    dev.key(VK_F5).key(VK_DOWN).key(VK_RETURN).key(VK_RETURN);
    std::string result;
    EXPECT_EQ(run(result), 13);
    EXPECT_EQ(result, root() + "/beta.vd9");
}

TEST_F(FileSelectorTest, ShowsTheSearchPathTheListAndTheSuggestion)
{
    dev.key(VK_F1);
    std::string result;
    EXPECT_EQ(run(result), 17);
    // The edit line's status (insert mode, entry modes, the path's length) comes first.
    const std::string length = std::to_string(root().size() + 1);
    EXPECT_EQ(dev.text()[1], "Ins \u00e4\u00e1.. a-z" + std::string(4 - length.size(), ' ') + length +
                                 " " + std::string(SEARCH_PATH_LABEL) + " " + root() + "/*.vd9");
    EXPECT_EQ(dev.text()[5].substr(0, 46), "File name                                 Date");
    EXPECT_EQ(dev.text()[7].substr(0, 42), "alpha.vd9                               : ");
    EXPECT_EQ(dev.text()[9].substr(0, 48), "..                                      : <DIR>");
    EXPECT_EQ(dev.text()[10].substr(0, 48), "sub                                     : <DIR>");
    EXPECT_FALSE(screen_shows("notes.txt"));
    EXPECT_EQ(dev.text()[21], "File name: " + root() + "/");
    EXPECT_EQ(result, root() + "/");
}

TEST_F(FileSelectorTest, TypesANewName)
{
    dev.type("new.vd9").key(VK_RETURN);
    std::string result;
    EXPECT_EQ(run(result), 13);
    EXPECT_EQ(result, root() + "/new.vd9");
}

TEST_F(FileSelectorTest, MovesDownIntoAFolderAndBackUp)
{
    dev.key(VK_F5).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_RETURN);  // into sub
    dev.key(VK_F1);  // quit there, to see the screen
    std::string result;
    EXPECT_EQ(run(result), 17);
    EXPECT_TRUE(screen_shows(std::string(SEARCH_PATH_LABEL) + " " + root() + "/sub/*.vd9"));
    EXPECT_TRUE(screen_shows("gamma.vd9"));
    EXPECT_EQ(result, root() + "/sub/");

    dev.key(VK_F5).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_RETURN);  // into sub
    dev.key(VK_F5).key(VK_DOWN).key(VK_RETURN);                            // ".." back up
    dev.key(VK_RETURN);
    result.clear();
    EXPECT_EQ(run(result), 13);
    EXPECT_EQ(result, root() + "/");
    EXPECT_TRUE(screen_shows(std::string(SEARCH_PATH_LABEL) + " " + root() + "/*.vd9"));
}

TEST_F(FileSelectorTest, AbandoningTheListReturnsToTheEditLine)
{
    dev.key(VK_F5).key(VK_F1).type("x").key(VK_RETURN);
    std::string result = "/somewhere/suggested";
    EXPECT_EQ(run(result), 13);
    // Leaving the list empties the path; the edit line then starts from the folder.
    EXPECT_EQ(result, root() + "/x");
}

TEST_F(FileSelectorTest, ReverseTwiceGivesTheFirstOrderBack)
{
    dev.key(VK_F12).key(VK_F1);
    std::string result;
    run(result);
    // The folders stay where they were; the files are in reverse order.
    EXPECT_EQ(dev.text()[7].substr(0, 4), "beta");
    EXPECT_EQ(dev.text()[10].substr(0, 2), "..");
    EXPECT_TRUE(screen_shows("Alphabetical sort, descending order"));

    dev.key(VK_F12).key(VK_F12).key(VK_F1);
    run(result);
    EXPECT_EQ(dev.text()[7].substr(0, 5), "alpha");
    EXPECT_TRUE(screen_shows("Alphabetical sort, ascending order"));
}

TEST_F(FileSelectorTest, TheMenuBarAndTheHeadingChangeTheSort)
{
    // Options, third item: file size order.
    dev.ctrl('U').key(VK_RIGHT).key(VK_DOWN).key(VK_DOWN).key(VK_RETURN).key(VK_F1);
    std::string result;
    EXPECT_EQ(run(result), 17);
    EXPECT_TRUE(screen_shows("File size sort,    ascending order"));
    EXPECT_EQ(dev.text()[7].substr(0, 4), "beta");  // 14 bytes before alpha's 15

    // A click on "Date" in the heading sorts by date; one on the key in use, "File name" in a
    // new run, reverses the order.
    dev.click(45, 5).key(VK_F1);
    run(result);
    EXPECT_TRUE(screen_shows("Date/time sort,    ascending order"));
    dev.click(2, 5).key(VK_F1);
    run(result);
    EXPECT_TRUE(screen_shows("Alphabetical sort, descending order"));
    EXPECT_EQ(dev.text()[7].substr(0, 4), "beta");
}

TEST_F(FileSelectorTest, StatusRowClicksActAsTheirKeys)
{
    // "F1" on the first key row quits.
    dev.click(26, 2);
    std::string result;
    EXPECT_EQ(run(result), 17);
    // "F5" goes into the list, where Enter chooses the first file.
    dev.click(0, 2).key(VK_RETURN).key(VK_RETURN);
    EXPECT_EQ(run(result), 13);
    EXPECT_EQ(result, root() + "/alpha.vd9");
}

TEST_F(FileSelectorTest, AClickOnTheInsertStatusSwitchesToOverwrite)
{
    dev.click(3, 1).key(VK_HOME).type("Q").key(VK_RETURN);
    std::string result;
    EXPECT_EQ(run(result), 13);
    EXPECT_EQ(INSERT_FLAG, 0);
    EXPECT_EQ(dev.text()[1].substr(0, 4), "Ovr ");
    EXPECT_EQ(result, "Q" + root().substr(1) + "/");

    // A second click switches back.
    dev.click(0, 1).key(VK_HOME).type("/").key(VK_RETURN);
    EXPECT_EQ(run(result), 13);
    EXPECT_EQ(INSERT_FLAG, 1);
    EXPECT_EQ(result, "/Q" + root().substr(1) + "/");
}

TEST_F(FileSelectorTest, ChangingDriveKeepsTheExtension)
{
    dev.key(VK_F4).key(VK_F1);
    std::string result = root() + "/alpha.vd9";
    EXPECT_EQ(run(result), 17);
    EXPECT_TRUE(screen_shows(std::string(SEARCH_PATH_LABEL) + " /*.vd9"));
    EXPECT_EQ(result, "/alpha.vd9");
}

TEST_F(FileSelectorTest, AQuestionMarkOpensHelpAndIsEditedAgain)
{
    dev.key(VK_BACK);
    for (std::size_t i = 0; i < root().size(); ++i)
        dev.key(VK_BACK);
    dev.type("?").key(VK_RETURN).key(VK_BACK).type("/tmp/z").key(VK_RETURN);
    std::string result;
    EXPECT_EQ(run(result), 13);
    ASSERT_EQ(help.spawned.size(), 1u);
    EXPECT_NE(help.spawned[0].back().find("file_selector_help.htm"), std::string::npos);
    EXPECT_EQ(result, "/tmp/z");
}

TEST_F(FileSelectorTest, NewFolderOnlyForNewFiles)
{
    testing::ScreenWhileWaiting waiting(dev);
    dev.key(VK_F9).idle(2000).key(VK_SPACE).key(VK_F1);
    std::string result;
    EXPECT_EQ(run(result), 17);
    EXPECT_FALSE(fs::exists(dir.path() / " "));
    EXPECT_TRUE(waiting.shows("The new folder function is only available when you are making"));

    dev.key(VK_F9).type("made\n").key(VK_F1);
    run(result, 1);
    EXPECT_TRUE(fs::is_directory(dir.path() / "made"));
    EXPECT_TRUE(screen_shows("made                                    : <DIR>"));
}

TEST_F(FileSelectorTest, TreeSearchListsIndexesBelowTheFolder)
{
    // The folder browser's first item: the current folder.
    dev.ctrl_shift('H').key(VK_RETURN).key(VK_F1);
    std::string result;
    run(result);
    EXPECT_TRUE(screen_shows("Path: " + root() + "/*.vd9"));
    EXPECT_TRUE(screen_shows("gamma.vd9"));
    EXPECT_FALSE(screen_shows("<DIR>"));
}

TEST_F(FileSelectorTest, ChangingTheSearchPath)
{
    dev.key(VK_ESCAPE);
    for (std::size_t i = 0; i < (root() + "/*.vd9").size(); ++i)
        dev.key(VK_BACK);
    dev.type("sub/*.vd9\n").key(VK_F1);
    const std::string before = plat::fs::current_folder();
    ASSERT_TRUE(plat::fs::change_folder(root()));
    std::string result;
    run(result);
    plat::fs::change_folder(before);
    EXPECT_TRUE(screen_shows(std::string(SEARCH_PATH_LABEL) + " " + root() + "/sub/*.vd9"));
}

// The selector through a resize from 132 x 43 to 80 x 25: drawn again whole at the new size
// (its bar, its status rows with the sort line, the list between its rules), the record
// highlighted in the list (the 28th, below the smaller screen's last row) in view and chosen
// by Enter, and what was typed on the edit line kept there with typing going on.
TEST_F(FileSelectorTest, TheSelectorIsWholeThroughAResize)
{
    for (int n = 1; n <= 30; ++n)
        dir.write((n < 10 ? "f0" : "f") + std::to_string(n) + ".vd9", "; An index\r\n");
    const struct {
        const char* what;
        std::function<void()> script;
        int chosen_row;  // the row of f26.vd9, -1 where the list is not in use
        std::string result;
    } cases[] = {
        {"in the list",
         [this] {
             // alpha, beta, then f01 on: Down 27 times stands on f26.
             dev.key(VK_F5);
             for (int i = 0; i < 27; ++i)
                 dev.key(VK_DOWN);
             dev.resize(80, 25).idle(2000).key(VK_RETURN).key(VK_RETURN);
         },
         19, root() + "/f26.vd9"},
        {"on the edit line",
         [this] { dev.type("ab").resize(80, 25).idle(2000).type("c").key(VK_RETURN); },
         -1, root() + "/abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dev.set_largest_window({132, 43});
        follow_terminal_size({132, 43});
        testing::ScreenWhileWaiting waiting(dev);
        c.script();
        std::string result;
        EXPECT_EQ(run(result), 13);
        EXPECT_EQ(result, c.result);

        const std::vector<std::string>& shown = waiting.text();
        ASSERT_EQ(shown.size(), 25u);
        EXPECT_EQ(shown[0].substr(0, 13), "File Selector");
        EXPECT_NE(shown[4].find("Display shows: Alphabetical sort, ascending order"),
                  std::string::npos);
        EXPECT_EQ(shown[5].substr(0, 9), "File name");
        EXPECT_EQ(shown[6].substr(0, 3), "\u2191");
        EXPECT_EQ(shown[7].substr(0, 9), c.chosen_row < 0 ? "alpha.vd9" : "f14.vd9  ");
        EXPECT_EQ(shown[20].substr(0, 3), "\u2193");
        EXPECT_EQ(shown[21], "File name: " + root() + (c.chosen_row < 0 ? "/ab" : "/"));
        if (c.chosen_row >= 0) {
            EXPECT_EQ(shown[static_cast<std::size_t>(c.chosen_row)].substr(0, 7), "f26.vd9");
            EXPECT_NE(waiting.attr_at(0, c.chosen_row), waiting.attr_at(0, c.chosen_row - 1));
        }
    }
}

TEST_F(FileSelectorTest, SelectFileRunsInItsPaletteAndRestoresTheColours)
{
    const std::uint16_t before = colour_information;
    file_selector_palette = 2;
    dev.key(VK_F1);
    std::string result;
    EXPECT_EQ(select_file(dir / "*.vd9", result, "File:", LIST_INDEXES, 0), 17);
    EXPECT_EQ(colour_information, before);
    EXPECT_TRUE(screen_shows("Index name"));
    EXPECT_TRUE(screen_shows("Alpha index"));
}

}  // namespace
}  // namespace veldor
