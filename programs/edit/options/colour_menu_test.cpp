/*
 * Runs the colour menu and its palette screens on scripted keys, then checks the screen drawn, the
 * palette tables and the assignments. A test queues its keys on `dev` first, then `ended` or
 * `picked` runs the screen until it returns or the keys run out. The palettes, the assignments and
 * the edited palette are globals, so the fixture puts the built-in colours back before a test body
 * starts. Screens number the palettes from 1 and the tables from 0: palette 3 on screen is
 * `palettes[2]`.
 */
#include "options/colour_menu.h"

#include "edit_session_fixture.h"
#include "screen_while_waiting.h"

#include "indexdata/colours.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class ColourMenuTest : public testing::EditSessionTest {
protected:
    ColourMenuTest() { reset_colours(); }

    // True when `screen` returned by itself. False means it still wanted a key after the script
    // was used up, which lets a test stop inside a screen and look at what is drawn there.
    static bool ended(const std::function<void()>& screen)
    {
        try {
            screen();
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }

    std::uint16_t picked(std::uint16_t current)
    {
        return pick_colour(current, "Yank text");
    }
};

TEST_F(ColourMenuTest, TheMenuShowsEachRoleWithItsSampleInItsColour)
{
    EXPECT_FALSE(ended(colour_setting_menu));
    const auto rows = dev.text();
    EXPECT_EQ(rows[0], "                V E L D O R  C O L O U R  S E T T I N G  M E N U");
    EXPECT_NE(rows[2].find("A - Centred menus, feint XXXX " + std::to_string(colour_menu_feint)),
              std::string::npos);
    EXPECT_NE(rows[15].find("N - Entries on screen \\ XXXX"), std::string::npos);
    EXPECT_NE(rows[17].find("8 - Choose palette to edit 3"), std::string::npos);
    EXPECT_EQ(rows[22], "Press <ESC> to save defaults");
    // The sample's column is searched for rather than fixed, and `attr_at` takes the column before
    // the row.
    const std::size_t sample = rows[3].find("XXXX");
    EXPECT_EQ(dev.attr_at(static_cast<int>(sample), 3), colour_menu_bold);
}

TEST_F(ColourMenuTest, PickColourRefusesColoursPast255AndF1KeepsTheOld)
{
    testing::ScreenWhileWaiting waiting(dev);
    // 256 is one past the last colour, so the question stays open, and F1 then gives back the 18
    // passed in.
    dev.type("256\n").idle(100).key(VK_F1);
    EXPECT_EQ(picked(18), 18);
    EXPECT_TRUE(waiting.shows("256 is out of range"));
    EXPECT_TRUE(waiting.shows("The current colour for Yank text is number 18"));
    dev.type("42\n");
    EXPECT_EQ(picked(18), 42);
    // An empty line asks again.
    dev.type("\n7\n");
    EXPECT_EQ(picked(18), 7);
}

TEST_F(ColourMenuTest, PickColourShowsEveryColourInItself)
{
    EXPECT_FALSE(ended([] { pick_colour(3, "Prompts"); }));
    // Colour 17 stands second in the second column.
    EXPECT_EQ(dev.row_text(3).substr(5, 3), " 17");
    // Columns 5 to 7 hold a blank, `1` and `7`, so column 6 is the first digit of the number.
    EXPECT_EQ(dev.attr_at(6, 3), 17);
    EXPECT_EQ(dev.row_text(23).rfind("Enter number of required colour (F1 to exit) ==>", 0), 0u);
}

TEST_F(ColourMenuTest, LinesChangeTheirRoleAndTheEditedPaletteOnly)
{
    // Slot 30 is left out because it takes a yes or no instead of a colour number; the next test
    // covers it.
    const struct Case {
        const char* letter;
        int slot;
    } cases[] = {{"A", 0}, {"S", 18}, {"4", 29}, {"5", 31}, {"6", 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        reset_colours();
        const auto before = palettes;
        dev.type(c.letter).type("201\n").key(VK_F1);
        EXPECT_TRUE(ended(colour_setting_menu));
        auto expected = before;
        expected[2][static_cast<std::size_t>(c.slot)] = 201;
        EXPECT_EQ(palettes, expected);
        EXPECT_EQ(colour_role(c.slot), 201);
    }
}

TEST_F(ColourMenuTest, DarkBackgroundIsARoleOfThePalette)
{
    dev.type("7y").key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    EXPECT_EQ(dark_background, 1);
    EXPECT_EQ(palettes[2][30], 1);
}

TEST_F(ColourMenuTest, AVersion8ColoursFileReplacesTheEditedPaletteOnly)
{
    std::string file = "; old colours\n";
    for (int slot = 0; slot < COLOUR_ROLES; ++slot)
        file += std::to_string(slot + 100) + "\n";
    std::ofstream(folder / "old.col", std::ios::binary) << file;
    const auto before = palettes;
    dev.type("9old.col\n").key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    auto expected = before;
    // The edited palette is taken as it now is, so this comparison proves only that the other
    // palettes kept their colours; the two checks after it cover the loaded values, slot + 100.
    expected[2] = palettes[2];
    EXPECT_EQ(palettes, expected);
    EXPECT_EQ(palettes[2][0], 100);
    EXPECT_EQ(palettes[2][18], 118);
}

TEST_F(ColourMenuTest, ThePaletteChooserEditsThePaletteMovedTo)
{
    testing::ScreenWhileWaiting waiting(dev);
    // From palette 3 down to palette 5, shown at once, which Enter keeps.
    dev.type("8").key(VK_DOWN).key(VK_DOWN).idle(100).key(VK_RETURN).type("A9\n").key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    EXPECT_EQ(edited_palette, 4);
    EXPECT_EQ(palettes[4][0], 9);
    EXPECT_TRUE(waiting.shows("CURRENT PALLETTE IS 5"));
    EXPECT_TRUE(waiting.shows("Arrow keys & <ENTER> selects palette"));
    EXPECT_TRUE(waiting.shows("Centred, feint"));
}

TEST_F(ColourMenuTest, ResettingKeepsThePaletteChosenWithBuiltInColours)
{
    // Down and Up go from palette 3 to 4 and back, `r` moves to the reset item, and Enter there
    // resets but stays in the chooser. Hence Esc is needed to leave it, and F1 to leave the menu.
    dev.type("A9\n8").key(VK_DOWN).key(VK_UP).type("r").key(VK_RETURN).key(VK_ESCAPE).key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    const auto changed = palettes;
    reset_colours();
    EXPECT_EQ(changed, palettes);
    EXPECT_EQ(edited_palette, 2);
}

TEST_F(ColourMenuTest, TheAssignmentScreenWrapsLeftFromPalette1To6)
{
    inspect_palette = 0;
    dev.type("0").key(VK_DOWN).key(VK_LEFT).key(VK_RETURN).key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    EXPECT_EQ(inspect_palette, 5);
    EXPECT_EQ(main_menu_palette, 1);
}

TEST_F(ColourMenuTest, TheGlobalAreaAssignsOnePaletteEverywhere)
{
    // The global area starts from the main menu's palette, 1, so two steps right give 3.
    dev.type("0g").key(VK_RIGHT).key(VK_RIGHT).key(VK_RETURN).key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    for (const std::int16_t palette : {main_menu_palette, inspect_palette, submenus_palette,
                                       two_column_menus_palette, edit_palette,
                                       file_selector_palette})
        EXPECT_EQ(palette, 3);
    EXPECT_EQ(edited_palette, 3);
}

TEST_F(ColourMenuTest, EscOnTheAssignmentScreenAppliesNothing)
{
    // Right has already stepped the main menu's palette to 2 in the working copy when Esc drops
    // it.
    dev.type("0").key(VK_RIGHT).key(VK_ESCAPE).key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    EXPECT_EQ(main_menu_palette, 1);
}

TEST_F(ColourMenuTest, EscSavesTheColoursFileAsTheDefault)
{
    dev.type("B77\n").key(VK_ESCAPE).type("i").key(VK_F1);
    EXPECT_TRUE(ended(colour_setting_menu));
    // The built-in colours come back first, so that the 77 found below can only have come from the
    // saved file.
    reset_colours();
    plat::fs::Stream stream = plat::fs::fopen(folder / "default9.co9", "rb");
    ASSERT_TRUE(stream);
    EXPECT_EQ(read_colours_file(stream), 0);
    EXPECT_EQ(palettes[2][1], 77);
}

}  // namespace
}  // namespace veldor
