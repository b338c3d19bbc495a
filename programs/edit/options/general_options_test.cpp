/*
 * Drives the three general option menus through a scripted console and checks the global options,
 * the screen rows and the files they leave behind. A test sets the options it depends on, queues
 * the keys in dev, runs a menu and then compares. Keys must be queued before the call, because a
 * menu reads until it ends or the script runs out. Since the options are globals, steps within a
 * test build on what earlier steps left. Lines are chosen by their key, so these tests also fix
 * the order of the menu tables.
 */
#include "options/general_options.h"

#include "edit_session_fixture.h"
#include "screen_while_waiting.h"

#include "console/screen.h"
#include "indexdata/authority_settings.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_definition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

// Adds to the shared edit session fixture a way to tell a menu that closed from one still waiting
// for keys.
class GeneralOptionsTest : public testing::EditSessionTest {
protected:
    // Runs the menu on the keys scripted; true when it ended (rather than waiting for more).
    static bool ended(const std::function<void()>& menu)
    {
        // Running out of scripted keys throws from inside the menu. Catching it here leaves the
        // screen as last drawn, which is how the tests look at an open menu.
        try {
            menu();
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }

    // The screen's rows as the menus write them.
    std::string row(int n) const { return dev.row_text(n); }
};

// These wrappers drop the returned key, so the menus fit a plain void function pointer in the
// tables of cases. Tests that care about the key call the menus directly.
void menu_1() { general_options_menu_1(); }
void menu_2() { general_options_menu_2(); }
void menu_3() { general_options_menu_3(); }

TEST_F(GeneralOptionsTest, Menu1ShowsItsLinesWithTheirValuesAndItsPrompt)
{
    FORMATTED_LIST = 1;
    INSTASORT = 0;
    STORE_PAGES = 12;
    // Held in seconds but shown in minutes: 600 / 60 gives the 10 expected on row 8.
    SAVE_INTERVAL = 600;
    // No keys are queued, so the menu draws itself and stops at its first wait.
    EXPECT_FALSE(ended(menu_1));
    EXPECT_EQ(row(0), "            V E L D O R   G E N E R A L  O P T I O N S   M E N U   1");
    // Options start on row 2 in two columns of 18, so A and S share a row and E, the fifth, is on
    // row 6.
    EXPECT_EQ(row(2), "A - Load Version 8 Options File         S - Current page/entry number 12");
    EXPECT_EQ(row(6), "E - Capitalize flips? No                W - Type of screen list  Truncated");
    EXPECT_EQ(row(8), "G - Searches ignore diacritics? No      Y - Minutes between automatic saves 10");
    EXPECT_EQ(row(11), "J - Autosort  Off                       2 - Keep scroll buffer? Yes");
    EXPECT_EQ(row(19), "R - Page/entry number increment 0       0 - Veldor Options Menu 2");
    EXPECT_EQ(row(22),
              "Press <ESC> to save defaults, ^L to load, $ to save option files, ? for help");
    EXPECT_EQ(row(23), "Select feature(s) to change; press <ENTER> when done ==>");
}

TEST_F(GeneralOptionsTest, Menus2And3ShowTheirTitlesLinesAndPrompt)
{
    COUNTRY_CODE = 0;
    // Position 2, counted from 0, is "Just delete", expected beside T on row 3.
    BLOCK_DELETE = 2;
    EXPECT_FALSE(ended(menu_2));
    EXPECT_EQ(row(0), "             V E L D O R  G E N E R A L  O P T I O N S  M E N U  2");
    // The country, too long for its column, is drawn over the end of its line's text.
    EXPECT_EQ(row(3), "B - Set Country (dates and keyboard USA T - Block delete options  Just delete");
    EXPECT_EQ(row(19), "R - Scan keywords from final batch      0 - Options menu 2 help");
    EXPECT_EQ(row(22), "Press <ESC> to save defaults, ? for help");
    EXPECT_EQ(row(23), "^L to load, $ to save named option files");
    // Menu 3 is drawn over the same console, so the rows read from here on belong to it.
    EXPECT_FALSE(ended(menu_3));
    EXPECT_EQ(row(0), "             V E L D O R  G E N E R A L  O P T I O N S  M E N U  3");
    // The fourth and last line of menu 3: row 2 plus 3.
    EXPECT_EQ(row(5), "D - Options Menu 2");
}

// Every question line sets its switch to the answer.
TEST_F(GeneralOptionsTest, EachQuestionLineSetsItsSwitch)
{
    // Holds only the plain yes/no switches. Lines with a reversed sense, a partner switch or a
    // condition have tests of their own.
    const struct Case {
        void (*menu)();
        const char* letter;
        std::int16_t* flag;
    } cases[] = {
        {menu_1, "E", &FLIP_CAP},
        {menu_1, "F", &QUERY_DELETE},       {menu_1, "G", &IGNORE_DIACRITICS},
        {menu_1, "I", &INSERT_FLAG},        {menu_1, "L", &TRACKING},
        {menu_1, "Q", &BEEP_ON},            {menu_1, "U", &INTELIFLIP},
        {menu_1, "V", &WARN_FOR_GREEK_CHARS}, {menu_1, "2", &KEEP_SCROLL_BUFFER},
        {menu_1, "3", &CUMULATIVE_BACKUP},  {menu_1, "4", &CHECK_MATCHED_BRACKETS},
        {menu_1, "6", &CHECK_PAGE_RANGES},  {menu_2, "C", &CAPS_LOCK_CORRECTION},
        {menu_2, "D", &GROUP_NUMBERS},      {menu_2, "H", &BACKUP_ON_EXIT},
        {menu_2, "L", &CHANGED_HEADINGS_TO_SCROLL_BUFFER}, {menu_2, "N", &FUNCTION_KEY_SWAP},
        {menu_2, "W", &IGNORE_NUM_LOCK},    {menu_2, "X", &TRANSLATE_TO_ANSI_FOR_CLIPBOARD},
        {menu_2, "5", &WARN_FOR_NUMLOCK},   {menu_3, "A", &YANK_CURSOR},
        {menu_3, "B", &LONG_REPLACE},
    };
    for (const Case& c : cases) {
        // Both answers are tried, so a line that could only switch on, or only off, would fail.
        for (const std::int16_t answer : {1, 0}) {
            SCOPED_TRACE(std::string(c.letter) + (answer ? " yes" : " no"));
            *c.flag = static_cast<std::int16_t>(!answer);
            // The switch was first set to the opposite of the answer, so a line that ignored the
            // answer would be caught. The letter opens the question, y or n answers it and F1
            // leaves the menu.
            dev.type(c.letter).type(answer ? "y" : "n").key(VK_F1);
            EXPECT_TRUE(ended(c.menu));
            EXPECT_EQ(*c.flag, answer);
        }
    }
}

// A code page confirmed is the program's code page, and the sort's and the case table's, also
// when it is not saved; the tables that weigh and file letters take its letters at once: byte
// 0xE0 is alpha in 437, O with an acute accent in 850. They kept the page the program started
// in.
TEST_F(GeneralOptionsTest, ACodePageConfirmedIsTheProgramsAndTheSortsAndTheCaseTables)
{
    // Starts in 850 so that the first case, going up to 437, is a real change; the second starts
    // from the 437 left by the first and goes back down. The cases cannot be swapped.
    set_output_code_page(850);
    struct Case {
        std::uint16_t key;  // from the page in force to the other
        int page;
        std::uint8_t letter;  // of byte 0xE0
    };
    for (const Case c : {Case{VK_UP, 437, 'A'}, Case{VK_DOWN, 850, 'O'}}) {
        SCOPED_TRACE(c.page);
        dev.type("P").key(c.key).key(VK_ESCAPE).type("y").key(VK_F1);
        // Queued after F1, so it answers the question about saving that comes as the menu closes.
        dev.type("n");  // not saved
        EXPECT_TRUE(ended(menu_1));
        EXPECT_EQ(dev.output_code_page(), c.page);
        EXPECT_EQ(code_page, c.page);
        EXPECT_EQ(SORT_CODE_PAGE, c.page);
        EXPECT_EQ(CAPS_CODE_PAGE, c.page);
        EXPECT_EQ(FIRST_LETTER_TABLE[0xE0], c.letter);
        EXPECT_EQ(LBL_TABLE[0xE0], c.letter);
        // This table holds small letters where the two above hold capitals: adding 'a' - 'A',
        // which is 32, turns 'A' (65) into 'a' (97).
        EXPECT_EQ(WBW_TABLE[0xE0], c.letter + ('a' - 'A'));
    }
}

TEST_F(GeneralOptionsTest, RomanNumbersAreRecognisedWhenNoRomanIsOff)
{
    // The variable has the opposite sense of its question: Yes to recognising roman numbers must
    // clear it.
    NO_ROMAN = 1;
    dev.type("Hy").key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_EQ(NO_ROMAN, 0);
}

TEST_F(GeneralOptionsTest, NumberBoxesStoreWhatWasTyped)
{
    const struct Case {
        const char* keys;
        std::function<std::int64_t()> value;
        std::int64_t expected;
    } cases[] = {
        {"R7\n", [] { return PAGE_INCREMENT; }, 7},
        {"S4242\n", [] { return STORE_PAGES; }, 4242},
        {"15\n", [] { return FIELD_COUNT; }, 5},
        // Minutes are kept as seconds; 0 turns the idle save off.
        {"Y5\n", [] { return SAVE_INTERVAL; }, 300},
        {"Y0\n", [] { return SAVE_INTERVAL; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        dev.type(c.keys).key(VK_F1);
        EXPECT_TRUE(ended(menu_1));
        EXPECT_EQ(c.value(), c.expected);
    }
}

TEST_F(GeneralOptionsTest, ScreenSizeFollowsTheBoxesAndMayBeKeptInVeldorIni)
{
    // Allows a window of up to 120 by 50, leaving room for the 100 columns and 30 rows typed next.
    dev.set_largest_window({120, 50});
    // The y comes after F1 because the offer to keep the size is made when the menu ends, not when
    // a box closes.
    dev.type("N100\nO30\n").key(VK_F1).type("y");
    EXPECT_TRUE(ended(menu_1));
    EXPECT_EQ(screen_cols, 100);
    EXPECT_EQ(screen_rows, 30);
    EXPECT_NE(folder.read("veldor.ini").find("100"), std::string::npos);
}

TEST_F(GeneralOptionsTest, AbandonedSizeBoxesKeepTheSizeAndNothingIsAsked)
{
    dev.set_largest_window({120, 50});
    // No answer is queued after F1. If the menu did ask about saving, the script would run out and
    // ended would return false.
    dev.type("N").key(VK_ESCAPE).type("O").key(VK_ESCAPE).key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_EQ(screen_cols, 80);
    EXPECT_EQ(screen_rows, 40);
    EXPECT_FALSE(exists("veldor.ini"));
}

// No size was asked for before, and the size typed is the one the screen shows: still a size
// asked for, which Yes keeps.
TEST_F(GeneralOptionsTest, ASizeTypedAsTheScreenShowsItIsOfferedForSaving)
{
    dev.set_largest_window({120, 50});
    for (const char item : {'N', 'O'}) {
        SCOPED_TRACE(item);
        // Removes the file left by the previous round, so the check below proves that this item
        // alone caused the saving.
        std::filesystem::remove(folder.path() / "veldor.ini");
        // Read before the menu runs, so the number typed equals the size in force: with 80 columns
        // the keys are "N80\n".
        const int shown = item == 'N' ? screen_cols : screen_rows;
        dev.type(std::string(1, item) + std::to_string(shown) + "\n").key(VK_F1).type("y");
        EXPECT_TRUE(ended(menu_1));
        EXPECT_TRUE(exists("veldor.ini"));
    }
}

TEST_F(GeneralOptionsTest, EnterInMenu2GoesBackToMenu1AndF1EndsBoth)
{
    // The 0 opens menu 2 and Enter closes it. Menu 1 is then still waiting, so the call does not
    // end and its title is back on row 0.
    dev.type("0\n");
    EXPECT_FALSE(ended(menu_1));
    EXPECT_EQ(row(0), "            V E L D O R   G E N E R A L  O P T I O N S   M E N U   1");
    dev.type("0").key(VK_F1);
    // One F1 was queued, for menu 2, so menu 1 can end here only by passing on the abandon key.
    EXPECT_TRUE(ended(menu_1));
    // Menu 3 leads back to menu 2, whose F1 ends menu 3 too.
    dev.type("9D").key(VK_F1);
    // The 9 opens menu 3 and its D a second menu 2. The single F1 ends that one, and KEY_ABANDON
    // passes through menu 3 to the outer menu 2.
    EXPECT_EQ(general_options_menu_2(), KEY_ABANDON);
    dev.type("\n");
    EXPECT_EQ(general_options_menu_3(), KEY_ENTER);
}

TEST_F(GeneralOptionsTest, AutosortIsNotOfferedInPageOrder)
{
    // With sorting not allowed, J and K must leave both switches alone and put no question on the
    // screen.
    ALLOW_SORT = 0;
    INSTASORT = 0;
    INSTAMERGE = 0;
    // Watches what is shown during waits; afterwards the menu's later drawing could have covered a
    // question that had appeared.
    testing::ScreenWhileWaiting waiting(dev);
    dev.type("JK").idle(100).key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_FALSE(waiting.shows("Do you want"));
    EXPECT_EQ(INSTASORT, 0);
    EXPECT_EQ(INSTAMERGE, 0);
}

TEST_F(GeneralOptionsTest, RelaxedPageChecksAreRefusedWithTheTableOfAuthorities)
{
    // Z and 8 are the lines for the version 5 and version 6 page checks; both must be refused
    // while the table of authorities is in use.
    for (const char* letter : {"Z", "8"}) {
        SCOPED_TRACE(letter);
        USE_AUTHORITY_TABLE = 1;
        testing::ScreenWhileWaiting waiting(dev);
        dev.type(letter).type("y").idle(100).key(VK_F1).key(VK_F1);
        EXPECT_TRUE(ended(menu_1));
        EXPECT_EQ(VERSION5_PAGE_CHECK, 0);
        EXPECT_EQ(VERSION6_PAGE_CHECK, 0);
        EXPECT_TRUE(waiting.shows("Can't use Version 5 or 6 page checks with autocomplete"));
    }
    // The counterpart: the same keys for Z now set the switch, so the refusal above depends on
    // USE_AUTHORITY_TABLE and not on the keys.
    USE_AUTHORITY_TABLE = 0;
    dev.type("Zy").key(VK_F1).key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_EQ(VERSION5_PAGE_CHECK, 1);
}

TEST_F(GeneralOptionsTest, ReplacingAndExpandingCodesExcludeEachOther)
{
    // Starts with the other switch on, so the test sees it being cleared and not merely staying
    // off.
    EXPAND_PRCS = 1;
    REPLACE_PRCS = 0;
    dev.type("Vy").key(VK_RETURN);
    EXPECT_EQ(general_options_menu_2(), KEY_ENTER);
    EXPECT_EQ(REPLACE_PRCS, 1);
    EXPECT_EQ(EXPAND_PRCS, 0);
    // Goes on from the state just reached, replace 1 and expand 0, to show that the exclusion
    // works in the other direction too.
    dev.type("8y").key(VK_RETURN);
    EXPECT_EQ(general_options_menu_2(), KEY_ENTER);
    EXPECT_EQ(EXPAND_PRCS, 1);
    EXPECT_EQ(REPLACE_PRCS, 0);
}

TEST_F(GeneralOptionsTest, PickListsSetTheirValue)
{
    FORMATTED_LIST = 2;
    // This list is answered by a letter: t picks "Truncated", stored as 1.
    dev.type("Wt").key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_EQ(FORMATTED_LIST, 1);
    CHANGE_IDENTICAL_HEADINGS = 2;
    BLOCK_DELETE = 0;
    HTML_INDEX = 0;
    // The list opens on the current value, so one step up from 2 gives 1.
    dev.type("K").key(VK_UP).key(VK_RETURN);
    dev.type("T").key(VK_DOWN).key(VK_RETURN);
    // Two steps down from 0 give 2. The first Enter accepts the choice and the second ends the
    // menu, which is why KEY_ENTER is expected.
    dev.type("6").key(VK_DOWN).key(VK_DOWN).key(VK_RETURN).key(VK_RETURN);
    EXPECT_EQ(general_options_menu_2(), KEY_ENTER);
    EXPECT_EQ(CHANGE_IDENTICAL_HEADINGS, 1);
    EXPECT_EQ(BLOCK_DELETE, 1);
    EXPECT_EQ(HTML_INDEX, 2);
}

TEST_F(GeneralOptionsTest, TextFieldsAreEditedInPlace)
{
    INDEX_DESCRIPTION = "Birds";
    FLAG_TEXT = "##";
    // The text typed, beginning with a space, is added to the end of the old description, whereas
    // typing in the flag-text prompt below replaces what was there.
    dev.type("X of Kent\n").key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_EQ(INDEX_DESCRIPTION, "Birds of Kent");
    // The first line end closes the prompt, the second the menu.
    dev.type("M!!\n\n");
    EXPECT_EQ(general_options_menu_2(), KEY_ENTER);
    // The prompt starts with the text shown, which a key typed replaces.
    EXPECT_EQ(FLAG_TEXT, "!!");
}

TEST_F(GeneralOptionsTest, ListingSwitchedOnOpensTheListFileUnderTheNameGiven)
{
    // Listing starts switched off, so the y has to open the file.
    FILE_FLAG = 0;
    LIST_NAME = (folder / "book.LST");
    dev.type("By").key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_TRUE(list_file.is_open());
    // Closed before reading, so that what was written is in the file and the global list file does
    // not stay open after the test.
    close_list_file();
    EXPECT_NE(folder.read("book.LST").find(" --- STARTING TIME ==> "), std::string::npos);
}

TEST_F(GeneralOptionsTest, BackupCountAndThresholdKeepTheirValueWhenAbandoned)
{
    NUMBER_OF_CUMULATIVE_BACKUPS = 5;
    BLOCK_DELETE_WARNING_THRESHOLD = 10;
    // Escape inside a box only abandons that box; the menu keeps running and takes the next
    // letter.
    dev.type("I").key(VK_ESCAPE).type("U").key(VK_ESCAPE).key(VK_RETURN);
    EXPECT_EQ(general_options_menu_2(), KEY_ENTER);
    EXPECT_EQ(NUMBER_OF_CUMULATIVE_BACKUPS, 5);
    EXPECT_EQ(BLOCK_DELETE_WARNING_THRESHOLD, 10);
    // Both numbers lie within their limits, 3 to 32767 for the backups and from 1 for the
    // threshold. The last line end closes the menu.
    dev.type("I12\nU250\n\n");
    EXPECT_EQ(general_options_menu_2(), KEY_ENTER);
    EXPECT_EQ(NUMBER_OF_CUMULATIVE_BACKUPS, 12);
    EXPECT_EQ(BLOCK_DELETE_WARNING_THRESHOLD, 250);
}

TEST_F(GeneralOptionsTest, EscSavesTheProgramOptionsAsTheDefaults)
{
    CUMULATIVE_BACKUP = 1;
    // Pressed at the menu itself, not in a box, Escape is the command to save the defaults; the i
    // answers what it asks, and F1 then ends the menu.
    dev.key(VK_ESCAPE).type("i").key(VK_F1);
    EXPECT_TRUE(ended(menu_1));
    EXPECT_NE(folder.read("default9.op9").find("CUMULATIVE_BACKUP"), std::string::npos);
}

}  // namespace
}  // namespace veldor
