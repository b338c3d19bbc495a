// vd9print's three layout option menus through its real binary: C and 1-3 open them, each
// leads to the others, and the options changed in them are saved, as the quick setup file Q
// writes, with exactly the changes made (compared as the lines that differ from the default
// layout's file).

#include "expected_files.h"
#include "print_program_fixture.h"

#include "sortmerge/merge_settings.h"
#include "quick_setup_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::changed_lines;
using testing::SAVE_QSU_AND_LEAVE;

// A plain alias of the shared fixture, so its tests run with the settings handed over by default.
// A test that needs other handed-over settings takes a class of its own, as the see-also one below
// does.
class PrintLayoutMenusTest : public testing::PrintProgramTest {};

TEST_F(PrintLayoutMenusTest, TheMenusLeadToEachOtherAndEnterGoesBack)
{
    make_index(7);
    // What 0 and 9 open depends on the menu they are pressed in: 0 goes from menu 1 or 3 to menu
    // 2, while 9 goes from 2 to 3 and from 3 to 1. The keys "0 9 0" after the third snapshot
    // therefore run 1, 2, 3, 2, and "two_again" has to show menu 2.
    ASSERT_EQ(run_on_index("C\nsnapshot c\nEnter\n1\n0\nsnapshot two\n9\nsnapshot three\n9\n"
                           "snapshot one\n0\n9\n0\nsnapshot two_again\nEnter\nsnapshot main\n"
                           "3\nEnter\n2\nEnter\nM\n"),
              0)
        << folder.read("dump.txt");
    const std::string one = std::string(22, ' ') + "VELDOR OUTPUT LAYOUT OPTIONS MENU 1";
    const std::string two = std::string(22, ' ') + "VELDOR OUTPUT LAYOUT OPTIONS MENU 2";
    const std::string three = std::string(22, ' ') + "VELDOR OUTPUT LAYOUT OPTIONS MENU 3";
    EXPECT_EQ(testing::dumped_screen_row(screen("c"), 0), one) << screen("c");
    EXPECT_EQ(testing::dumped_screen_row(screen("two"), 0), two) << screen("two");
    EXPECT_EQ(testing::dumped_screen_row(screen("three"), 0), three) << screen("three");
    EXPECT_EQ(testing::dumped_screen_row(screen("one"), 0), one);
    EXPECT_EQ(testing::dumped_screen_row(screen("two_again"), 0), two);
    EXPECT_NE(screen("main").find("O U T P U T"), std::string::npos) << screen("main");
    testing::expect_fixture(screen("c"), "layout_menu_1_screen.txt");
}

TEST_F(PrintLayoutMenusTest, MenuOneEditsItsOptions)
{
    make_index(7);
    std::string script = "1\n";
    script += "E\ntype 6\nEnter\n";                           // bottom margin 6
    script += "X\ntype 4\nEnter\n";                           // 4 blank lines under the page
    // Depends on the step before it: with the gap already 4, a bottom margin of 3 is too small.
    // The snapshot comes before Esc so that it catches the refusal while it is still on the
    // screen.
    script += "E\ntype 3\nEnter\nsnapshot below_gap\nEsc\n";  // below PN_GAP: refused
    script += "P\nD\nsnapshot descending\n";                  // subheadings in descending order
    script += "A\ntype [\nEnter\n";                           // the queries' batch alone
    // "---" holds no letter, so it is turned down. The second text is typed without pressing B
    // again, which works only if the question is still open after Esc.
    script += "B\ntype ---\nEnter\nsnapshot no_letter\nEsc\ntype {x}^mango\nEnter\n";
    script += "M\nN\n";                                       // no run-on subheadings
    // This N picks an option of the menu; the N just before it answered M's question.
    script += "N\ntype , \nEnter\n";
    script += "Enter\n";
    script += SAVE_QSU_AND_LEAVE;
    ASSERT_EQ(run_on_index(script), 0) << folder.read("dump.txt");
    EXPECT_NE(screen("below_gap").find("4"), std::string::npos) << screen("below_gap");
    EXPECT_NE(screen("descending").find("P - Order for subheadings? Descending P"),
              std::string::npos)
        << screen("descending");
    EXPECT_NE(screen("no_letter").find("First letter not recognized"), std::string::npos)
        << screen("no_letter");
    // Only lines that differ from the default layout are compared, so an option changed by
    // accident fails here just as a lost edit does.
    testing::expect_fixture(changed_lines(folder.read("book.QSU")), "layout_menu_1_changes.txt");
}

// Descending and then alphabetical order must leave no changed line at all: a reverse flag left
// set by D would show up as a difference in the saved file.
TEST_F(PrintLayoutMenusTest, AlphabeticalOrderClearsTheReverseOrder)
{
    make_index(7);
    ASSERT_EQ(run_on_index(std::string("1\nP\nD\nP\nA\nEnter\n") + SAVE_QSU_AND_LEAVE), 0)
        << folder.read("dump.txt");
    EXPECT_EQ(changed_lines(folder.read("book.QSU")), "");
}

class SeeAlsoAfterPagesTest : public testing::PrintProgramTest {
protected:
    // Hands over the placement that puts see also after the page references, on which the X step
    // of the test below depends.
    void handover_settings() override { SEE_TYPE = 2; }
};

TEST_F(SeeAlsoAfterPagesTest, MenuTwoEditsItsOptions)
{
    make_index(7);
    std::string script = "2\n";
    script += "A\ntype .\nEnter\nA\nEnter\n";          // filler "." kept by an empty line
    // The answers run opposite to the row shown: N turns respect for case on and Y turns it off,
    // so the row reads No after the final Y.
    script += "4\nN\n4\nY\nsnapshot case\n";          // respects case, then not
    script += "X\nY\n";                               // see also type 2: stays No
    script += "L\ntype <13><10>\nEnter\n";            // CR LF at the end of each entry
    // The x answers the warning, which leaves the Enter that follows free to close the menu.
    script += "1\ntype <13\nEnter\nsnapshot warning\nx\n";
    script += "Enter\n";
    script += SAVE_QSU_AND_LEAVE;
    ASSERT_EQ(run_on_index(script), 0) << folder.read("dump.txt");
    EXPECT_NE(screen("case").find("4 - Respect CaSe of headings ? No"), std::string::npos)
        << screen("case");
    EXPECT_NE(screen("warning").find("Warning - code may have unmatched <>"), std::string::npos)
        << screen("warning");
    testing::expect_fixture(changed_lines(folder.read("book.QSU")), "layout_menu_2_changes.txt");
}

TEST_F(PrintLayoutMenusTest, TheEntryPageTableTakesThePageGapAndGivesItBack)
{
    make_index(7);
    // The table is switched in menu 3 but the gap is shown in menu 1, hence the 9 after each
    // answer. The gap goes from 1 to 0 with the table on, and back to 1 with it off.
    ASSERT_EQ(run_on_index("3\n6\nY\n9\nsnapshot table\n0\n9\n6\nN\n9\nsnapshot spaces\nEnter\nM\n"),
              0)
        << folder.read("dump.txt");
    EXPECT_NE(screen("table").find("S - Spaces before page numbers 0"), std::string::npos)
        << screen("table");
    EXPECT_NE(screen("spaces").find("S - Spaces before page numbers 1"), std::string::npos)
        << screen("spaces");
}

TEST_F(PrintLayoutMenusTest, EscSavesTheDefaultLayout)
{
    make_index(7);
    ASSERT_EQ(run_on_index("1\nC\ntype 60\nEnter\nEsc\nsnapshot where\nEnter\nEnter\n"
                           "S\nEnter\nEnter\nM\n"),
              0)
        << folder.read("dump.txt");
    ASSERT_TRUE(std::filesystem::exists(folder / "default9.lay")) << screen("where");
    const std::string saved = folder.read("default9.lay");
    // The layout is saved twice, by Esc and by S, and both files must match. The comparison with
    // the default layout then shows that the 60 typed at C reached them, since two unchanged
    // layouts would match as well.
    EXPECT_EQ(saved, folder.read("book.LAY"));
    EXPECT_NE(saved, testing::read_whole_file(std::string(VELDOR_E2E_FIXTURES) +
                                              "/default_layout.LAY"));
}

}  // namespace
}  // namespace veldor
