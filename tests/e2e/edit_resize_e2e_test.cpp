// vd9main run headless on a terminal whose size changes: the console takes the new size and
// the screen up at the time draws itself again at it.

#include "edit_program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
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

// A dumped screen as a smaller one keeps it: its first `rows` rows, each cut at `cols`.
std::vector<std::string> kept_rows(const std::string& screen, int cols, int rows)
{
    std::vector<std::string> kept;
    for (int row = 0; row < rows; ++row) {
        // Cells are UTF-8 in the dump: cut by characters, not bytes.
        std::string line = testing::dumped_screen_row(screen, row);
        std::size_t at = 0;
        for (int col = 0; col < cols && at < line.size(); ++col)
            do
                ++at;
            while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
        line.resize(at);
        line.erase(line.find_last_not_of(' ') + 1);
        kept.push_back(line);
    }
    return kept;
}

// A title as a centred line across `cols` columns shows it in a dump.
std::string centred_at(const std::string& title, int cols)
{
    std::string row = std::string((cols - static_cast<int>(title.size())) / 2, ' ') + title;
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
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

// A terminal under 80 x 25 shows the line asking for a larger window, and the one under it
// saying how to leave instead, until it grows; what was typed meanwhile is dropped, and the
// screen comes back whole.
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
    EXPECT_EQ(testing::dumped_screen_row(small, 1), "or press Ctrl+C to leave, keeping your work");
    EXPECT_EQ(testing::dumped_screen_row(small, 2), "");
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

// A question still waiting for its answer when the terminal is resized keeps its text: the
// screen it was asked over stays as it showed, with the question's box over it, and the main
// menu under them is not drawn; the next key answers the question, and the screen it was asked
// over is then drawn at the new size.
TEST_F(EditResizeTest, AQuestionKeepsItsTextThroughAResize)
{
    // The main menu's bar across 120 and 80 columns.
    const std::string bar_120 = "Input            Output           Backup           Utilities        "
                                "Options          Save/Quit        Help";
    const std::string bar_80 = "Input      Output     Backup     Utilities  Options    Save/Quit  Help";
    const std::string general = centred_at(
        " V E L D O R   G E N E R A L  O P T I O N S   M E N U   1", 120);
    const struct {
        std::string question;
        std::string keys;  // from the main menu to the question
        int cols;          // the terminal's size then
        int rows;
        std::string answer;
        // The first row of what the answer leads to.
        std::string answered;
    } questions[] = {
        {"Abandon, Save or Continue current index (" + index() + ")", "Esc\nN", 120, 40, "c",
         bar_120},
        {"and revert to the previous version of the index (Y or N)?", "Alt+Shift+Q\nAlt+F", 120,
         40, "n", bar_120},
        {"Do you want automatic sorting?", "O\nJ", 120, 40, "Esc", general},
        {"Do you want automatic merging?", "O\nK", 120, 40, "Esc", general},
        // A width typed is the size asked for, which a larger terminal would not change.
        {"Do you want to save the changes to the screen size?", "O\nN\ntype 90\nEnter\nF1", 80,
         25, "Esc", bar_80},
        {"Save in default folder", "O\nEsc", 120, 40, "Esc", general},
        {"Save in default folder", "Right*4\nDown*9\nEnter\nEsc", 120, 40, "Esc",
         centred_at(" V E L D O R  C O L O U R  S E T T I N G  M E N U ", 120)},
        {"Do you want internal page references consumed?", "M\nC\nH", 120, 40, "Esc",
         centred_at(" VELDOR MERGE OPTIONS MENU 1", 120)},
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(question.keys);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        // The script ends at the answer's screen, which ends the program.
        run("size 100 30\nwait 100\n" + question.keys + "\nwait 100\nsnapshot asked\nresize " +
                std::to_string(question.cols) + " " + std::to_string(question.rows) +
                "\nsnapshot resized\n" + question.answer + "\nwait 100\nsnapshot answered\n",
            {"-N" + index()});
        const std::string asked = screen("asked");
        ASSERT_NE(asked.find(question.question), std::string::npos) << asked;
        ASSERT_EQ(asked.find("M A I N"), std::string::npos) << asked;
        const int rows = std::min(30, question.rows);
        EXPECT_EQ(kept_rows(screen("resized"), 120, rows),
                  kept_rows(asked, question.cols, rows))
            << screen("resized");
        const std::string answered = screen("answered");
        EXPECT_EQ(testing::dumped_screen_row(answered, 0), question.answered) << answered;
        EXPECT_EQ(answered.find(question.question), std::string::npos) << answered;
    }
}

// Where `text` stands on a dumped screen: its row and its offset in the row; (-1, 0) when it
// is not there.
std::pair<int, std::size_t> place_of(const std::string& screen, const std::string& text)
{
    for (int row = 0; row < row_count(screen); ++row)
        if (const auto at = testing::dumped_screen_row(screen, row).find(text);
            at != std::string::npos)
            return {row, at};
    return {-1, 0};
}

// A box asked at 132 x 43 and cut by a shrink to 80 x 25 is laid out whole there, its text and
// its choices inside its border; when the terminal grows back it stands where it was.
TEST_F(EditResizeTest, ABoxIsWholeAfterAShrinkAndBackWhereItWasAfterAGrow)
{
    const std::string border = "\u2502";
    const struct {
        const char* keys;
        std::vector<std::string> whole;
    } boxes[] = {
        {"O\nwait 100\nK",
         {border + "Do you want automatic merging? " + border, border + "Yes" + border,
          border + "No " + border}},
        {"O\nwait 100\nJ",
         {border + "Do you want automatic sorting? " + border, border + "Yes" + border,
          border + "No " + border}},
        // The default-or-index-folder box after Esc.
        {"O\nwait 100\nEsc",
         {border + "Save in default folder - active for all indexes",
          border + "Save in index folder - overrides default for indexes in this folder only" +
              border,
          border + "See help on where to save"}},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.keys);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        run(std::string("size 132 43\nwait 100\n") + box.keys +
                "\nwait 100\nsnapshot asked\nresize 80 25\nsnapshot small\nresize 132 43\n"
                "snapshot back\nEsc\nwait 100\nsnapshot answered\n",
            {"-N" + index()});
        const std::string asked = screen("asked");
        const std::string small = screen("small");
        const std::string back = screen("back");
        EXPECT_LE(row_count(small), 25) << small;
        for (const std::string& text : box.whole) {
            ASSERT_NE(place_of(asked, text).first, -1) << text << "\n" << asked;
            EXPECT_NE(place_of(small, text).first, -1) << text << "\n" << small;
            EXPECT_EQ(place_of(back, text), place_of(asked, text)) << text << "\n" << back;
        }
        EXPECT_EQ(place_of(screen("answered"), box.whole.front()).first, -1)
            << screen("answered");
    }
}

// The screen width's box at 120 x 40 allows up to 120; after a shrink to 100 x 30 it shows
// and allows up to 100: 110 is refused, the box staying for another number.
TEST_F(EditResizeTest, TheScreenWidthsLimitFollowsTheTerminal)
{
    make_index();
    run("size 120 40\nwait 100\nO\nwait 100\nN\nwait 100\nsnapshot asked\nresize 100 30\n"
        "snapshot small\ntype 110\nEnter\nwait 100\nsnapshot refused\nEsc\nwait 100\n"
        "Enter\nwait 100\nQ\nEnter\n",
        {"-N" + index()});
    EXPECT_NE(screen("asked").find("\u2502Max: 120 "), std::string::npos) << screen("asked");
    const std::string small = screen("small");
    EXPECT_NE(small.find("\u2502Max: 100 "), std::string::npos) << small;
    EXPECT_EQ(small.find("Max: 120"), std::string::npos) << small;
    const std::string refused = screen("refused");
    EXPECT_NE(refused.find("Enter the new screen width (characters)"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("\u2502Max: 100 "), std::string::npos) << refused;
}

// The exit screen's time summary under "Saving index!" stays above the prompt on the bottom
// row, "Finishing current index .." with it: on a screen too short to hold it under that line's
// usual row (at 80 x 25 from the start, and after a shrink from 132 x 43) "Saving index!" stands
// higher, still above the summary.
TEST_F(EditResizeTest, TheExitScreensSummaryStaysAboveItsPrompt)
{
    const struct {
        const char* sizes;
        int rows;
        int saving;  // the row of "Saving index!"
    } screens[] = {
        {"size 80 25\nwait 100\nQ\nwait 100\n", 25, 16},
        {"size 132 43\nwait 100\nQ\nwait 100\nresize 80 25\n", 25, 16},
        {"size 132 43\nwait 100\nQ\nwait 100\n", 43, 19},
    };
    make_index();
    for (const auto& at : screens) {
        SCOPED_TRACE(at.sizes);
        ASSERT_EQ(run(std::string(at.sizes) + "snapshot shown\nx\n", {"-N" + index()}), 1);
        const std::string shown = screen("shown");
        const int time = row_starting(shown, "Time spent using VELDOR was");
        const int total = row_starting(shown, "Total time spent on index ");
        const int finishing = row_starting(shown, "Finishing current index ..");
        EXPECT_EQ(row_starting(shown, "Saving index!"), at.saving) << shown;
        EXPECT_EQ(time, at.saving + 2) << shown;
        EXPECT_EQ(total, time + 2) << shown;
        EXPECT_EQ(finishing, total + 3) << shown;
        EXPECT_LT(finishing, at.rows - 1) << shown;
        EXPECT_EQ(testing::dumped_screen_row(shown, at.rows - 1),
                  "VELDOR finished:  -- Press any key ==>")
            << shown;
    }
}

// The exit screen of an index whose path is 60 characters long, shown at 132 x 43, when the
// terminal shrinks to 80 x 25: the summary is written again at the new width, the total's
// figures whole on their row, and the last prompt stands on the new bottom row.
TEST_F(EditResizeTest, TheExitScreenIsWrittenAgainAtASmallerSize)
{
    const std::string path = long_index_path(60);
    make_index_at(path);
    ASSERT_EQ(run("size 132 43\nwait 100\nQ\nwait 100\nsnapshot large\nresize 80 25\n"
                  "snapshot small\nx\n",
                  {"-N" + path}),
              1);
    const std::string large = screen("large");
    ASSERT_NE(large.find("Total time spent on index " + path + " so far is 0 hr, 0 min, 0 seconds"),
              std::string::npos)
        << large;
    ASSERT_EQ(testing::dumped_screen_row(large, 42), "VELDOR finished:  -- Press any key ==>")
        << large;

    const std::string small = screen("small");
    const int total = row_starting(small, "Total time spent on index ");
    ASSERT_NE(total, -1) << small;
    const std::string shown = testing::dumped_screen_row(small, total);
    const std::string figures = " so far is 0 hr, 0 min, 0 seconds";
    ASSERT_TRUE(shown.ends_with(figures)) << small;
    const std::string start = "Total time spent on index ...";
    ASSERT_TRUE(shown.starts_with(start)) << small;
    const std::string kept = shown.substr(start.size(), shown.size() - start.size() - figures.size());
    EXPECT_TRUE(kept.starts_with("/") && path.ends_with(kept)) << small;
    EXPECT_LE(shown.size(), 80u) << small;
    EXPECT_EQ(testing::dumped_screen_row(small, total - 2),
              "Time spent using VELDOR was 0 hr, 0 min, 0 seconds")
        << small;
    EXPECT_EQ(testing::dumped_screen_row(small, total - 4), "Saving index!") << small;
    EXPECT_EQ(testing::dumped_screen_row(small, 24), "VELDOR finished:  -- Press any key ==>")
        << small;
}

// The height's box abandoned while the terminal is smaller than the size set leaves the height
// as it was: grown back, the screen is as high as before, and saving the size keeps that height,
// never the smaller terminal's.
TEST_F(EditResizeTest, AnAbandonedScreenHeightChangesNothingThroughAShrink)
{
    for (const char* answer : {"y", "n"}) {
        SCOPED_TRACE(answer);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        run(std::string("size 132 43\nwait 100\nO\nwait 100\nN\ntype 100\nEnter\nwait 100\n"
                        "O\nwait 100\nresize 80 25\nsnapshot small\nEsc\nwait 100\n"
                        "resize 132 43\nwait 100\nsnapshot back\nEnter\nwait 100\n") +
                answer + "\nwait 100\nQ\nEnter\n",
            {"-N" + index()});
        EXPECT_NE(screen("small").find("Max: 25 "), std::string::npos) << screen("small");
        const std::string back = screen("back");
        EXPECT_NE(back.find("O - Screen height 43"), std::string::npos) << back;
        if (*answer == 'y') {
            const std::string ini = folder.read("veldor.ini");
            EXPECT_NE(ini.find("  100\t; console screen width"), std::string::npos) << ini;
            EXPECT_NE(ini.find("   43\t; console screen height"), std::string::npos) << ini;
        }
    }
}

}  // namespace
}  // namespace veldor
