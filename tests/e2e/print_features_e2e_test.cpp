// vd9print's optional printing features through its real binary: O opens the menu, and the
// printer, word-processor and combined definitions saved from it read back through its loads
// (after the codes were removed) into files byte for byte the same.

#include "print_program_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class PrintFeaturesTest : public testing::PrintProgramTest {};

// Saves a definition of kind `letter` under the name proposed (the index's name).
std::string save_proposed(char letter) { return std::string("$\n") + letter + "\nEnter\nEnter\n"; }

// Saves a definition of kind `letter` as "after.<extension>".
std::string save_after(char letter, const std::string& extension)
{
    return std::string("$\n") + letter + "\nBackspace*8\ntype after." + extension +
           "\nEnter\nEnter\n";
}

// Loads a definition; `answer` answers the question whether to delete the codes first, asked
// when codes of the user's own are defined.
std::string load(char letter, const std::string& name, const std::string& answer = "")
{
    return std::string("Ctrl+L\n") + letter + "\n" + answer + "type " + name + "\nEnter\n";
}

TEST_F(PrintFeaturesTest, OOpensTheOptionalPrintingFeaturesMenu)
{
    make_index(7);
    ASSERT_EQ(run_on_index("O\nsnapshot features\nEnter\nsnapshot back\nM\n"), 0)
        << folder.read("dump.txt");
    const std::string features = screen("features");
    EXPECT_EQ(testing::dumped_screen_row(features, 0),
              std::string(22, ' ') + " VELDOR OPTIONAL PRINTING FEATURES")
        << features;
    EXPECT_EQ(testing::dumped_screen_row(features, 2),
              "A - Install printer Underline/Italic codes (^....^)");
    EXPECT_NE(screen("back").find("O U T P U T"), std::string::npos) << screen("back");
}

TEST_F(PrintFeaturesTest, SavedDefinitionsReadBackTheSame)
{
    make_index(7);
    std::string script = "O\n";
    // A code of the user's own, and the printer's initializer.
    script += "E\ntype <b>\nEnter\ntype <27>E\nEnter\ntype 2\nEnter\nN\n";
    script += "H\nE\ntype <27>@\nEnter\n";
    script += save_proposed('P') + save_proposed('W') + save_proposed('O');
    script += "J\nY\n" + load('P', "book.VPT") + load('W', "book.VWP", "snapshot notice\nN\n");
    script += save_after('P', "VPT") + save_after('W', "VWP");
    script += "J\nY\n" + load('O', "book.PRC") + save_after('O', "PRC");
    script += "snapshot loaded\nEnter\nM\n";
    ASSERT_EQ(run_on_index(script), 0) << folder.read("dump.txt");
    for (const char* extension : {"VPT", "VWP", "PRC"}) {
        const std::string saved = folder.read(std::string("book.") + extension);
        EXPECT_NE(saved.find("<b>"), std::string::npos) << extension;
        EXPECT_EQ(folder.read(std::string("after.") + extension), saved) << extension;
    }
    EXPECT_NE(folder.read("book.VPT").find("\x1b@"), std::string::npos);
    EXPECT_NE(screen("notice").find("Do you want to delete the existing printer and word "
                                    "processor codes (Y or N)?"),
              std::string::npos)
        << screen("notice");
    EXPECT_NE(screen("loaded").find("1 printer replacement codes defined"), std::string::npos)
        << screen("loaded");
}

}  // namespace
}  // namespace veldor
