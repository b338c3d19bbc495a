#include "indexdata/colours.h"

#include "console/key_reader.h"
#include "console_fixture.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class ColoursTest : public testing::ConsoleTest {
protected:
    plat::fs::Stream open_text(const std::string& name) { return plat::fs::fopen(folder / name, "r"); }
    testing::TempFolder folder;
};

TEST_F(ColoursTest, StartValuesComeFromPaletteZeroWithALightScheme)
{
    EXPECT_EQ(colour_menu_feint, 243);
    EXPECT_EQ(colour_error, 79);
    EXPECT_EQ(colour_popup_3, 63);
    EXPECT_EQ(dark_background, 0);
    EXPECT_EQ(main_menu_palette, 1);
    EXPECT_EQ(two_column_menus_palette, 2);
    EXPECT_EQ(colours_description, "Default Colours 5 April 2009");
    select_palette(3);
    EXPECT_EQ(colour_menu_feint, 3);
    EXPECT_EQ(dark_background, 1);
    EXPECT_EQ(colour_role(14), colour_entry_caret);
}

TEST_F(ColoursTest, OutOfRangePaletteNumbersChangeNothing)
{
    select_palette(2);
    const std::int16_t before = colour_menu_feint;
    const auto palettes_before = palettes;
    select_palette(6);
    EXPECT_EQ(colour_menu_feint, before);
    colour_menu_feint = 1;
    store_palette(-1);
    EXPECT_EQ(palettes, palettes_before);
    store_palette(2);
    EXPECT_EQ(palettes[2][0], 1);
}

TEST_F(ColoursTest, SaveWritesTheFileLineByLine)
{
    save_colours(folder / "default9.co9");
    const std::string text = folder.read("default9.co9");
    EXPECT_TRUE(text.starts_with("; Default Colours 5 April 2009\r\n; Pallette number: 0\r\n"
                                 "  243\t; A - Centred menus, feint\r\n"));
    EXPECT_NE(text.find("   15\t; N - Entries on screen \\\\\r\n"), std::string::npos);
    EXPECT_NE(text.find("; Pallette number: 5\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("    1\t; main_menu_pallette\r\n    0\t; inspect_pallette\r\n"
                               "    1\t; submenus_pallette\r\n    2\t; two_column_menus_pallette\r\n"
                               "    1\t; edit_pallette\r\n    1\t; file_selector_pallette\r\n"
                               "; end of colours\r\n"));
    // 1 description, 6 x 34 palette lines, 6 assignments, 1 end line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 6 * 34 + 6 + 1);
}

TEST_F(ColoursTest, SaveThenLoadRestoresEverything)
{
    palettes[4][7] = 0x5A;
    palettes[0][19] = 0x11;
    edit_palette = 5;
    colours_description = "Studio colours";
    select_palette(1);
    colour_yank = 99;  // the current roles are not a palette, and saving keeps them
    save_colours(folder / "mine.co9");
    EXPECT_EQ(colour_yank, 99);

    const auto saved = palettes;
    reset_colours();
    auto stream = open_text("mine.co9");
    EXPECT_EQ(load_colours(stream), 0);
    EXPECT_EQ(palettes, saved);
    EXPECT_EQ(edit_palette, 5);
    EXPECT_EQ(colours_description, "Studio colours");
    EXPECT_EQ(colour_information, palettes[0][7]);  // palette 0 is selected afterwards
    EXPECT_FALSE(stream.is_open());
}

TEST_F(ColoursTest, LoadingMendsAMissingEmphasisAndKeepsPlainDescriptions)
{
    save_colours(folder / "c.co9");
    std::string text = folder.read("c.co9");
    // Palette 2's emphasis line holds 0; the description loses its "; ".
    const std::string header = "; Pallette number: 2\r\n";
    std::size_t at = text.find(header) + header.size();
    for (int line = 0; line < 19; ++line)
        at = text.find('\n', at) + 1;
    text.replace(at, 5, "    0");
    text.replace(0, 2, "");
    folder.write("c.co9", text);

    auto stream = open_text("c.co9");
    load_colours(stream);
    EXPECT_EQ(palettes[2][19], 249);
    EXPECT_EQ(palettes[1][19], 127);
    EXPECT_EQ(colours_description, "Default Colours 5 April 2009");

    folder.write("short.co9", "Short file\r\n; Pallette number: 0\r\n1\r\n2\r\n");
    auto short_stream = open_text("short.co9");
    load_colours(short_stream);
    EXPECT_EQ(colours_description, "Short file");
    EXPECT_EQ(palettes[0][0], 1);
    EXPECT_EQ(palettes[0][1], 2);
    EXPECT_EQ(palettes[0][2], 224);  // missing lines leave the roles as they were
    EXPECT_EQ(main_menu_palette, 1);
}

TEST_F(ColoursTest, EmptyColoursFileIsReportedAndChangesNothing)
{
    folder.write("empty.co9", "");
    auto stream = open_text("empty.co9");
    const auto before = palettes;
    // The message box waits for its key.
    dev.key(plat::con::VK_F1);
    load_colours(stream);
    EXPECT_EQ(palettes, before);
    EXPECT_EQ(input_waiting(), 0);

    // Left open, the box shows the message.
    auto again = open_text("empty.co9");
    EXPECT_THROW(load_colours(again), plat::con::ScriptExhausted);
    EXPECT_NE(dev.row_text(11).find("Can't load file"), std::string::npos);
}

TEST_F(ColoursTest, VersionEightFileFillsTheFirst31Roles)
{
    std::string text = "; Old colours\r\n; comment\r\n;another\r\n";
    for (int slot = 0; slot < 31; ++slot)
        text += std::to_string(slot == 19 ? 0 : 100 + slot) + "\r\n";
    text += "555\r\n";
    folder.write("old.col", text);
    colour_popup_2 = 12;
    auto stream = open_text("old.col");
    load_version8_colours(stream);
    EXPECT_EQ(colours_description, "Old colours");
    EXPECT_EQ(colour_menu_feint, 100);
    EXPECT_EQ(colour_emphasis, 249);
    EXPECT_EQ(dark_background, 130);
    EXPECT_EQ(colour_popup_2, 12);

    folder.write("comments.col", "desc\r\n; only comments\r\n");
    auto comments = open_text("comments.col");
    dev.key(plat::con::VK_F1);
    load_version8_colours(comments);
    EXPECT_EQ(input_waiting(), 0);  // a message waited for the key
    EXPECT_EQ(colours_description, "desc");
    EXPECT_EQ(colour_menu_feint, 100);
}

}  // namespace
}  // namespace veldor
