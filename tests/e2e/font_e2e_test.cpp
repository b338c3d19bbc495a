// The console font utility vdfont.vdc run headless as the launcher and the user run it: the
// sizes applied at once (nothing to ask, nothing saved), and the menus with the size saved in
// veldor.ini byte for byte. The headless console keeps its font as most terminals do.

#include "headless_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

const std::string font_program = std::string(VELDOR_BIN_DIR) + "/vdfont.vdc";

class FontProgramE2eTest : public testing::HeadlessProgramTest {
protected:
    void SetUp() override
    {
        HeadlessProgramTest::SetUp();
        // A font configuration with no fonts: the menu offers the three faces alone, in order.
        folder.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
        setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("FONTCONFIG_FILE");
        HeadlessProgramTest::TearDown();
    }

    int run(const std::string& script, const std::vector<std::string>& arguments)
    {
        return run_in_folder(font_program, script, arguments);
    }
    std::string screen(const std::string& label)
    {
        return testing::dumped_screen(folder.read("dump.txt"), label);
    }
    std::string row(const std::string& label, int number)
    {
        return testing::dumped_screen_row(screen(label), number);
    }
};

const std::string SAVED_15 = "; Veldor Version 9.10R046 initialization file\r\n"
                             "; you can edit the numbers but do not change the order of the lines\r\n"
                             "   80\t; console screen width\r\n"
                             "   25\t; console screen height\r\n"
                             "  850\t; active code page\r\n"
                             "   15\t; font size\r\n"
                             "DejaVu Sans Mono\r\n"
                             "; end of ini file\r\n";

// -S and -Q end with 0 at once, asking nothing (the script is empty) and saving nothing.
TEST_F(FontProgramE2eTest, SizesGivenOrSavedEndAtOnce)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-S12", "-C1"}, {"-S13", "-C1"}, {"-Q", "-C2"}};
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        folder.write("veldor.ini", SAVED_15);
        EXPECT_EQ(run("", arguments), 0);
        EXPECT_EQ(folder.read("veldor.ini"), SAVED_15);
    }
}

// The font menu, then "14 Point" chosen twice: the size is saved with the face and vdfont ends
// with 1.
TEST_F(FontProgramE2eTest, ASizeChosenTwiceIsSaved)
{
    EXPECT_EQ(run("snapshot fonts\nEnter\nsnapshot sizes\nUp*4\nEnter\nsnapshot applied\n"
                  "Enter\n",
                  {}),
              1);
    EXPECT_TRUE(row("fonts", 0).starts_with("VELDOR FONT SETTING UTILITY (compiled on "))
        << row("fonts", 0);
    EXPECT_EQ(row("fonts", 3), "Choose Font:");
    EXPECT_EQ(row("fonts", 6), " │Lucida Console  │");
    EXPECT_EQ(row("fonts", 7), " │Consolas        │");
    EXPECT_EQ(row("fonts", 8), " │DejaVu Sans Mono│");
    EXPECT_TRUE(row("sizes", 1).starts_with("VELDOR LUCIDA FONT SETTING UTILITY (compiled on "))
        << row("sizes", 1);
    EXPECT_EQ(row("sizes", 2), "Font was Lucida Console, Point size 18");
    EXPECT_EQ(row("applied", 2), "Font was Lucida Console, Point size 18");
    EXPECT_EQ(row("applied", 3), "Current font is Lucida Console, Point size 14");
    EXPECT_EQ(row("applied", 4), "Select new font size, press <ENTER>");
    EXPECT_NE(row("applied", 15).find("The terminal's own font settings apply"),
              std::string::npos);
    EXPECT_EQ(folder.read("veldor.ini"),
              "; Veldor Version 9.10R046 initialization file\r\n"
              "; you can edit the numbers but do not change the order of the lines\r\n"
              "   80\t; console screen width\r\n"
              "   25\t; console screen height\r\n"
              "  850\t; active code page\r\n"
              "   14\t; font size\r\n"
              "Lucida Console\r\n"
              "; end of ini file\r\n");
}

// A size saved keeps the code page veldor.ini names, one the programs are not run in too: the
// font program wrote its own start value, 850, over it.
TEST_F(FontProgramE2eTest, ASizeSavedKeepsTheCodePageFound)
{
    for (const char* page : {"  437", " 1252"}) {
        SCOPED_TRACE(page);
        std::string found = SAVED_15;
        found.replace(found.find("  850"), 5, page);
        folder.write("veldor.ini", found);
        EXPECT_EQ(run("Enter\nUp\nEnter\nEnter\n", {}), 1);
        std::string saved = found;
        saved.replace(saved.find("   15\t"), 5, "   14").replace(saved.find("DejaVu Sans Mono"), 16,
                                                              "Lucida Console");
        EXPECT_EQ(folder.read("veldor.ini"), saved);
    }
}

// Esc in the font menu ends with 0 and saves nothing.
TEST_F(FontProgramE2eTest, EscInTheFontMenuChangesNothing)
{
    EXPECT_EQ(run("Esc\n", {}), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "veldor.ini"));
}

}  // namespace
}  // namespace veldor
