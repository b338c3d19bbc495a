/*
 * Drives the sort menus, the save questions and the character table editor with scripted keys,
 * then checks the settings, the tables and the text on the screen. The keys must be queued before
 * a menu is called, because the call runs until they lead out of it. Text that may be gone when
 * the call returns is looked for with ScreenWhileWaiting, at the idle pauses of the script.
 * Settings and tables are globals, so the loops over cases put them back before each one.
 */
#include "sortmerge/sort_menus.h"

#include "indexdata/memory_pool.h"
#include "indexdata/word_lists.h"
#include "platform/key_layout.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_driver.h"
#include "sortmerge/sort_settings.h"
#include "console/key_reader.h"
#include "console_fixture.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veldor {
namespace {

using plat::con::VK_ESCAPE;

class SortMenusTest : public testing::ConsoleTest {
protected:
    SortMenusTest() : ConsoleTest({100, 25}) {}

    // Every scripted key was taken.
    void expect_keys_used() { EXPECT_THROW(get_key(0, 0), plat::con::ScriptExhausted); }
};

TEST_F(SortMenusTest, OptionsMenuShowsEveryItemWithItsValue)
{
    // Enter alone leaves the menu with its last drawing still on the screen, so the lines below
    // show the start values.
    dev.type("\n");
    sort_options_menu();
    for (const char* line :
         {"VELDOR SORT OPTIONS MENU", "A - First letter sorted A", "B - Last letter sorted Z",
          "C - Drive for temporary files /", "D - Merge following sort? No",
          "E - Sort Ignored Words? No", "F - Allow for text in curly brackets? No",
          "G - Alphabetization - Word by Word", "H - Sort numbers within entry? Yes",
          "I - Maximum length of sorted numbers 10", "J - Unconditional re-sort Yes",
          "K - Add/Edit list of ignored words", "L - Add/Edit list of changed words",
          "M - Edit character translation table",
          "N - \"See also\" references at end of list? Yes",
          "O - \"See also\" text  ^see also^", "P - Sort roman Numbers within entry? No",
          "Q - Replace soft commas? No", "R - Soft comma replacement character >",
          "S - Sort \"see also\" to end as  ZZZ", "T - Hyphen Fix for Chicago-15 No",
          "U - Load Version 8 sort definition file", "V - Load changed words",
          "W - Save changed words", "X - Load ignored words", "Y - Save ignored words",
          "<ESC> - Save current settings, ^L to load, $ to save sort definition, ? for help",
          "Current sort definition: default",
          "Change options as needed then press <ENTER> ==>"})
        EXPECT_TRUE(screen_shows(line)) << line;
}

TEST_F(SortMenusTest, OptionKeysChangeTheSettings)
{
    struct Case {
        std::string keys;
        std::function<bool()> changed;
    };
    // Answers of one letter need no Enter, while I, R and S read a text that Enter ends. The last
    // case only opens a notice and dismisses it, so its condition is constant and the test lies in
    // the keys being used up.
    const Case cases[] = {
        {"ad", [] { return FIRST == 'D'; }},
        {"bm", [] { return LAST == 'M'; }},
        {"b\n", [] { return LAST == 'Z'; }},
        {"dy", [] { return CHAIN_FLAG == 1; }},
        {"ey", [] { return PREP_FLAG == 0; }},
        {"fy", [] { return WIGGLY_MOVE == 1; }},
        {"gl", [] { return SORT_FLAG == 1; }},
        {"hn", [] { return SORT_NUMBERS == 0; }},
        {"i4\n", [] { return NUM_LENGTH == 4; }},
        {"jn", [] { return RE_SORT == 0; }},
        {"nn", [] { return SEE_POS == 0; }},
        {"py", [] { return SORT_ROMAN == 1; }},
        {"qy", [] { return REPLACE_SOFT_COMMAS == 1; }},
        {"r#\n", [] { return SOFT_COMMA_REPLACEMENT_TEXT == "#" && WBW_TABLE[31] == '#'; }},
        {"s AAA \n", [] { return SEE_ALSO_REPLACEMENT_TEXT == " AAA "; }},
        {"ty", [] { return HYPHEN_FIX == 1; }},
        {"o ", [] { return true; }},
    };
    for (const Case& c : cases) {
        // Without this a case would start from the settings of the one before: "bm" leaves LAST at
        // 'M', and the next case expects 'Z'.
        reset_library_state();
        console_init();
        dev.type(c.keys).type("\n");
        sort_options_menu();
        EXPECT_TRUE(c.changed()) << c.keys;
        // A key left over would mean that the option asked for less than its case typed, or that
        // the menu ended early.
        expect_keys_used();

    }
}

// The soft comma's weight goes into the table of the order in force; an emptied text gives a
// weight that ends the key.
TEST_F(SortMenusTest, SoftCommaTextSetsTheCurrentTable)
{
    SORT_FLAG = 1;
    const std::uint8_t wbw = WBW_TABLE[31];
    // The first Enter ends the text and the second leaves the menu. With SORT_FLAG at 1 the '='
    // belongs in LBL_TABLE, and WBW_TABLE must keep the value read above.
    dev.type("r=\n\n");
    sort_options_menu();
    EXPECT_EQ(LBL_TABLE[31], '=');
    EXPECT_EQ(WBW_TABLE[31], wbw);

    SORT_FLAG = 0;
    // Esc both empties the text and ends the prompt, so the one Enter that follows is left for the
    // menu.
    dev.type("r").key(VK_ESCAPE).type("\n");
    sort_options_menu();
    EXPECT_EQ(SOFT_COMMA_REPLACEMENT_TEXT, "");
    EXPECT_EQ(WBW_TABLE[31], 0);
}

TEST_F(SortMenusTest, SeeAlsoNoticePointsToTheMergeMenu)
{
    testing::ScreenWhileWaiting screen(dev);
    // The space dismisses the notice before the menu returns, so its text has to be caught during
    // the pause.
    dev.type("o").idle(2000).type(" \n");
    sort_options_menu();
    EXPECT_TRUE(screen.shows("The current text recognized for a \"See also\" reference is"));
    EXPECT_TRUE(screen.shows("MERGE OPTIONS MENU item R"));
    EXPECT_TRUE(screen.shows("Press any key ==>"));
}

TEST_F(SortMenusTest, AfterAChainedSortTheMenuShowsTheMergeOn)
{
    allocate_memory_pool(1 << 16, 100);
    // The chained sort has to report the merge as next; the menu must then show Yes for item D,
    // which starts at No, without any key having changed it.
    ASSERT_EQ(sort_index("/nowhere/BOOK", SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
    dev.type("\n");
    sort_options_menu();
    EXPECT_TRUE(screen_shows("D - Merge following sort? Yes"));
}

TEST_F(SortMenusTest, ChangedListsAreOfferedForSavingOnLeaving)
{
    testing::ScreenWhileWaiting screen(dev);
    changed_words_modified = true;
    dev.type("\n").idle(2000).type("n");
    sort_options_menu();
    EXPECT_TRUE(screen.shows("Do you want to save any modifications to your changed words list?"));
    // Answering no saves nothing, so the list still counts as modified.
    EXPECT_TRUE(changed_words_modified);

    // Drops the screens caught so far, so that the next check can only be met by the second
    // question. Just one flag is set for each half, which keeps the other list's question out of
    // the script.
    screen.clear();
    ignored_words_modified = true;
    changed_words_modified = false;
    // Yes, then the question how, abandoned: nothing saved, and nothing more asked.
    dev.type("\n").idle(2000).type("y").idle(2000).key(VK_ESCAPE);
    sort_options_menu();
    EXPECT_TRUE(screen.shows("Do you want to save the changes to your ignored words list?"));
    EXPECT_TRUE(ignored_words_modified);

}

TEST_F(SortMenusTest, SaveQuestionOffersNamedAndDefaultFiles)
{
    testing::ScreenWhileWaiting screen(dev);
    // Esc leaves the question without choosing a file, so only the wording of the choices is
    // tested.
    dev.idle(2000).key(VK_ESCAPE);
    save_changed_words();
    EXPECT_TRUE(screen.shows("Save as a named file"));
    EXPECT_TRUE(screen.shows("Save as the default file"));
}

TEST_F(SortMenusTest, TranslationTableEditorChangesOneEntry)
{
    struct Case {
        std::string table_key;
        std::string value;
        ByteTable* table;
        std::uint8_t expected;
    };
    // Each case edits entry 65, 'A'. A number from 0 to 255 is stored as it is, and a quote stores
    // the code of the character after it. 300 is out of range and "x" has neither digit nor quote,
    // so both leave the entry at its initial value.
    const Case cases[] = {
        {"w", "98", &WBW_TABLE, 98},
        {"l", "'b", &LBL_TABLE, 'b'},
        {"f", "300", &FIRST_LETTER_TABLE, initial_first_letter_table()['A']},
        {"w", "x", &WBW_TABLE, initial_wbw_table()['A']},
    };
    for (const Case& c : cases) {
        // The last case needs the initial table back, since the first one set the same entry to
        // 98.
        reset_library_state();
        console_init();
        dev.type(c.table_key).type("65\n").type(c.value + "\n").type("\n");
        edit_translation_table();
        EXPECT_EQ((*c.table)['A'], c.expected) << c.table_key << c.value;
        expect_keys_used();

    }
}

TEST_F(SortMenusTest, TranslationTablePagesShowCodesAndValues)
{
    WBW_TABLE['B'] = 1;
    WBW_TABLE['C'] = 'x';
    dev.type("w").type("\n");
    edit_translation_table();
    // Code 66 is the 67th of the first page: column 40, row 5.
    EXPECT_EQ(cells(40, 5, 6), "66  B\u25CA");
    // Code 67 is one row lower, 3 + 67 % 16 = 6. Its value is shown as the character itself,
    // whereas the value 1 above is shown as a lozenge.
    EXPECT_EQ(cells(40, 6, 6), "67  Cx");
    EXPECT_TRUE(screen_shows("Enter number to edit, P to toggle page, <ENTER> when done ==>"));

    // Each call starts on the first page again, so a single P brings up codes 128 to 255. Code 255
    // is number 127 of that page: column 10 * (127 / 16) = 70, row 3 + 127 % 16 = 18.
    dev.type("w").type("p\n").type("\n");
    edit_translation_table();
    EXPECT_EQ(cells(0, 3, 4), "128 ");
    EXPECT_EQ(cells(70, 18, 4), "255 ");
}

TEST_F(SortMenusTest, TranslationEditorAsksWhichTable)
{
    // Enter picks no table, so the editor returns at once and its question stays on the screen.
    dev.type("\n");
    edit_translation_table();
    EXPECT_TRUE(screen_shows("Press W to edit word-by-word table, L for letter-by-letter table,"));
    EXPECT_TRUE(screen_shows("F for first letter table ==>"));
}

TEST_F(SortMenusTest, SubprogramMenuGoesToTheOptionsAndBack)
{
    // C opens the options menu, "ad" sets the first letter there, Enter comes back to this menu
    // and S ends it.
    dev.type("c").type("ad").type("\n").type("s");
    EXPECT_EQ(sort_subprogram_menu(), SORT_MENU_SORT);
    EXPECT_EQ(FIRST, 'D');
    dev.key(plat::con::VK_F1);
    EXPECT_EQ(sort_subprogram_menu(), SORT_MENU_BACK);
    dev.type("\n");
    EXPECT_EQ(sort_subprogram_menu(), SORT_MENU_BACK);
}

TEST_F(SortMenusTest, TemporaryFilesStayOnTheOneDrive)
{
    // No keys are queued for these two calls, so they must return without asking, even for a drive
    // that is not '/'.
    EXPECT_EQ(choose_temp_drive('/'), '/');
    EXPECT_EQ(choose_temp_drive('D'), '/');
    dev.type("c\n");
    sort_options_menu();
    EXPECT_EQ(DRIVE, '/');
}

}  // namespace
}  // namespace veldor
