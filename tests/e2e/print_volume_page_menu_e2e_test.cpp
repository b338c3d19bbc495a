// vd9print's volume and page number options through its real binary: 4 opens the menu, whose
// translations, split sequence and user tables (typed in or loaded from files in the index's
// folder) are saved with the layout, as the quick setup file Q writes (compared as the lines
// that differ from the default layout's file), and used when the index is shown.

#include "expected_files.h"
#include "print_program_fixture.h"
#include "quick_setup_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::changed_lines;
using testing::SAVE_QSU_AND_LEAVE;

class PrintVolumePageMenuTest : public testing::PrintProgramTest {};

TEST_F(PrintVolumePageMenuTest, TablesTranslationsAndTheSequenceAreSaved)
{
    make_index(7);
    folder.write("map.txt", "12, Twelve\r\n\"13\",\"Thirteen\"\r\n");
    std::string script = "4\nsnapshot menu\n";
    // Mapping 0 from a file with an entry of each form.
    script += "O\n0\nCtrl+L\ntype map.txt\nEnter\nsnapshot mapping\nEnter\n";
    // User table 0 typed in: three terms, then term 0 deleted.
    script += "L\n0\nA\ntype one\nEnter\nA\ntype two\nEnter\nA\ntype three\nEnter\n"
              "D\ntype 0\nEnter\nsnapshot terms\nEnter\n";
    // U is mapping 9, A is 10 (ignored): the volume's translation.
    script += "D\nU\nsnapshot mapping_9\nK\n1\nA\nEnter\n";
    // A sequence left before its end stays as it was; a whole one replaces it.
    script += "H\n0\n1\n2\nEnter\nsnapshot unchanged\nH\n1\n0\n2\n3\n4\n5\n6\n7\n8\n9\n";
    script += "Enter\n";
    script += SAVE_QSU_AND_LEAVE;
    ASSERT_EQ(run_on_index(script), 0) << folder.read("dump.txt");
    EXPECT_EQ(testing::dumped_screen_row(screen("menu"), 0),
              std::string(17, ' ') + "VELDOR VOLUME NUMBER/PAGE NUMBER OPTIONS MENU")
        << screen("menu");
    EXPECT_NE(screen("mapping").find("1       13      ->Thirteen"), std::string::npos)
        << screen("mapping");
    EXPECT_NE(screen("terms").find("  1->three"), std::string::npos) << screen("terms");
    EXPECT_NE(screen("mapping_9").find("D - Vol num translation Mapping 9"), std::string::npos)
        << screen("mapping_9");
    EXPECT_NE(screen("unchanged").find("H - Split volume sequence  0987654321"),
              std::string::npos)
        << screen("unchanged");
    testing::expect_fixture(changed_lines(folder.read("book.QSU")), "volume_page_changes.txt");
}

TEST_F(PrintVolumePageMenuTest, TableFilesStopAtWhatTheyCannotHold)
{
    make_index(7);
    folder.write("nocomma.txt", "7, seven\r\nno comma\r\n");
    std::string thousand_and_one;
    for (int i = 0; i <= 1000; ++i)
        thousand_and_one += "t" + std::to_string(i) + "\r\n";
    folder.write("many.txt", thousand_and_one);
    ASSERT_EQ(run_on_index("4\nO\n1\nCtrl+L\ntype nocomma.txt\nEnter\nsnapshot no_comma\nx\n"
                           "Enter\nL\n2\nCtrl+L\ntype many.txt\nEnter\nsnapshot too_many\nx\n"
                           "Enter\nEnter\nM\n"),
              0)
        << folder.read("dump.txt");
    EXPECT_NE(screen("no_comma").find("Can't interpret record no comma"), std::string::npos)
        << screen("no_comma");
    EXPECT_NE(screen("too_many").find("Too many! 1000"), std::string::npos) << screen("too_many");
}

TEST_F(PrintVolumePageMenuTest, AVolumeInUpperCaseRomanIsShown)
{
    make_index(7, {{4, {"dates, 3.12"}}});
    ASSERT_EQ(run_on_index("4\nD\n2\nEnter\nV\nwait 100\nsnapshot view\nF1\nwait 100\nA\nM\n"), 0)
        << folder.read("dump.txt");
    EXPECT_NE(screen("view").find("dates  III.12"), std::string::npos) << screen("view");
}

}  // namespace
}  // namespace veldor
