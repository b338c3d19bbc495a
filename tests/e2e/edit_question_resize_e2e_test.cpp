// vd9main run headless while it asks a question of one key over a screen that draws itself
// (Inspect): the terminal is resized before the answer, and the question, with what it asks
// about, stays readable at the new size instead of the screen beneath being drawn over it; the
// answer then acts as it would have without the resize.

#include "edit_program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

class EditQuestionResizeTest : public testing::EditProgramTest {
protected:
    // Batches 1 to 11, one after another.
    std::string batches() const
    {
        std::string all;
        for (int batch = 1; batch <= 11; ++batch)
            all += folder.read("book" + std::to_string(batch) + ".IND");
        return all;
    }

    static int rows_of(const std::string& screen)
    {
        std::istringstream lines(screen);
        int rows = 0;
        for (std::string line; std::getline(lines, line);)
            ++rows;
        return rows;
    }
};

// Find/Replace (Ctrl+A in Inspect): the question on the last row and the entry it asks about
// are drawn again at 120 x 40 and at 80 x 25, the match of a long entry wrapped at the new
// width; the list is not drawn over them. S then skips that match and A replaces the others.
TEST_F(EditQuestionResizeTest, FindReplaceKeepsItsQuestionAndMatchThroughAResize)
{
    make_index();
    // The first match stands past column 80 of its row at 100 columns.
    const std::string long_heading = "alpha " + std::string(75, 'w');
    const std::string question = "R - Replace this one, A - replace All, S - Skip, F1 - Stop ==>";
    const std::string script =
        "size 100 30\nwait 100\nI\nF4\ntype " + long_heading + " cat, 1\nEnter\n"
        "type Cat, 2\nEnter\ntype dog, cat food, 3\nEnter\nF1\nCtrl+Home\n"
        "Ctrl+A\ntype cat\nEnter\ntype ##s\nEnter\n+\nwait 100\nsnapshot asked\n"
        "resize 120 40\nsnapshot large\nresize 80 25\nsnapshot small\n"
        "S\nwait 100\nsnapshot next\nA\nwait 100\nF1\nwait 100\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");

    const std::string asked = screen("asked");
    ASSERT_EQ(testing::dumped_screen_row(asked, 29), question) << asked;
    ASSERT_NE(testing::dumped_screen_row(asked, 4).find(" cat, 1"), std::string::npos) << asked;

    const struct {
        const char* label;
        int rows;
        int match_row;  // where " cat, 1" stands at that width
    } sizes[] = {{"large", 40, 4}, {"small", 25, 5}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.label);
        const std::string shown = screen(size.label);
        EXPECT_EQ(rows_of(shown), size.rows) << shown;
        EXPECT_EQ(testing::dumped_screen_row(shown, size.rows - 1), question) << shown;
        EXPECT_NE(testing::dumped_screen_row(shown, size.match_row).find(" cat, 1"),
                  std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("dog, cat food"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("End of index"), std::string::npos) << shown;
    }

    // S skipped the long entry's match: the next question is about entry 2, at 80 x 25.
    const std::string next = screen("next");
    EXPECT_EQ(testing::dumped_screen_row(next, 24), question) << next;
    EXPECT_EQ(testing::dumped_screen_row(next, 4), "2 Cat, 2") << next;

    const std::string stored = batches();
    EXPECT_NE(stored.find(long_heading + " cat, 1"), std::string::npos);
    EXPECT_NE(stored.find("Cats, 2"), std::string::npos);
    EXPECT_NE(stored.find("dog, cats food, 3"), std::string::npos);
}

// Find/Replace's prompts for the texts and its question of the direction, in both forms (one-line
// prompts, and the long boxes of General Options 3), shown at 120 x 40, shrunk to 80 x 25 and
// grown back: each is laid out whole where it opens at that size, as wide as the screen allows,
// with what was typed; typing goes on after a resize, and the replace acts as it would have.
TEST_F(EditQuestionResizeTest, FindReplacePromptsKeepWhatWasTypedThroughAResize)
{
    const std::string vertical = "\u2502";
    struct Row {
        int row;
        std::string text;  // how the row begins; the box it shows ends on the screen
    };
    const std::string note = "   " + vertical + "Enter <text to find><ENTER>";
    const std::string question =
        vertical + "Press + (forward search) or - (backward search) ==> " + vertical;
    const struct Form {
        const char* form;
        int long_replace;
        std::vector<Row> find_large, find_small, replace_small, direction_small, direction_large;
    } forms[] = {
        {"one-line prompts", 0,
         {{24, note}, {29, "   " + vertical + "Enter the text/wildcard to find"},
          {30, "   " + vertical + "ca "}},
         {{9, note}, {14, "   " + vertical + "Enter the text/wildcard to find"},
          {15, "   " + vertical + "ca "}},
         {{17, "   " + vertical + "Enter the text to find replace it with"},
          {18, "   " + vertical + "## "}},
         {{9, note}, {21, "   " + question}},
         {{24, note}, {36, "   " + question}}},
        {"long boxes", 1,
         {{5, "2" + vertical + "ca "}, {8, " \u2514"}},
         {{5, "2" + vertical + "ca "}, {10, " \u2514"}},
         {{10, " \u250c"}, {11, " " + vertical + "## "}, {16, " \u2514"}},
         {{17, " " + question}},
         {{13, " " + question}}},
    };
    const std::string script =
        "size 120 40\nwait 100\nI\nF4\ntype Cat, 1\nEnter\ntype dog, cat food, 3\nEnter\n"
        "F1\nCtrl+Home\nCtrl+A\ntype ca\nwait 100\nsnapshot find_large\n"
        "resize 80 25\nsnapshot find_small\ntype t\nresize 120 40\nsnapshot find_back\n"
        "Enter\ntype ##\nresize 80 25\nsnapshot replace_small\ntype s\nresize 120 40\n"
        "snapshot replace_back\nEnter\nwait 100\nresize 80 25\nsnapshot direction_small\n"
        "resize 120 40\nsnapshot direction_large\n+\nwait 100\nA\nwait 100\nF1\nwait 100\n"
        "Q\nEnter\n";
    for (const Form& form : forms) {
        SCOPED_TRACE(form.form);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        folder.write("default9.op9",
                     "MEGA_DEF \"7.00 option definition no macros\" 0 0 ;\nLONG_REPLACE " +
                         std::to_string(form.long_replace) + " 0 1 ;\n");
        ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
        const auto expect_rows = [this, &vertical](const std::string& label,
                                                   const std::vector<Row>& rows) {
            SCOPED_TRACE(label);
            const std::string shown = screen(label);
            for (const Row& row : rows) {
                const std::string line = testing::dumped_screen_row(shown, row.row);
                EXPECT_TRUE(line.starts_with(row.text)) << row.row << "\n" << shown;
                EXPECT_TRUE(line.ends_with(vertical) || line.ends_with("\u2510") ||
                            line.ends_with("\u2518"))
                    << row.row << "\n" << shown;
            }
        };
        expect_rows("find_large", form.find_large);
        expect_rows("find_small", form.find_small);
        expect_rows("replace_small", form.replace_small);
        expect_rows("direction_small", form.direction_small);
        expect_rows("direction_large", form.direction_large);
        // Typing went on where it stood: "t" after "ca", "s" after "##".
        EXPECT_NE(screen("find_back").find(vertical + "cat "), std::string::npos)
            << screen("find_back");
        EXPECT_NE(screen("replace_back").find(vertical + "##s "), std::string::npos)
            << screen("replace_back");
        const std::string stored = batches();
        EXPECT_NE(stored.find("Cats, 1"), std::string::npos);
        EXPECT_NE(stored.find("dog, cats food, 3"), std::string::npos);
    }
}

// "Change?" for each entry under an edited heading names the entry, up to the screen's width
// less 10: at 132 x 43 a line wider than 80 columns. Shrunk to 80 x 25 the question is laid out
// again with the entry wrapped, whole, its Yes and No under it; grown back it is as it was; Y
// then changes the entry.
TEST_F(EditQuestionResizeTest, AnIdenticalHeadingQuestionIsWrappedOnASmallerScreen)
{
    make_index();
    const std::string sub =
        "the orchards along the river picked late in the autumn and kept in the cellar";
    const std::string script =
        "size 132 43\nwait 100\nI\nF4\ntype apple, red, 5\nEnter\ntype apple, red, " + sub +
        ", 7\nEnter\nF1\nCtrl+Home\ntype 1\nEnter\nCtrl+Y\ntype apple, green, 5\nEnter\n"
        "Enter\nE\nwait 100\nsnapshot asked\nresize 80 25\nsnapshot small\n"
        "resize 132 43\nsnapshot back\nY\nwait 100\nCtrl+Home\nsnapshot listed\nF1\n"
        "Q\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    const std::string candidate = "apple, red, " + sub + ", 7";
    const std::string vertical = "\u2502";
    ASSERT_NE(screen("asked").find(vertical + candidate + " " + vertical), std::string::npos)
        << screen("asked");
    const std::string small = screen("small");
    int first = -1, yes = -1, no = -1;
    std::string wrapped;
    for (int row = 0; row < 25; ++row) {
        const std::string line = testing::dumped_screen_row(small, row);
        if (line.find(vertical + "Yes" + vertical) != std::string::npos)
            yes = row;
        if (line.find(vertical + "No " + vertical) != std::string::npos)
            no = row;
        if (line.find(vertical + "Change?") != std::string::npos)
            first = row;
        else if (first >= 0 && yes < 0 && line.find(vertical) != std::string::npos) {
            // The question's lines between its borders.
            const auto left = line.find(vertical) + vertical.size();
            const auto right = line.rfind(vertical);
            if (right > left) {
                std::string text = line.substr(left, right - left);
                text.erase(text.find_last_not_of(' ') + 1);
                wrapped += (wrapped.empty() ? "" : " ") + text;
            }
        }
    }
    ASSERT_GE(first, 0) << small;
    EXPECT_EQ(wrapped, candidate) << small;
    EXPECT_GT(yes, first + 2) << small;
    EXPECT_EQ(no, yes + 1) << small;
    // Grown back, the question and its choices stand as they were asked.
    const std::string asked = screen("asked");
    const std::string back = screen("back");
    int shown = 0;
    for (int row = 0; row < 43; ++row) {
        const std::string line = testing::dumped_screen_row(asked, row);
        if (line.find(vertical + "Change?") != std::string::npos ||
            line.find(vertical + candidate) != std::string::npos ||
            line.find(vertical + "Yes" + vertical) != std::string::npos ||
            line.find(vertical + "No " + vertical) != std::string::npos) {
            EXPECT_EQ(testing::dumped_screen_row(back, row), line) << back;
            ++shown;
        }
    }
    EXPECT_EQ(shown, 4) << asked;
    EXPECT_NE(batches().find("apple, green, " + sub + ", 7"), std::string::npos);
}

// The box that names a see reference found among the identical headings shows the entry cut
// to the screen's width less 10: shrunk to 80 x 25 it is cut again to the new width, the box
// whole with its choices under it; grown back it is as it was; the choice then acts.
TEST_F(EditQuestionResizeTest, ASeeReferenceFoundBoxIsCutAgainOnASmallerScreen)
{
    make_index();
    const std::string sub = "the orchards along the river picked late in the autumn";
    const std::string candidate = "apple, red, " + sub + " ^see^ pears";
    const std::string script =
        "size 132 43\nwait 100\nI\nF4\ntype apple, red, 5\nEnter\ntype " + candidate +
        "\nEnter\nF1\nCtrl+Home\ntype 1\nEnter\nCtrl+Y\ntype apple, green, 5\nEnter\n"
        "Enter\nC\nwait 100\nsnapshot asked\nresize 80 25\nsnapshot small\n"
        "resize 132 43\nsnapshot back\nC\nwait 100\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    const std::string vertical = "\u2502";
    const auto box_rows = [&](const std::string& shown, const std::string& named, int rows) {
        std::vector<std::string> found;
        for (int row = 0; row < rows; ++row) {
            const std::string line = testing::dumped_screen_row(shown, row);
            for (const std::string& text :
                 {std::string("See reference found:"), named,
                  std::string("Change all See references"),
                  std::string("Ask for each See reference"),
                  std::string("Do not change any See references")})
                if (line.find(text) != std::string::npos && line.ends_with(vertical) &&
                    line.find(vertical) < line.find(text))
                    found.push_back(line);
        }
        return found;
    };
    const std::vector<std::string> asked = box_rows(screen("asked"), candidate, 43);
    EXPECT_EQ(asked.size(), 5u) << screen("asked");
    // At 80 columns the entry is cut to 70 characters, and the box ends inside the screen.
    const std::vector<std::string> small = box_rows(screen("small"), candidate.substr(0, 70), 25);
    EXPECT_EQ(small.size(), 5u) << screen("small");
    EXPECT_EQ(screen("small").find(candidate.substr(0, 71)), std::string::npos);
    EXPECT_EQ(box_rows(screen("back"), candidate, 43), asked) << screen("back");
    EXPECT_NE(batches().find("apple, green, " + sub + " ^see^ pears"), std::string::npos);
}

// The other waits for one key under a question or prompt of Inspect and the Add screen: when
// the terminal shrinks from 100 x 30 to 80 x 25 before the answer, the question stays on the
// screen, on the new last row when it stood on the last row, rather than the screen beneath
// being drawn over it; the answer then does what it does without the resize.
TEST_F(EditQuestionResizeTest, QuestionsOfInspectAndTheAddScreenKeepTheirTextThroughAResize)
{
    // Two entries listed, in Inspect; then the Add screen with one entry typed on it.
    const std::string inspect = "size 100 30\nwait 100\nI\nF4\ntype Cat, 1\nEnter\n"
                                "type dog, cat food, 2\nEnter\nF1\nwait 100\n";
    const std::string add = inspect + "F1\nwait 100\nA\nwait 100\ntype dog, cat food, 2\n"
                                      "Enter\nwait 100\n";
    const std::string help_question =
        "Press <PgUp/PgDn> for more help or <F1> to continue indexing ==>";
    const struct {
        std::string wait;
        std::string keys;  // to the question
        std::string question;
        int row;  // of the question at 80 x 25
        std::string answer;
        std::string answered;  // how a row of the screen after the answer begins
    } waits[] = {
        {"Inspect's help pages", inspect + "type ???\nEnter", help_question, 24, "PgDn",
         "Group listing:"},
        {"the Add screen's help pages", add + "type ??\nEnter", help_question, 24, "PgDn",
         "Special characters and accents:"},
        {"picking a listed entry", inspect + "Esc",
         "Use arrow keys to highlight entry, <ENTER> to edit, F1 to quit", 24, "Down\nEnter",
         "2 dog, cat food, 2"},
        {"the yank", add + "Ctrl+F",
         "Use arrow keys to select text and press <ENTER> (F2 to toggle type)", 24, "Enter",
         "5 dog"},
        {"the rotation's levels", add + "Ctrl+B", "Start level (1-1)?", 5, "1\nEnter",
         "5 cat food, dog, 2"},
        {"a macro's repeats", add + "Ctrl+F2", "Enter the number of repeats ==>", 24,
         "F1\ntype x", "5 x"},
        // A prompt typed into goes on where it stands once the terminal has shrunk.
        {"Goto line", inspect + "Ctrl+K\ntype 2", "Goto line ==> 2", 24,
         "Backspace\ntype 3\nEnter", "3   ? New index: "},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.wait);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        // The script ends at the answer's screen, which ends the program.
        run(wait.keys + "\nwait 100\nsnapshot asked\nresize 80 25\nsnapshot resized\n" +
                wait.answer + "\nwait 100\nsnapshot answered\n",
            {"-N" + index()});
        ASSERT_NE(screen("asked").find(wait.question), std::string::npos) << screen("asked");
        const std::string resized = screen("resized");
        EXPECT_LE(rows_of(resized), 25) << resized;
        EXPECT_EQ(testing::dumped_screen_row(resized, wait.row), wait.question) << resized;
        const std::string answered = screen("answered");
        bool shown = false;
        for (int row = 0; row < 25; ++row)
            shown = shown || testing::dumped_screen_row(answered, row).starts_with(wait.answered);
        EXPECT_TRUE(shown) << answered;
    }
}

}  // namespace
}  // namespace veldor
