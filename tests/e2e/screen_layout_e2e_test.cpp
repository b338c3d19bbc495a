// Every option, layout and colour screen of vd9main, vd9print and vd9util laid out at 80 x 25
// through the real programs, headless: no text is drawn over other text of its screen, none
// runs past the screen's edge (the programs' overdraw file stays empty), and the two columns of
// an option screen stay a blank apart. Each run ends where its script does, on the screen.

#include "edit_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

// The program a screen belongs to: vd9print and vd9util start on the hand-over file the editor
// leaves when it starts them.
enum class ScreenProgram { edit, print, util };

struct LaidOutScreen {
    ScreenProgram program;
    // Text on the screen, that shows the keys reached it.
    const char* shows;
    // Script lines that lay the screen out.
    const char* keys;
};

const std::vector<LaidOutScreen>& laid_out_screens()
{
    // The options stand at their defaults, but where a case sets a value to its longer form.
    static const std::vector<LaidOutScreen> all = {
        {ScreenProgram::edit, "M A I N    M E N U", "wait 100\n"},
        {ScreenProgram::edit, "G E N E R A L  O P T I O N S   M E N U   1", "wait 100\nO\n"},
        {ScreenProgram::edit, "Do want searches and group listings", "wait 100\nO\nG\n"},
        {ScreenProgram::edit, "available for 437 and 850 only", "wait 100\nO\nP\n"},
        {ScreenProgram::edit, "G E N E R A L  O P T I O N S  M E N U  2", "wait 100\nO\n0\n"},
        {ScreenProgram::edit, "G E N E R A L  O P T I O N S  M E N U  3", "wait 100\nO\n0\n9\n"},
        {ScreenProgram::edit, "C O L O U R  S E T T I N G  M E N U",
         "wait 100\nRight*4\nDown*9\nEnter\n"},
        {ScreenProgram::edit, "Palette 6", "wait 100\nRight*4\nDown*9\nEnter\n8\n"},
        {ScreenProgram::edit, "Global Palette (all areas)", "wait 100\nRight*4\nDown*9\nEnter\n0\n"},
        {ScreenProgram::edit, "AUTHORITY TABLE OPTIONS MENU", "wait 100\nRight*4\nDown*6\nEnter\n"},
        {ScreenProgram::edit, "VELDOR HYPERTEXT MARKUP MENU", "wait 100\nRight*4\nDown*7\nEnter\n"},
        {ScreenProgram::edit, "VELDOR MACROS MENU", "wait 100\nRight*4\nDown*8\nEnter\n"},
        {ScreenProgram::edit, "VELDOR SORT SUBPROGRAM", "wait 100\nS\n"},
        // Text in curly brackets allowed: Yes is the longer value.
        {ScreenProgram::edit, "VELDOR SORT OPTIONS MENU", "wait 100\nS\nC\nF\ny\n"},
        // The changed words beside their replacements, and the keywords, empty, likewise.
        {ScreenProgram::edit, "To add a changed word", "wait 100\nS\nC\nL\n"},
        {ScreenProgram::edit, "To add a keyword", "wait 100\nO\n0\nO\n"},
        {ScreenProgram::edit, "VELDOR MERGE SUBPROGRAM", "wait 100\nM\n"},
        {ScreenProgram::edit, "VELDOR MERGE OPTIONS MENU 1", "wait 100\nM\nC\n"},
        {ScreenProgram::edit, "VELDOR MERGE OPTIONS MENU 2", "wait 100\nM\nC\n0\n"},
        {ScreenProgram::edit, "outside the acceptable range?", "wait 100\nM\nC\n0\nK\n"},
        {ScreenProgram::edit, "Mainentance Options", "wait 100\nRight*3\nDown*5\nEnter\n"},
        // The file selector with its file mask being edited.
        {ScreenProgram::edit, "Current file specification:", "wait 100\nO\nCtrl+L\nEsc\n"},
        // An edited heading that other entries share, changed with a question for each.
        {ScreenProgram::edit, "Change?",
         "wait 100\nI\nF4\ntype apple, red, 5\nEnter\ntype apple, red, sweet, 7\nEnter\nF1\n"
         "Ctrl+Home\ntype 1\nEnter\nCtrl+Y\ntype apple, green, 5\nEnter\nEnter\ne\n"},
        {ScreenProgram::print, "O U T P U T   S U B P R O G R A M", "wait 100\n"},
        {ScreenProgram::print, "VELDOR OUTPUT LAYOUT OPTIONS MENU 1", "wait 100\nC\n"},
        {ScreenProgram::print, "VELDOR OUTPUT LAYOUT OPTIONS MENU 2", "wait 100\n2\n"},
        {ScreenProgram::print, "VELDOR OUTPUT LAYOUT OPTIONS MENU 3", "wait 100\n3\n"},
        {ScreenProgram::print, "VELDOR VOLUME NUMBER/PAGE NUMBER OPTIONS MENU", "wait 100\n4\n"},
        {ScreenProgram::print, "VELDOR OPTIONAL PRINTING FEATURES", "wait 100\nO\n"},
        {ScreenProgram::print, "Codes to printer", "wait 100\nO\nC\n"},
        {ScreenProgram::print, "Printer intializer", "wait 100\nO\nH\n"},
        {ScreenProgram::print, "VELDOR QUICK SETUP MENU", "wait 100\nQ\n"},
        {ScreenProgram::print, "VELDOR WINDOWS PRINTER LAYOUT SETUP", "wait 100\nP\nEnter\nEnter\n"},
        {ScreenProgram::util, "VELDOR UTILITIES SUBPROGRAM", "wait 100\n"},
        {ScreenProgram::util, "VELDOR INDEX STATISTICS MENU", "wait 100\nI\n"},
        {ScreenProgram::util, "VELDOR EXPORT MENU", "wait 100\nE\n"},
        {ScreenProgram::util, "Ready to import file", "wait 100\nR\n"},
        {ScreenProgram::util, "SCAN HYPERTEXT SETTINGS MENU", "wait 100\nH\n"},
        {ScreenProgram::util, "Heading level 1", "wait 100\nS\n"},
    };
    return all;
}

class ScreenLayoutTest : public testing::EditProgramTest {
protected:
    void SetUp() override
    {
        EditProgramTest::SetUp();
        setenv("VELDOR_OVERDRAWS", (folder / "overdraws.txt").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VELDOR_OVERDRAWS");
        EditProgramTest::TearDown();
    }

    // The hand-over file the editor leaves when it starts the program of `exit_key`.
    std::string handover_for(const std::string& exit_key)
    {
        run("wait 100\n" + exit_key + "\n", {"-N" + index()});
        const std::string handover = folder.read("book.tmp");
        std::filesystem::remove(folder / "book.tmp");
        return handover;
    }

    // Runs `screen` to its end, where the program waits for more keys; what it drew over
    // other text, and the screen.
    std::pair<std::string, std::string> lay_out(const LaidOutScreen& screen)
    {
        std::filesystem::remove(folder / "overdraws.txt");
        std::filesystem::remove(folder / "book.tmp");
        const std::string program = program_path(screen.program);
        if (screen.program != ScreenProgram::edit)
            folder.write("book.tmp", screen.program == ScreenProgram::print ? print_handover_
                                                                       : util_handover_);
        run_in_folder(program, std::string(screen.keys) + "snapshot laid_out\n",
                      {"-N" + index()});
        const bool any = std::filesystem::exists(folder / "overdraws.txt");
        return {any ? folder.read("overdraws.txt") : std::string(), this->screen("laid_out")};
    }

    static std::string program_path(ScreenProgram program)
    {
        switch (program) {
        case ScreenProgram::edit: return EditProgramTest::program();
        case ScreenProgram::print: return std::string(VELDOR_BIN_DIR) + "/vd9print.vdc";
        case ScreenProgram::util: return std::string(VELDOR_BIN_DIR) + "/vd9util.vdc";
        }
        return {};
    }

    std::string print_handover_;
    std::string util_handover_;
};

// The rows of an option screen's columns where a line of the right column meets the end of the
// left column's line with no blank between.
std::vector<std::string> columns_run_together(const std::string& screen)
{
    std::vector<std::string> joined;
    for (int row = 2; row < 20; ++row) {
        const std::string text = testing::dumped_screen_row(screen, row);
        const bool right_line = text.size() > 43 && text.compare(41, 3, " - ") == 0 &&
                                text[40] != ' ';
        if (right_line && text[39] != ' ')
            joined.push_back(text);
    }
    return joined;
}

TEST_F(ScreenLayoutTest, NoTextOfAScreenIsDrawnOverAnother)
{
    make_index();
    print_handover_ = handover_for("P");
    util_handover_ = handover_for("U");
    ASSERT_FALSE(print_handover_.empty());
    ASSERT_FALSE(util_handover_.empty());
    for (const LaidOutScreen& screen : laid_out_screens()) {
        const auto [overdraws, shown] = lay_out(screen);
        EXPECT_TRUE(contains(shown, screen.shows)) << screen.keys << shown;
        EXPECT_EQ(overdraws, "") << screen.shows << "\n" << shown;
        EXPECT_EQ(columns_run_together(shown), std::vector<std::string>{})
            << screen.shows << "\n" << shown;
    }
}

}  // namespace
}  // namespace veldor
