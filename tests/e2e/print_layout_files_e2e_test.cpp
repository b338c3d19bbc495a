// vd9print's layout files through its real binary: a layout saved with S and loaded again with
// L after a reset gives back every option it holds, and the default layout saved as .LAY and
// .QSU is byte for byte the expected pair. The layouts are compared as the quick setup files
// the program saves of them.

#include "expected_files.h"
#include "print_program_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace veldor {
namespace {

// A quick setup file that changes a few options of each kind from their defaults.
constexpr const char* SMALL_QSU =
    "; A few changes\r\n"
    "PAGE_LENGTH          60                    ; lines per page\r\n"
    "LNFD                 \"\\010\"\r\n"
    "FILLER               46\r\n"
    "RUNSEP               \"; \"\r\n"
    "IND_TABLE      2  \"   \"\r\n"
    "CUSTOM         3  150 \"iii\"\r\n"
    "MAPPING        1  4  1234 \"four\"\r\n"
    "SPLIT_SIZE     2  5\r\n"
    "ENTRY_PAGE_TABLE 5  \"x\"\r\n";

// The keys that save the quick setup file under the name proposed for it.
constexpr const char* SAVE_QSU = "Q\nA\nEnter\nEnter\nEnter\n";

// A saved quick setup file without the lines of the two options a layout file does not hold.
std::string without_unheld_options(const std::string& qsu)
{
    std::istringstream lines(qsu);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("PRINT_GROUP ", 0) != 0 && line.rfind("SELECT_PATTERN ", 0) != 0)
            kept += line + "\n";
    return kept;
}

class PrintLayoutFilesTest : public testing::PrintProgramTest {};

TEST_F(PrintLayoutFilesTest, SavingThenLoadingALayoutAfterAResetGivesItBack)
{
    make_index(7);
    folder.write("small.qsu", SMALL_QSU);
    std::string script = "Q\nB\ntype small.qsu\nEnter\nA\nEnter\nEnter\nEnter\n"  // before
                         "S\nEnter\nEnter\n"                                         // book.LAY
                         "R\ntype y\nsnapshot reset\n"
                         "L\ntype book.LAY\nEnter\n"
                         "Q\nA\n";
    for (int i = 0; i < 8; ++i)
        script += "Backspace\n";
    script += "type after.QSU\nEnter\nEnter\nEnter\nM\n";
    ASSERT_EQ(run_on_index(script), 0) << folder.read("dump.txt");

    const std::string before = folder.read("book.QSU");
    const std::string after = folder.read("after.QSU");
    // The small file took effect, so that the comparison below has something to compare.
    for (const char* changed : {"PAGE_LENGTH          60 ", "LNFD                 \"\\010\"",
                                "FILLER               46 ", "CUSTOM         3  150 \"iii\"",
                                "MAPPING        1  4  1234        \"four\"",
                                "ENTRY_PAGE_TABLE 5  \"x\""})
        EXPECT_NE(before.find(changed), std::string::npos) << changed << "\n" << before;
    EXPECT_NE(screen("reset").find("Current Layout: "), std::string::npos) << screen("reset");
    EXPECT_EQ(without_unheld_options(after), without_unheld_options(before));
}

TEST_F(PrintLayoutFilesTest, TheDefaultLayoutIsSavedAsTheExpectedFiles)
{
    make_index(7);
    ASSERT_EQ(run_on_index(std::string("S\nEnter\nEnter\n") + SAVE_QSU + "M\n"), 0)
        << folder.read("dump.txt");
    testing::expect_fixture(folder.read("book.LAY"), "default_layout.LAY");
    testing::expect_fixture(folder.read("book.QSU"), "default_layout.QSU");
}

}  // namespace
}  // namespace veldor
