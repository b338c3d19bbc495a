/*
 * Drives both menus with scripted keys and checks the screen rows, the global settings and the
 * exact bytes of the files written. A screen normally loops until a key ends it, so a script
 * either finishes with Enter or F1 or runs out on purpose to leave the drawn screen for
 * inspection. The keys must be queued before the menu is called, and they are used up in order by
 * the menu and the dialogs it opens.
 */
#include "options/markup_macros_menus.h"

#include "binary_bytes.h"
#include "edit_session_fixture.h"

#include "console/keyboard_macros.h"
#include "files/macros_file.h"
#include "files/markup_file.h"
#include "files/settings_files.h"
#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;
using testing::BinaryBytes;

// The settings are globals that outlive a test, while the fixture is built anew for each one.
class MarkupMacrosMenusTest : public testing::EditSessionTest {
protected:
    // Puts the settings back to their defaults, which the expected texts and the width of 4 rely
    // on.
    MarkupMacrosMenusTest() { reset_settings_files(); }

    // True when the screen returned by itself, false when it asked for a key after the script ran
    // out. Other exceptions pass through and fail the test.
    static bool ended(const std::function<void()>& screen)
    {
        try {
            screen();
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }
};

TEST_F(MarkupMacrosMenusTest, TheHypertextMenuShowsTheTextsInUse)
{
    // With no keys queued the screen is drawn once and stops at its first wait.
    EXPECT_FALSE(ended(hypertext_markup_menu));
    const auto rows = dev.text();
    EXPECT_EQ(rows[0], "                          VELDOR HYPERTEXT MARKUP MENU");
    EXPECT_EQ(rows[2], "A - Add hypertext markings? No");
    EXPECT_EQ(rows[3], "B - Text before page number <a href=\"#");
    // The row is the line's index plus 2: F has index 5 and so stands on row 7.
    EXPECT_EQ(rows[7], "F - Numerical field width 4");
    EXPECT_EQ(rows[12], "K - Text after xref target \"></a>}");
    EXPECT_EQ(rows[15], "Press <ESC> to save defaults, ^L to load, $ to save markup files, ? for help");
}

TEST_F(MarkupMacrosMenusTest, EachHypertextLineChangesItsSetting)
{
    // Reads as line A answered yes, new texts for B and K, width 7 for F, then G opened and left
    // with Esc. The Enter on the next line closes the menu itself.
    dev.type("Ay").type("B<p>\n").type("K</k>\n").type("F7\n").type("G").key(VK_ESCAPE);
    dev.key(VK_RETURN);
    EXPECT_TRUE(ended(hypertext_markup_menu));
    EXPECT_EQ(ADD_HYPERTEXT_MARKINGS, 1);
    EXPECT_EQ(HTEXT_BEFORE, "<p>");
    EXPECT_EQ(xref_target_after, "</k>");
    EXPECT_EQ(NUMERICAL_FIELD_WIDTH, 7);
    // Esc in a text field empties the text.
    EXPECT_EQ(xref_link_before, "");
}

TEST_F(MarkupMacrosMenusTest, TheFieldWidthStaysWithin0To20)
{
    // 21 is over the limit and is not taken; Esc gives up the number and F1 leaves the menu.
    dev.type("F21\n").key(VK_ESCAPE).key(VK_F1);
    EXPECT_TRUE(ended(hypertext_markup_menu));
    EXPECT_EQ(NUMERICAL_FIELD_WIDTH, 4);
}

TEST_F(MarkupMacrosMenusTest, EscSavesTheMarkupFileAsTheDefault)
{
    // One text differs from its default, so the file must come from the settings in use.
    HTEXT_BEFORE = "<b>";
    // Esc opens the save dialog, "i" chooses the index's folder, and F1 leaves the menu.
    dev.key(VK_ESCAPE).type("i").key(VK_F1);
    EXPECT_TRUE(ended(hypertext_markup_menu));
    // After the header and description the fields follow the menu's order, A to K: the flag, four
    // texts, the width as a 16-bit number, then the five cross-reference texts.
    const std::string expected = BinaryBytes()
                                     .text("7.00 markup definition")
                                     .text("Default HTML")
                                     .i16(0)
                                     .text("<b>")
                                     .text("\">[*]</a>")
                                     .text("<a NAME=\"")
                                     .text("\"></a>")
                                     .i16(4)
                                     .text("{<a href=\"#")
                                     .text("\">}")
                                     .text("{</a>}")
                                     .text("{<a NAME=\"#")
                                     .text("\"></a>}")
                                     .str();
    EXPECT_EQ(folder.read("default9.htx"), expected);
}

TEST_F(MarkupMacrosMenusTest, CtrlLLoadsAMarkupFile)
{
    // The file stops after its first text, so it holds only the flag and HTEXT_BEFORE.
    std::ofstream(folder / "links.htx", std::ios::binary)
        << BinaryBytes().text("7.00 markup definition").text("Links").i16(1).text("[").str();
    dev.ctrl('L').type("links.htx\n").key(VK_F1);
    EXPECT_TRUE(ended(hypertext_markup_menu));
    EXPECT_EQ(markup_description, "Links");
    EXPECT_EQ(ADD_HYPERTEXT_MARKINGS, 1);
    EXPECT_EQ(HTEXT_BEFORE, "[");
    // The fields the file does not hold keep their values.
    EXPECT_EQ(HTEXT_AFTER, "\">[*]</a>");
}

TEST_F(MarkupMacrosMenusTest, TheMacrosMenuShowsItsLinesAndPrompt)
{
    EXPECT_FALSE(ended(macros_menu));
    const auto rows = dev.text();
    EXPECT_EQ(rows[0], "                               VELDOR MACROS MENU");
    EXPECT_EQ(rows[2], "A - Save Macros");
    EXPECT_EQ(rows[5], "D - Macro help");
    // The colour codes in the prompt take no room in the row's text.
    EXPECT_EQ(rows[10], "Press ^L to load, $ to save named macro files, ? for help");
}

TEST_F(MarkupMacrosMenusTest, DOpensTheMacroHelpAsTheHelpKeyDoes)
{
    // D and then '?' each open the help, which gives two spawned commands naming the same page.
    dev.type("D?").key(VK_RETURN);
    EXPECT_TRUE(ended(macros_menu));
    ASSERT_EQ(help.spawned.size(), 2u);
    for (const auto& spawned : help.spawned)
        EXPECT_NE(spawned.back().find("macros.htm"), std::string::npos);
}

TEST_F(MarkupMacrosMenusTest, SavingAsTheDefaultWritesEverySlot)
{
    // A macro is a run of key codes closed by 0.
    macro_table[0][0] = 'a';
    macro_table[0][1] = 0;
    dev.type("C").type("i").key(VK_RETURN);
    EXPECT_TRUE(ended(macros_menu));
    BinaryBytes expected;
    expected.text("8.1022 Wide Macros").text("Default macros");
    // The length counts bytes: 'a' and the closing 0 are two 16-bit values, so 4.
    expected.i16(4).i16('a').i16(0);
    // The other 47 of the 48 slots are empty but still written, each as length 2 and a lone 0.
    for (int slot = 1; slot < 48; ++slot)
        expected.i16(2).i16(0);
    EXPECT_EQ(folder.read("default9.macros"), expected.str());
}

TEST_F(MarkupMacrosMenusTest, AnOlderMacrosFileHasItsKeysTranslated)
{
    // A file with the 7.5 header and a single slot: 4 bytes holding key code 1013 and the closing
    // 0.
    std::ofstream(folder / "old.macros", std::ios::binary)
        << BinaryBytes().text("7.5 Macros").text("old").i16(4).i16(1013).i16(0).str();
    dev.ctrl('L').type("old.macros\n").key(VK_RETURN);
    EXPECT_TRUE(ended(macros_menu));
    // The old code 1013 has to arrive in the table as 64998.
    EXPECT_EQ(macro_table[0][0], 64998);
    EXPECT_EQ(macros_description, "old");
}

}  // namespace
}  // namespace veldor
