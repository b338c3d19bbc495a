// vd9main run headless on a terminal whose size changes: the console takes the new size and
// the screen up at the time draws itself again at it.

#include "edit_program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using EditResizeTest = testing::EditProgramTest;

int row_count(const std::string& screen)
{
    std::istringstream lines(screen);
    int rows = 0;
    for (std::string line; std::getline(lines, line);)
        ++rows;
    return rows;
}

// The row whose text starts with `start`; -1 when none does.
int row_starting(const std::string& screen, const std::string& start)
{
    for (int row = 0; row < row_count(screen); ++row)
        if (testing::dumped_screen_row(screen, row).starts_with(start))
            return row;
    return -1;
}

// Add only: the entry line follows the foot of the screen, the text typed on it stays and
// typing goes on where it was; the entry then stored is the whole text. The new index's first
// query is entry 1, so the typed entries are numbered from 2.
TEST_F(EditResizeTest, TheAddOnlyEntryLineFollowsTheScreensSize)
{
    make_index();
    std::string script = "size 100 30\nwait 100\nA\n";
    // Headings of letters only, so that none ends in what would be read as a page.
    for (int i = 1; i <= 30; ++i)
        script += std::string("type item ") + static_cast<char>('a' + i / 26) +
                  static_cast<char>('a' + i % 26) + ", " + std::to_string(i) + "\nEnter\n";
    script += "type gam\nresize 80 25\nsnapshot small\nresize 120 40\nsnapshot large\n"
              "type ma, 99\nEnter\nsnapshot stored\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1);

    // The dumped screens hold the buffer's rows (their empty last rows left out).
    const std::string small = screen("small");
    EXPECT_LE(row_count(small), 25) << small;
    const int small_row = row_starting(small, "32 gam");
    EXPECT_GE(small_row, 15) << small;
    EXPECT_LT(small_row, 25) << small;
    EXPECT_NE(row_starting(small, "Enter ? for help"), -1) << small;

    // Entries that scrolled off stay off; the header is drawn across the new width.
    const std::string large = screen("large");
    EXPECT_GE(row_starting(large, "32 gam"), small_row) << large;
    EXPECT_NE(row_starting(large, "31  item be, 30"), -1) << large;
    EXPECT_EQ(testing::dumped_screen_row(large, 3).size(), 120u * 3) << large;  // UTF-8 rule

    EXPECT_NE(row_starting(screen("stored"), "32  gamma, 99"), -1) << screen("stored");
    std::string batches;
    for (int batch = 1; batch <= 11; ++batch)
        batches += folder.read("book" + std::to_string(batch) + ".IND");
    EXPECT_NE(batches.find("gamma, 99"), std::string::npos);
}

// The main menu is drawn again at the new size, its frame on the new edges and its report on
// the new bottom row, with a drop-down menu open over it; the bar is laid out across the new
// width as a bar opened at that size is, its drop-down under its title, and a screen opened
// from it is drawn whole.
TEST_F(EditResizeTest, TheMainMenuIsDrawnAgainAtTheNewSize)
{
    make_index();
    ASSERT_EQ(run("size 100 30\nwait 100\nsnapshot before\nresize 120 40\nsnapshot after\n"
                  "Right*6\nresize 80 25\nsnapshot small\nEsc\nwait 100\nO\nwait 100\n"
                  "resize 100 30\nsnapshot options\nEnter\nwait 100\nN\nwait 100\nQ\nEnter\n",
                  {"-N" + index()}),
              1);
    const std::string before = screen("before");
    const std::string after = screen("after");
    EXPECT_GT(row_count(after), 30) << after;
    const int title = row_starting(before, "        V E L D O R");
    ASSERT_NE(title, -1) << before;
    EXPECT_EQ(testing::dumped_screen_row(after, title),
              testing::dumped_screen_row(before, title));
    EXPECT_NE(testing::dumped_screen_row(after, 39).find("Disk space available"),
              std::string::npos)
        << after;
    EXPECT_EQ(testing::dumped_screen_row(after, 0),
              "Input            Output           Backup           Utilities        Options"
              "          Save/Quit        Help");
    const std::string small = screen("small");
    EXPECT_EQ(testing::dumped_screen_row(small, 0),
              "Input      Output     Backup     Utilities  Options    Save/Quit  Help") << small;
    EXPECT_NE(testing::dumped_screen_row(small, 2).find("\u2502Main Menu Help"),
              std::string::npos) << small;
    // A screen opened from the bar is drawn whole, the bar not put back over it.
    EXPECT_EQ(testing::dumped_screen_row(screen("options"), 0),
              "                      V E L D O R   G E N E R A L  O P T I O N S   M E N U   1")
        << screen("options");
}

// Inspect, Add on Edit and a listed entry edited in Inspect: the line being edited, its status
// line and its menu bar follow the screen's size, and typing goes on where the cursor was.
TEST_F(EditResizeTest, InspectsLinesFollowTheScreensSize)
{
    make_index();
    const char* const edit_bar_large =
        "Edit                                    Help                                    Options";
    const char* const edit_bar_small = "Edit                      Help                      Options";
    const struct {
        const char* keys;
        const char* large_bar;
        const char* small_bar;
        const char* line;
    } screens[] = {
        {"I",
         "Edit                          Search                        Help                 "
         "         Options",
         "Edit                Search              Help                Options", "Ready ==> ab"},
        {"E", edit_bar_large, edit_bar_small, "2 ab"},
        {"I\nwait 100\ntype 1\nEnter\nwait 100\nHome", edit_bar_large, edit_bar_small, "1 ab"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.keys);
        ASSERT_EQ(run(std::string("size 100 30\nwait 100\n") + screen.keys +
                          "\nwait 100\nresize 120 40\ntype abc\nLeft\nsnapshot large\n"
                          "resize 80 25\ntype X\nsnapshot small\nF1\nwait 100\nF1\nwait 100\n"
                          "Q\nEnter\n",
                      {"-N" + index()}),
                  1);
        const struct {
            const char* label;
            const char* bar;
            std::string line;
        } sizes[] = {{"large", screen.large_bar, std::string(screen.line) + "c"},
                     {"small", screen.small_bar, std::string(screen.line) + "Xc"}};
        for (const auto& size : sizes) {
            const std::string shown = this->screen(size.label);
            EXPECT_EQ(testing::dumped_screen_row(shown, 0), size.bar) << shown;
            EXPECT_TRUE(testing::dumped_screen_row(shown, 1).starts_with("Ins ")) << shown;
            EXPECT_NE(shown.find(size.line), std::string::npos) << shown;
        }
    }
}

// A resize while the entry line's drop-down menu is open: once the menu closes, the line with
// what was typed on it, its status row and its bar are drawn whole at the new size, and what
// is typed next shows where it goes.
TEST_F(EditResizeTest, TheEntryLineIsDrawnWholeAfterAMenuOpenDuringAResize)
{
    make_index();
    const char* const edit_bar =
        "Edit                                    Help                                    Options";
    const struct {
        const char* keys;
        const char* bar;
        const char* line;
    } screens[] = {
        // Inspect after a search found nothing: the search stays on the line.
        {"I\nwait 100\ntype +ITEM1\nEnter\nwait 100",
         "Edit                          Search                        Help                 "
         "         Options",
         "Ready ==> +ITEM1+ITEM5"},
        {"A\nwait 100\ntype gam", edit_bar, "2 gam+ITEM5"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.keys);
        ASSERT_EQ(run(std::string("size 100 30\nwait 100\n") + screen.keys +
                          "\nCtrl+U\nwait 100\nresize 120 40\nEsc\nwait 100\ntype +ITEM5\n"
                          "snapshot typed\nF1\nwait 100\nF1\nwait 100\nQ\nEnter\n",
                      {"-N" + index()}),
                  1);
        const std::string typed = this->screen("typed");
        EXPECT_EQ(testing::dumped_screen_row(typed, 0), screen.bar) << typed;
        EXPECT_TRUE(testing::dumped_screen_row(typed, 1).starts_with("Ins ")) << typed;
        EXPECT_NE(row_starting(typed, screen.line), -1) << typed;
    }
}

// A terminal under 80 x 25 shows the one line until it grows; what was typed meanwhile is
// dropped, and the screen comes back whole.
TEST_F(EditResizeTest, ATooSmallTerminalAsksForALargerWindow)
{
    make_index();
    ASSERT_EQ(run("size 100 30\nwait 100\nsnapshot before\nresize 70 20\nwait 100\n"
                  "snapshot small\nX\nresize 100 30\nsnapshot back\nQ\nEnter\n",
                  {"-N" + index()}),
              1);
    const std::string small = screen("small");
    EXPECT_EQ(testing::dumped_screen_row(small, 0),
              "Please make the window at least 80 columns wide and 25 rows high");
    EXPECT_EQ(testing::dumped_screen_row(small, 1), "");
    EXPECT_EQ(screen("back"), screen("before"));
}

// A resize at a wait for one key: the wait goes on (the snapshot after the resize is taken at
// the wait), showing what it showed, not the main menu under it; a key then answers it, and
// what comes after the wait is shown as without the resize.
TEST_F(EditResizeTest, AResizeAtAWaitForOneKeyKeepsItWaiting)
{
    const struct {
        const char* wait;
        // Entries read from a backup with automatic sort off, if any.
        const char* backup;
        const char* keys;
        std::vector<std::string> resized;
        std::vector<std::string> after;
    } waits[] = {
        {"the exit screen", "", "Q\nwait 100",
         {"Time spent using VELDOR was", "/book so far is ",
          "VELDOR finished:  -- Press any key ==>"},
         {}},
        {"the merge's end", "roses, 3|12\r\nroses, 7\r\ntulips, 2|5\r\ntulips, 9\r\n",
         "Esc\nC\nwait 500",
         {"Merging complete",
          "2 entries had temporary page numbers.  These have not been merged.",
          " -- Press any key ==>"},
         {"M A I N    M E N U", " Sort/merge completed"}},
        {"a message box over an option screen", "", "O\nwait 100\n5\nwait 100",
         {"G E N E R A L  O P T I O N S   M E N U   1", "This option discontinued"},
         {"G E N E R A L  O P T I O N S   M E N U   1"}},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.wait);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        std::vector<std::string> arguments = {"-N" + index()};
        if (*wait.backup) {
            folder.write("book.VBK", wait.backup);
            ASSERT_EQ(run("wait 100\nDown*4\nEnter\nwait 100\nEnter\nwait 100\nEnter\nwait 100\n"
                          "Q\nEnter\n",
                          {"-N" + index(), "-A"}),
                      1);
            arguments.push_back("-A");
        }
        // The keys after the wait leave whatever screen it was on.
        const int code = run(std::string("wait 100\n") + wait.keys +
                                 "\nresize 100 30\nwait 100\nsnapshot resized\nx\nwait 300\n"
                                 "snapshot after\nF1\nwait 100\nQ\nEnter\n",
                             arguments);
        EXPECT_EQ(code, 1) << folder.read("dump.txt");
        const std::string resized = screen("resized");
        for (const std::string& text : wait.resized)
            EXPECT_NE(resized.find(text), std::string::npos) << text << "\n" << resized;
        EXPECT_EQ(resized.find("M A I N"), std::string::npos) << resized;
        for (const std::string& text : wait.after)
            EXPECT_NE(screen("after").find(text), std::string::npos) << text << "\n"
                                                                     << screen("after");
    }
}

}  // namespace
}  // namespace veldor
