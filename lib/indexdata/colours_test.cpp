/*
 * Checks that colours survive being saved and loaded, and that a damaged file changes nothing.
 * Most tests turn the colours in force into file lines with `saved_lines`, alter some of them,
 * feed them back through `read_lines` and compare the globals with what was expected. The colours
 * are program-wide variables, so a test that loops over cases calls `reset_colours` at the start
 * of each round. The files are written to a temporary folder, and error boxes are driven by
 * scripted keys.
 */
#include "indexdata/colours.h"

#include "colours_state.h"
#include "console/key_reader.h"
#include "console_fixture.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::colours_now;
using testing::ColoursState;
using Lines = std::vector<std::string>;

class ColoursTest : public testing::ConsoleTest {
protected:
    plat::fs::Stream open_text(const std::string& name) { return plat::fs::fopen(folder / name, "r"); }

    // The lines of the file that the colours now in force save to, without their line ends.
    Lines saved_lines()
    {
        // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, so it cannot
        // stand in a function that returns something.
        EXPECT_EQ(write_colours_file(folder / "saved.co9"), 0);
        const std::string text = folder.read("saved.co9");
        Lines lines;
        std::size_t at = 0;
        // Splits at each CR LF, with `end + 2` stepping over the pair: "a\r\nb\r\n" gives "a" and
        // "b". Text after the last CR LF would be dropped, so the result is complete only because
        // the saved file ends its last line too.
        for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }
    // Writes `lines` as a colours file and reads it.
    int read_lines(const Lines& lines)
    {
        // Each line gets its CR LF back, so unaltered `saved_lines` give the saved file again. An
        // empty `lines` makes an empty file.
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        folder.write("lines.co9", text);
        auto stream = open_text("lines.co9");
        const int result = read_colours_file(stream);
        // Checked here so that it holds for files accepted and files refused alike.
        EXPECT_FALSE(stream.is_open());
        return result;
    }
    // Where a saved file keeps a palette's value and a kind of screen's palette.
    static std::size_t value_line(int palette, int slot)
    {
        return static_cast<std::size_t>(2 + palette * (COLOUR_ROLES + 1) + slot);
    }
    static std::size_t assignment_line(int kind)
    {
        return static_cast<std::size_t>(1 + PALETTE_COUNT * (COLOUR_ROLES + 1) + kind);
    }
    // Colours that differ from the built-in ones in every part a file sets.
    static void use_own_colours()
    {
        // The palette is selected last, so the current roles come from palette 3. A load that went
        // through would select palette 0, and a refused one must leave these roles as well.
        palettes[4][7] = 0x5A;
        edit_palette = 5;
        colours_description = "Studio colours";
        select_palette(3);
    }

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
    // Slots count from 0 in the order the roles are declared, which makes the fifteenth role slot
    // 14.
    EXPECT_EQ(colour_role(14), colour_entry_caret);
}

TEST_F(ColoursTest, OutOfRangePaletteNumbersChangeNothing)
{
    select_palette(2);
    const std::uint16_t before = colour_menu_feint;
    const auto palettes_before = palettes;
    select_palette(6);
    EXPECT_EQ(colour_menu_feint, before);
    // Until this change the roles equal palette 2, so a store that wrongly landed there would
    // write back the same values and go unnoticed.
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
    // Values are right-aligned in five columns and followed by a tab, so 243 has two blanks before
    // it and 65535 has none.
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
    palettes[2][5] = 65535;  // the whole attribute range survives
    // Only an emphasis, slot 19, has its 0 replaced on reading. A 0 in another slot must come back
    // as 0.
    palettes[3][6] = 0;
    edit_palette = 5;
    colours_description = "Studio colours";
    select_palette(1);
    colour_yank = 99;  // the current roles are not a palette, and saving keeps them
    save_colours(folder / "mine.co9");
    EXPECT_EQ(colour_yank, 99);
    EXPECT_NE(folder.read("mine.co9").find("65535\t; F - Two-column menus\r\n"), std::string::npos);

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
    Lines lines = saved_lines();
    // Palette 2's emphasis line holds 0; the description loses its "; ".
    lines[value_line(2, 19)] = "    0\t; T - Emphasized information";
    // Removes the two characters "; ", so the description has to be accepted without its marker.
    lines[0].erase(0, 2);
    ASSERT_EQ(read_lines(lines), 0);
    EXPECT_EQ(palettes[2][19], 249);
    EXPECT_EQ(palettes[1][19], 127);
    EXPECT_EQ(colours_description, "Default Colours 5 April 2009");
}

TEST_F(ColoursTest, ValueLinesAreReadByTheirLeadingNumberAlone)
{
    struct Case {
        const char* what;
        std::size_t line;
        std::string text;
        int palette;
        int slot;
        std::uint16_t value;
    };
    const std::vector<Case> cases = {
        {"tabs and no comment", value_line(1, 0), "\t 65535", 1, 0, 65535},
        {"leading zeros", value_line(5, 32), "000000000000000000000042", 5, 32, 42},
        {"text right after the number", value_line(0, 3), "12abc", 0, 3, 12},
        {"a comment past the line limit", value_line(4, 2), "7\t; " + std::string(5000, 'c'), 4,
         2, 7},
    };
    for (const Case& c : cases) {
        // `saved_lines` writes whatever is in force, so without the reset the value loaded by the
        // previous case would be carried into this one.
        reset_colours();
        Lines lines = saved_lines();
        lines[c.line] = c.text;
        auto expected = palettes;
        expected[c.palette][c.slot] = c.value;
        ASSERT_EQ(read_lines(lines), 0) << c.what;
        // Every other line kept its place.
        EXPECT_EQ(palettes, expected) << c.what;
    }

    // The end line is not needed.
    Lines lines = saved_lines();
    lines[assignment_line(5)] = "3";
    lines.pop_back();
    ASSERT_EQ(read_lines(lines), 0);
    EXPECT_EQ(file_selector_palette, 3);
}

TEST_F(ColoursTest, ShortOrMalformedFilesAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void(Lines&)> damage;
    };
    const std::vector<Case> cases = {
        {"empty file", [](Lines& l) { l.clear(); }},
        {"description only", [](Lines& l) { l.resize(1); }},
        {"cut short after palette 0", [](Lines& l) { l.resize(value_line(0, 32) + 1); }},
        {"cut short inside a palette", [](Lines& l) { l.resize(value_line(3, 10)); }},
        {"cut short before the assignments", [](Lines& l) { l.resize(assignment_line(0)); }},
        {"last assignment missing", [](Lines& l) { l.resize(assignment_line(5)); }},
        {"a value that is not a number", [](Lines& l) { l[value_line(2, 5)] = "zz\t; F"; }},
        {"an empty value line", [](Lines& l) { l[value_line(5, 32)] = ""; }},
        {"a value beyond 16 bits", [](Lines& l) { l[value_line(1, 4)] = "70000\t; E"; }},
        {"a value beyond any integer",
         [](Lines& l) { l[value_line(1, 4)] = "99999999999999999999"; }},
        {"a negative value", [](Lines& l) { l[value_line(0, 0)] = "   -1\t; A"; }},
        {"a signed value", [](Lines& l) { l[value_line(0, 0)] = "+243"; }},
        {"a palette number beyond 5", [](Lines& l) { l[assignment_line(2)] = "    6\t; s"; }},
        {"a negative palette number", [](Lines& l) { l[assignment_line(0)] = "   -1\t; m"; }},
        {"a palette number that is not a number", [](Lines& l) { l[assignment_line(4)] = "e"; }},
    };
    for (const Case& c : cases) {
        reset_colours();
        // The lines must be taken before `use_own_colours`. The file then holds the built-in
        // colours while others are in force, so a file applied even in part would show in the
        // comparison.
        Lines lines = saved_lines();
        c.damage(lines);
        use_own_colours();
        const ColoursState before = colours_now();
        EXPECT_EQ(read_lines(lines), MSG_CANT_LOAD_FILE) << c.what;
        EXPECT_EQ(colours_now(), before) << c.what;
    }
}

TEST_F(ColoursTest, ALongDescriptionIsCutToWhatItsLineCanCarry)
{
    Lines lines = saved_lines();
    lines[0] = std::string(5000, 'd');
    ASSERT_EQ(read_lines(lines), 0);
    EXPECT_EQ(colours_description, std::string(COLOURS_DESCRIPTION_MAX, 'd'));

    // The limit leaves room for the "; " put before the description on saving, so the longest one
    // fills its line exactly and must come back uncut.
    const ColoursState loaded = colours_now();
    ASSERT_EQ(read_lines(saved_lines()), 0);
    EXPECT_EQ(colours_now(), loaded);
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
    // No key is queued this time, so the wait ends in an exception and the box stays on the
    // screen, where its text can be read.
    EXPECT_THROW(load_colours(again), plat::con::ScriptExhausted);
    EXPECT_NE(dev.row_text(11).find("Can't load file"), std::string::npos);
}

TEST_F(ColoursTest, AShortFileIsReportedOnceReadAndClosed)
{
    Lines lines = saved_lines();
    lines.resize(value_line(0, 32) + 1);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    folder.write("short.co9", text);
    use_own_colours();
    const ColoursState before = colours_now();
    auto stream = open_text("short.co9");
    EXPECT_THROW(load_colours(stream), plat::con::ScriptExhausted);
    EXPECT_NE(dev.row_text(11).find("Can't load file"), std::string::npos);
    // The exception left `load_colours` while the box was waiting, so a closed stream here means
    // that it was closed before the message was shown.
    EXPECT_FALSE(stream.is_open());
    EXPECT_EQ(colours_now(), before);
}

TEST_F(ColoursTest, AFileThatCannotBeWrittenIsReportedAndTheRolesStay)
{
    select_palette(4);
    // `write_palette` takes its values from the current roles, so saving can disturb them. This
    // value, set in the role alone, shows that they are also kept when the save fails.
    colour_yank = 99;
    EXPECT_EQ(write_colours_file(folder / "missing/c.co9"), MSG_CANT_SAVE_FILE);
    EXPECT_EQ(colour_yank, 99);

    EXPECT_THROW(save_colours(folder / "missing/c.co9"), plat::con::ScriptExhausted);
    EXPECT_NE(dev.row_text(11).find("Can't save file"), std::string::npos);
}

TEST_F(ColoursTest, VersionEightFileFillsTheFirst31Roles)
{
    // The first line is the description, and the comment lines after it are skipped. The values
    // run from 100 to 130, except for a 0 in slot 19 that must turn into 249. The 555 that follows
    // is a 32nd value and must not reach `colour_popup_2`, slot 31.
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

    // A refused file leaves the description too; its message waits for a key.
    folder.write("comments.col", "desc\r\n; only comments\r\n");
    auto comments = open_text("comments.col");
    dev.key(plat::con::VK_F1);
    load_version8_colours(comments);
    EXPECT_EQ(input_waiting(), 0);
    EXPECT_EQ(colours_description, "Old colours");
    EXPECT_EQ(colour_menu_feint, 100);
}

TEST_F(ColoursTest, VersionEightValuesAreCheckedAndMissingOnesKept)
{
    struct Case {
        const char* what;
        std::string file;
        int result;
        std::array<std::uint16_t, 3> first_roles;
    };
    // The built-in values of the first three roles are 243, 241 and 224. A short file replaces
    // only those it has values for, so a lone 7 leaves 241 and 224. A refused file must not apply
    // even the good 7 before its bad line. Comments are skipped only ahead of the first value.
    const std::vector<Case> cases = {
        {"three values", "v8\r\n7\r\n  65535 ; b\r\n9", 0, {7, 65535, 9}},
        {"one value", "v8\r\n;c\r\n7\r\n", 0, {7, 241, 224}},
        {"a value that is not a number", "v8\r\n7\r\nzz\r\n9\r\n", MSG_CANT_LOAD_FILE,
         {243, 241, 224}},
        {"a value beyond 16 bits", "v8\r\n7\r\n70000\r\n", MSG_CANT_LOAD_FILE, {243, 241, 224}},
        {"a negative value", "v8\r\n-7\r\n", MSG_CANT_LOAD_FILE, {243, 241, 224}},
        {"a comment among the values", "v8\r\n7\r\n; late\r\n", MSG_CANT_LOAD_FILE,
         {243, 241, 224}},
        {"empty file", "", MSG_CANT_LOAD_FILE, {243, 241, 224}},
    };
    for (const Case& c : cases) {
        reset_colours();
        folder.write("c.col", c.file);
        auto stream = open_text("c.col");
        EXPECT_EQ(read_version8_colours(stream), c.result) << c.what;
        EXPECT_FALSE(stream.is_open()) << c.what;
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        EXPECT_EQ((std::array{colour_menu_feint, colour_menu_bold, colour_menu_inverted}),
                  c.first_roles)
            << c.what;
        EXPECT_EQ(colours_description, c.result ? "Default Colours 5 April 2009" : "v8") << c.what;
        EXPECT_EQ(colour_popup_3, 63) << c.what;
    }
}

}  // namespace
}  // namespace veldor
