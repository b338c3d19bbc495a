// vd9print's start-up loads the default word-processor and printer definitions from the
// index's folder (else the default folder): their names show on the OUTPUT SUBPROGRAM menu.

#include "binary_bytes.h"
#include "print_program_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using testing::BinaryBytes;

// Each test puts binary default definition files beside a small index, runs vd9print on it with
// scripted keys, and reads the names from dumped screens. The files must be written before the
// run, because start-up is when they are loaded.
class PrintDefinitionsTest : public testing::PrintProgramTest {};

TEST_F(PrintDefinitionsTest, DefaultDefinitionsAtStartShowTheirNames)
{
    make_index(7);
    folder.write("default9.vwp", BinaryBytes()
                                     .text("5.00 Veldor Print").text("Rich text").i16(4).i16(1)
                                     .text("\\").text("{\\b ").text("").str());
    // The escape literal is split because a hex escape takes every hex digit after it, so an
    // unsplit E would join the 1B.
    folder.write("default9.vpt", BinaryBytes()
                                     .text("5.00 Veldor Print").text("Office laser").i16(1)
                                     .text("\\").i16(2).i16(0).raw("\x1B" "E").text("").str());
    // Fifty rows are set before the snapshot because the checks read rows 46 and 47.
    ASSERT_EQ(run_on_index("size 80 50\nsnapshot menu\nM\n"), 0);
    const std::string menu = screen("menu");
    EXPECT_EQ(testing::dumped_screen_row(menu, 46), "Current printer options: Office laser") << menu;
    EXPECT_EQ(testing::dumped_screen_row(menu, 47), "Current word processor: Rich text") << menu;
}

TEST_F(PrintDefinitionsTest, AnIncompatibleDefaultIsReportedAndTheOtherStillLoads)
{
    make_index(7);
    // The trailing space alone makes this version text differ from the accepted one.
    folder.write("default9.vwp", BinaryBytes().text("5.00 Veldor Print ").text("Bad").str());
    folder.write("default9.vpt", BinaryBytes()
                                     .text("5.00 Veldor Print").text("Office laser").i16(0)
                                     .text("").str());
    // The x falls between the snapshots: the first catches the message, the second the menu that
    // follows.
    ASSERT_EQ(run_on_index("size 80 50\nsnapshot refused\nx\nsnapshot menu\nM\n"), 0);
    EXPECT_NE(screen("refused").find("Incompatible format for .VWP file"), std::string::npos)
        << screen("refused");
    const std::string menu = screen("menu");
    EXPECT_EQ(testing::dumped_screen_row(menu, 46), "Current printer options: Office laser") << menu;
    // The refused file's name, Bad, must not reach the menu.
    EXPECT_EQ(testing::dumped_screen_row(menu, 47), "Current word processor: unknown") << menu;
}

}  // namespace
}  // namespace veldor
