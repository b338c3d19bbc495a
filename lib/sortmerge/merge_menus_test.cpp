/*
 * Plays the merge menus through a console held in memory and checks what they return, which
 * settings they change and what they leave on the screen. A test queues its keys or clicks first
 * and then calls the menu, which reads them until one ends it; the screen can still be read after
 * the call. The settings are globals, so several tests set the ones they depend on. The last test
 * goes through merge_index instead, over a batch on disk.
 */
#include "sortmerge/merge_menus.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/option_menu.h"
#include "indexdata/case_tables.h"
#include "keys_fixture.h"
#include "screen_while_waiting.h"
#include "platform/key_layout.h"
#include "sort_batch_fixture.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace veldor {
namespace {

class MergeMenusTest : public testing::KeysTest {
protected:
    // Looks within one row at a time, so a phrase that the screen breaks over two rows is not
    // found.
    bool screen_shows(std::string_view part)
    {
        for (const std::string& row : dev.text())
            if (row.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(MergeMenusTest, ChoosersReturnThePickedItemOrTheCurrentOne)
{
    // In the rows that pick an item, current differs from expected, so a chooser that merely gave
    // back its argument would fail. The abandoned row has 2 for both.
    const struct {
        const char* what;
        int (*chooser)(int);
        const char* keys;
        int current;
        int expected;
        const char* explanation;
    } cases[] = {
        {"tagging", choose_xref_tagging, "f", 0, 1, "Full will tag missing references"},
        {"tagging abandoned", choose_xref_tagging, "\x1b", 2, 2, "Tag only will add only the tag text."},
        {"check", choose_xref_check, "m", 0, 2, "Matched will ensure"},
        {"annotated", choose_annotated_position, "s", 3, 1, "annotated by text in {}"},
        {"bold", choose_bold_position, "a", 0, 3, "emboldened by \\..\\."},
        {"roman", choose_roman_position, "e", 0, 2, "if there is an arabic number"},
        {"underlined", choose_underlined_position, "b", 3, 0, "underlined by ^..^."},
        {"renumbering", choose_renumbering, "+", 0, 3, "You can renumber either Arabic"},
        {"see also", choose_see_also_placement, "e", 0, 2, "placed as a separate subheading"},
        {"squash", choose_squash_type, "d", 3, 4, "squashed to \"111-7\" on maximum"},
        {"volumes", choose_volume_insertion, "r", 0, 2, "insert a new volume number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.keys[0] == '\x1b')
            dev.key(plat::con::VK_ESCAPE);
        else
            dev.type(c.keys);
        EXPECT_EQ(c.chooser(c.current), c.expected);
        EXPECT_TRUE(screen_shows(c.explanation));
    }
}

TEST_F(MergeMenusTest, ItemTextsAreTheValuesTheScreensShow)
{
    std::string text;
    // Items count from 0 and the index is the setting's value: "Arabic+Roman" is item 3, the 3
    // that choose_renumbering returns for + above. The item lists carry a CR before each hot
    // letter, which the texts compared here do not have.
    EXPECT_EQ(nth_string(squash_type_items, 6, text), "Chicago 15th Edition 2003");
    EXPECT_EQ(nth_string(volume_insertion_items, 3, text), "Insert before annotations");
    EXPECT_EQ(nth_string(renumbering_items, 3, text), "Arabic+Roman");
    EXPECT_EQ(nth_string(position_items, 0, text), "Float before");
}

TEST_F(MergeMenusTest, CrossReferenceTextNeedsALetter)
{
    EXPECT_EQ(check_cross_reference_text(" ^see^ "), 0);
    // The accepted text above needs no key. This one is refused with error -136, so an Esc is
    // queued before the call.
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(check_cross_reference_text(" ^^ "), -1);
}

TEST_F(MergeMenusTest, NewSeeTextNeedsALetterAndMayBecomeAMacro)
{
    // A text without a letter is refused and asked for again; the spaces question comes first.
    dev.type("Z").type("\x7f\x7f\x7f\x7f\x7f\x7f\x7f--\n").type("n").key(plat::con::VK_ESCAPE);
    // Two erasures take away the refused --, then look is typed. The first y has the spaces added,
    // which gives " look ", the second makes the macro, and the last Enter leaves the menu.
    dev.type("\x7f\x7flook\n").type("y").type("y").type("\n");
    merge_options_menu_1("/tmp/BOOK");
    EXPECT_EQ(SEE, " look ");
    // Slot 1 belongs to the see text. " look " fills bytes 0 to 5, so the closing zero is at 6.
    EXPECT_EQ(macro_table[1][0], ' ');
    EXPECT_EQ(macro_table[1][1], 'l');
    EXPECT_EQ(macro_table[1][6], 0);
}

// S and Z edit their text in a titled box across the screen, starting from the text as it is;
// Esc or Ctrl-Q ends the action with the text as it was, and Enter takes the text.
TEST_F(MergeMenusTest, TheSeeTextsAreEditedInPlaceInATitledBox)
{
    const struct {
        const char* key;
        int title_row;
        const char* title;
        std::string* setting;
        std::size_t slot;
    } cases[] = {
        {"S", 20, "Enter the new \"see also\" text", &SEE_TEXT, 0},
        {"Z", 11, "Enter the new \"see\" text", &SEE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string before = *c.setting;
        for (const bool ctrl_q : {false, true}) {
            // The box has to be seen while it is open, so the screen is taken during the idle wait
            // between the key that opens it and the one that abandons it.
            testing::ScreenWhileWaiting seen(dev);
            dev.type(c.key).idle(1000);
            if (ctrl_q)
                dev.ctrl('Q');
            else
                dev.key(plat::con::VK_ESCAPE);
            dev.type("\n");
            merge_options_menu_1("/tmp/BOOK");
            EXPECT_EQ(*c.setting, before);
            EXPECT_EQ(macro_table[c.slot][0], 0);
            if (ctrl_q)
                continue;
            // The box, 76 wide from column 4, pulled left to keep its border on the screen:
            // borders in columns 1 and 77, the title on its row, the text under it.
            const std::vector<std::string> rows = seen.text();
            ASSERT_GT(rows.size(), static_cast<std::size_t>(c.title_row + 2));
            const std::string& top = rows[static_cast<std::size_t>(c.title_row - 1)];
            const std::string& title = rows[static_cast<std::size_t>(c.title_row)];
            const std::string& text = rows[static_cast<std::size_t>(c.title_row + 1)];
            const std::string& bottom = rows[static_cast<std::size_t>(c.title_row + 2)];
            std::string border;
            // 75 strokes and two corners fill columns 1 to 77. The stroke takes several bytes in
            // UTF-8, so it is appended as a string, not repeated as a char.
            for (int i = 0; i < 75; ++i)
                border += "─";
            EXPECT_EQ(top.substr(1), "┌" + border + "┐");
            EXPECT_EQ(bottom.substr(1), "└" + border + "┘");
            EXPECT_EQ(title.find("│" + std::string(c.title) + " "), 1u) << title;
            EXPECT_EQ(text.find("│" + before + " "), 1u) << text;
            EXPECT_TRUE(title.ends_with(" │")) << title;
            EXPECT_FALSE(seen.shows("The current")) << "no full-screen field";
        }
        // Enter takes the text as it stands; it has its spaces, so only the macro is asked.
        dev.type(c.key).type("\n").type("y").type("\n");
        merge_options_menu_1("/tmp/BOOK");
        EXPECT_EQ(*c.setting, before);
        EXPECT_EQ(macro_table[c.slot][1], static_cast<std::uint8_t>(before[1]));
    }
}

TEST_F(MergeMenusTest, SquashAndSecondVolumeExcludeEachOther)
{
    // Starts from the opposite state: turning squash on, with y to the question, must turn the
    // second volume off, and the second half goes back the other way.
    SQUASH = 0;
    PRESERVE_VOLUME = 1;
    dev.type("F").type("y").type("\n");
    merge_options_menu_1("/tmp/BOOK");
    EXPECT_EQ(SQUASH, 1);
    EXPECT_EQ(PRESERVE_VOLUME, 0);

    dev.type("I").type("y").type("\n");
    merge_options_menu_1("/tmp/BOOK");
    EXPECT_EQ(PRESERVE_VOLUME, 1);
    EXPECT_EQ(SQUASH, 0);
}

TEST_F(MergeMenusTest, PagesAndVolumesAreNotRenumberedTogether)
{
    // Here the earlier setting wins, unlike squash and second volume: volumes are already
    // renumbered, so the choice for pages must leave RENUM at 0.
    VOL_RENUM = 1;
    dev.type("J").type("a").type("x").type("\n");
    merge_options_menu_1("/tmp/BOOK");
    EXPECT_EQ(RENUM, 0);
    EXPECT_EQ(VOL_RENUM, 1);

    VOL_RENUM = 0;
    RENUM = 1;
    // 0 opens menu 2, where N is pressed. The first Enter leaves menu 2 and the second leaves menu
    // 1.
    dev.type("0").type("N").type("r").type("x").type("\n").type("\n");
    merge_options_menu_1("/tmp/BOOK");
    EXPECT_EQ(VOL_RENUM, 0);
    EXPECT_EQ(RENUM, 1);
}

TEST_F(MergeMenusTest, ScreensShowTheSettings)
{
    // The text brings its own spaces, which is why the S line below has two blanks before ^also^
    // and the R line three.
    SEE_TEXT = " ^also^ ";
    FIRST = 'C';
    SQUASH_TYPE = 1;
    dev.type("\n");
    merge_options_menu_1("/tmp/BOOK");
    for (const char* line : {"VELDOR MERGE OPTIONS MENU 1", "A - First letter to be merged C",
                             "G - Type of squash  Oxford", "R - Re-merge   ^also^ ? No",
                             "S - \"See also\" text  ^also^", "0 - Merge Options Menu 2",
                             "Current merge definition: default"})
        EXPECT_TRUE(screen_shows(line)) << line << ::testing::PrintToString(dev.text());
}

TEST_F(MergeMenusTest, TheCapitalizationTableIsEditedWithTheSortsTableEditor)
{
    // The first run just draws the menu, so that the table editor's key can be read off the screen
    // in front of " - "; the test does not depend on which letter it is.
    dev.type("\n");
    merge_options_menu_1("/tmp/BOOK");
    char letter = 0;
    for (const std::string& row : dev.text())
        if (const auto at = row.find(" - Edit capitalization table"); at != std::string::npos)
            letter = row[at - 1];
    ASSERT_NE(letter, 0);
    reset_key_reader();
    // The entry of 'a' becomes 'Q'; Enter leaves the table, then the screen.
    dev.type(std::string(1, letter)).type("97\n'Q\n\n\n");
    merge_options_menu_1("/tmp/BOOK");
    EXPECT_EQ(caps_table['a'], 'Q');
}

TEST_F(MergeMenusTest, AbandonOnTheSecondScreenLeavesBoth)
{
    // A key left over would be read by the first screen if it were still open.
    dev.type("0").ctrl('Q');
    merge_options_menu_1("/tmp/BOOK");
    // merge_options_menu_2 returns 17 for Ctrl-Q and 13 for Enter, which lets menu 1 tell a wish
    // to leave both screens from a plain return.
    EXPECT_TRUE(screen_shows("VELDOR MERGE OPTIONS MENU 2"));
}

TEST_F(MergeMenusTest, SubprogramMenuStartsOrLeaves)
{
    using Device = plat::con::MemoryDevice;
    // The keys are given as functions, so that typed letters, virtual keys and clicks fit in one
    // table; a lambda without captures converts to the plain pointer. The clicks give column and
    // row: S stands on row 8 and M on row 12, as the next test checks.
    const struct {
        const char* what;
        void (*keys)(Device&);
        int expected;
    } cases[] = {
        {"S", [](Device& d) { d.type("S"); }, 0},
        {"M", [](Device& d) { d.type("M"); }, 17},
        {"Enter", [](Device& d) { d.type("\n"); }, 17},
        {"F1", [](Device& d) { d.key(plat::con::VK_F1); }, 17},
        {"Ctrl-Q", [](Device& d) { d.ctrl('Q'); }, 17},
        {"options, then S", [](Device& d) { d.type("C\nS"); }, 0},
        {"a click on S", [](Device& d) { d.click(38, 8); }, 0},
        {"a click on M", [](Device& d) { d.click(38, 12); }, 17},
    };
    for (const auto& c : cases) {
        c.keys(dev);
        EXPECT_EQ(merge_subprogram_menu("/tmp/BOOK"), c.expected) << c.what;
    }
}

TEST_F(MergeMenusTest, SubprogramMenuShowsItsItemsAndTheLimits)
{
    merge_page_ref_capacity = 997;
    dev.type("M");
    merge_subprogram_menu("/tmp/BOOK");
    const std::vector<std::string> rows = dev.text();
    // Allows a column either way, since an odd remainder cannot be halved exactly. "S - Start
    // merging" has 17 characters: (80 - 17) / 2 is 31, so it may begin in columns 30 to 32.
    const auto centred = [&](int row, const std::string& text) {
        const std::string& shown = rows[static_cast<std::size_t>(row)];
        const std::size_t start = shown.find_first_not_of(' ');
        EXPECT_EQ(shown.substr(start), text) << row;
        EXPECT_LE(start, (80 - text.size()) / 2 + 1) << row;
        EXPECT_GE(start + 1, (80 - text.size()) / 2) << row;
    };
    centred(2, "VELDOR MERGE SUBPROGRAM");
    // The library's build date and time; the test itself may be built on another day.
    EXPECT_TRUE(std::regex_search(
        rows[4], std::regex("[A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << rows[4];
    centred(6, "C - Change merge options");
    centred(8, "S - Start merging");
    centred(10, "H - Merge Help");
    centred(12, "M - Main menu");
    EXPECT_EQ(rows[23], "Current merge definition: default");
    EXPECT_EQ(rows[24], "Maximum number of page references is 997 per entry");
}

class MergeMenuLeaveTest : public testing::SortBatchTest {};

TEST_F(MergeMenuLeaveTest, LeavingTheMenuMergesNothingAndClearsTagging)
{
    // Two references under one heading, out of order: a sort or a merge would change what is read
    // back.
    write_batch({"Ape 2", "Ape 1"}, 1);
    TAG_XREF = 2;
    insert_xref_links = 1;
    // Differs from the two records of the batch, so that loading them would show in the count.
    entry_count = 3;
    dev.type("M");
    EXPECT_EQ(merge_index(index, false), 0);
    EXPECT_EQ(TAG_XREF, 0);
    EXPECT_EQ(insert_xref_links, 0);
    EXPECT_EQ(records_on_disk(), (testing::Texts{"Ape 2", "Ape 1"}));
    EXPECT_EQ(entry_count, 3);  // the pool's entries were not touched
}

}  // namespace
}  // namespace veldor
