#include "font/font_program.h"
#include "font/font_setting.h"
#include "font/font_tables.h"

#include "indexdata/console_font.h"
#include "indexdata/folders.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::con::VK_DOWN;
using plat::con::VK_ESCAPE;
using plat::con::VK_RETURN;

constexpr const char* START_FONT = "xft:Monospace:size=11";

class FontProgramTest : public testing::KeysTest {
protected:
    FontProgramTest()
    {
        reset_font_setting();
        default_dir = folder.path().string();
        installed_font_families = [] {
            return std::vector<std::string>{"Courier New", "DejaVu Sans Mono", "Liberation Mono"};
        };
    }
    ~FontProgramTest() override { reset_font_setting(); }

    int run(std::vector<std::string_view> arguments)
    {
        arguments.push_back(default_option);
        return font_main(arguments);
    }

    testing::TempFolder folder;
    std::string default_option = "-D" + folder.path().string();
};

TEST_F(FontProgramTest, TheTablesGiveTheCellWidthsAndTheSizeMenus)
{
    EXPECT_EQ(cell_width_of(console_font_sizes(1), 12), 6);
    EXPECT_EQ(cell_width_of(console_font_sizes(1), 13), std::nullopt);
    EXPECT_EQ(cell_width_of(saved_font_sizes(2), 15), 8);
    EXPECT_EQ(cell_width_of(saved_font_sizes(0), 15), std::nullopt);
    EXPECT_EQ(cell_width_of(console_font_sizes(3), 28), 17);  // other types are Lucida Console's
    const std::vector<std::string> lucida = size_menu_items(0);
    ASSERT_EQ(lucida.size(), 16u);
    EXPECT_EQ(lucida.front(), "10 point");
    EXPECT_EQ(lucida[1], "11 Point");
    EXPECT_EQ(lucida[6], "16 Point");
    EXPECT_EQ(lucida[13], "28 Point");
    EXPECT_EQ(lucida[14], "Change \rFont");
    EXPECT_EQ(lucida[15], "Change back to \roriginal font");
    const std::vector<std::string> consolas = size_menu_items(1);
    ASSERT_EQ(consolas.size(), 14u);
    EXPECT_EQ(consolas[6], "22 Point");
    EXPECT_EQ(consolas[11], "36 Point");
}

// -S sets a size of the type's table at once and ends with 0; one not in the table changes
// nothing. -Q applies the size of veldor.ini with the fuller table.
TEST_F(FontProgramTest, SizesGivenOrSavedAreAppliedAtOnce)
{
    struct Case {
        std::vector<std::string_view> arguments;
        const char* ini;
        std::string font;
        int cell_width;
    };
    const std::vector<Case> cases = {
        {{"-S12", "-C1"}, "", "xft:Consolas:size=12", 6},
        {{"-s13", "-c1"}, "", START_FONT, 0},
        {{"-Q", "-C2"}, "80\n25\n850\n15\nDejaVu Sans Mono\n", "xft:DejaVu Sans Mono:size=15", 8},
        // Nothing saved: the terminal keeps its font.
        {{"-Q", "-C2"}, "80\n25\n850\n0\nDejaVu Sans Mono\n", START_FONT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        reset_font_setting();
        dev.allow_font_setting(START_FONT);
        folder.write("veldor.ini", c.ini);
        EXPECT_EQ(run(c.arguments), 0);
        EXPECT_EQ(dev.font(), c.font);
        EXPECT_EQ(current_console_font.cell_width, c.cell_width);
    }
}

// The font menu lists the installed fonts, the faces first; a font not one of the three is set
// in the sizes of Lucida Console. "14 Point" twice keeps the face and the size in veldor.ini,
// beside the screen size saved there (larger than the terminal shows), and ends with 1.
TEST_F(FontProgramTest, ASizeChosenTwiceIsSaved)
{
    dev.allow_font_setting(START_FONT);
    folder.write("veldor.ini", "132\n50\n850\n18\nLucida Console\n");
    testing::ScreenWhileWaiting font_menu(dev);
    dev.idle(1000).key(VK_DOWN).key(VK_RETURN);  // Courier New
    for (int i = 0; i < 4; ++i)
        dev.key(plat::con::VK_UP);  // from "18 Point", the size in use, to "14 Point"
    dev.key(VK_RETURN);
    dev.key(VK_RETURN);  // again
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(font_menu.shows("Choose Font:"));
    const std::vector<std::string>& menu = font_menu.text();
    ASSERT_GT(menu.size(), 10u);
    EXPECT_NE(menu[6].find("DejaVu Sans Mono"), std::string::npos);
    EXPECT_NE(menu[7].find("Courier New"), std::string::npos);
    EXPECT_NE(menu[8].find("Liberation Mono"), std::string::npos);
    EXPECT_EQ(dev.row_text(3), "Current font is Courier New, Point size 14");
    EXPECT_EQ(dev.font(), "xft:Courier New:size=14");
    EXPECT_EQ(folder.read("veldor.ini"),
              "; Veldor Version 9.10R046 initialization file\r\n"
              "; you can edit the numbers but do not change the order of the lines\r\n"
              "  132\t; console screen width\r\n"
              "   50\t; console screen height\r\n"
              "  850\t; active code page\r\n"
              "   14\t; font size\r\n"
              "Courier New\r\n"
              "; end of ini file\r\n");
}

TEST_F(FontProgramTest, TheSizeScreenShowsTheFontsTheSampleAndTheCorners)
{
    testing::ScreenWhileWaiting size_screen(dev);
    dev.key(VK_RETURN);                          // DejaVu Sans Mono
    dev.key(VK_DOWN).key(VK_RETURN);             // 20 Point (from 18, the size in use)
    dev.idle(1000).key(VK_ESCAPE);               // back to the font kept at start
    dev.allow_font_setting(START_FONT);
    EXPECT_EQ(run({}), 0);
    const std::vector<std::string>& screen = size_screen.text();
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[0].substr(0, 8), "Top left");
    EXPECT_EQ(screen[0].substr(71), "Top right");
    EXPECT_TRUE(screen[1].starts_with("VELDOR FONT DEJAVU SETTING UTILITY (compiled on ")) << screen[1];
    EXPECT_EQ(screen[2], "Font was DejaVu Sans Mono, Point size 18");
    EXPECT_EQ(screen[3], "Current font is DejaVu Sans Mono, Point size 20");
    EXPECT_EQ(screen[4], "Select new font size, press <ENTER>");
    EXPECT_TRUE(screen[7].ends_with(" Sample text:")) << screen[7];
    EXPECT_EQ(screen[9].substr(screen[9].find("α")), "αβγδεζηθικλμνξοπρςστυφχψω");
    EXPECT_EQ(screen[13].substr(screen[13].find("а")), "абвгдежзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(screen[24].substr(0, 11), "Bottom_left");
    EXPECT_EQ(screen[24].substr(68), "Bottom right");
    EXPECT_EQ(dev.font(), START_FONT);
    EXPECT_FALSE(std::filesystem::exists(folder / "veldor.ini"));
}

// A terminal that keeps its font: the size screen says whose settings apply, and an accepted
// size is saved all the same.
TEST_F(FontProgramTest, ATerminalThatKeepsItsFontStillSavesTheSize)
{
    testing::ScreenWhileWaiting size_screen(dev);
    dev.key(VK_RETURN);                   // DejaVu Sans Mono
    dev.idle(1000).key(VK_RETURN).key(VK_RETURN);  // 18 Point twice
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(size_screen.shows("The terminal's own font settings apply"));
    EXPECT_EQ(dev.font(), std::nullopt);
    EXPECT_NE(folder.read("veldor.ini").find("   18\t; font size\r\nDejaVu Sans Mono\r\n"),
              std::string::npos);
}

// "Change back" answered Yes restores the font kept at start.
TEST_F(FontProgramTest, ChangeBackRestoresTheFontKeptAtStart)
{
    dev.allow_font_setting(START_FONT);
    testing::ScreenWhileWaiting screen(dev);
    dev.key(VK_RETURN);                                   // DejaVu Sans Mono
    for (int i = 0; i < 9; ++i)
        dev.key(VK_DOWN);                                 // from "18 Point" to "Change back"
    dev.key(VK_RETURN);
    dev.idle(1000).key(VK_RETURN);                        // Yes, the default
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(screen.shows("Do you want to revert to the original font setting?"));
    EXPECT_EQ(dev.font(), START_FONT);
}

// "Change Font" with Enter goes back to the font menu and takes its second font.
TEST_F(FontProgramTest, ChangeFontTakesTheSecondFontAtOnce)
{
    installed_font_families = [] { return std::vector<std::string>{"DejaVu Sans Mono", "Consolas"}; };
    dev.key(VK_RETURN);  // Consolas, listed first as its type comes first
    for (int i = 0; i < 8; ++i)
        dev.key(VK_DOWN);  // from "18 Point" to "Change Font"
    dev.key(VK_RETURN);
    dev.key(VK_RETURN);  // the box: Enter
    dev.idle(1000).key(VK_ESCAPE);
    EXPECT_EQ(run({}), 0);
    // Esc left the size screen of the second font as it was.
    EXPECT_TRUE(dev.row_text(1).starts_with("VELDOR FONT DEJAVU SETTING UTILITY"))
        << dev.row_text(1);
    EXPECT_EQ(dev.row_text(3), "Current font is DejaVu Sans Mono, Point size 18");
}

}  // namespace
}  // namespace veldor
