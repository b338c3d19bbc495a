/*
 * Checks the helpers with scripted keys and real files in a test folder: which value a chooser
 * returns, what a save menu writes, and what a loader or a failed save leaves behind. The keyword
 * and code-pair tables are globals shared with the code under test, so the fixture creates them
 * empty before each test and destroys them afterwards. Keys are queued before the call that
 * consumes them.
 */
#include "options/option_helpers.h"

#include "edit_session_fixture.h"

#include "indexdata/code_pairs.h"
#include "indexdata/colours.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_lists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class OptionHelpersTest : public testing::EditSessionTest {
protected:
    OptionHelpersTest()
    {
        keyword_list_create(keyword_table, KEYWORD_LIST_KEYWORDS);
        code_pairs_create(pair_table);
    }
    ~OptionHelpersTest() override
    {
        keyword_list_destroy(keyword_table);
        code_pairs_destroy(pair_table);
    }
};

TEST_F(OptionHelpersTest, ShowCountryWritesOnlyTheTwoCountries)
{
    // Code 2 stands for any code outside the two countries and must print nothing.
    const struct Case {
        int code;
        const char* shown;
    } cases[] = {{0, " USA"}, {1, " UK"}, {2, ""}};
    for (const Case& c : cases) {
        // The cursor goes back to the start of row 5 and the row is cleared each time; otherwise "
        // UK" would still be there when code 2 is checked.
        set_cursor(0, 5);
        clear_to_eol();
        show_country(c.code);
        EXPECT_EQ(dev.row_text(5), c.shown);
    }
}

TEST_F(OptionHelpersTest, ChoosersReturnTheChoiceOrTheCurrentValue)
{
    // The hot letter of "Kingdom" gives index 1 although 0 was current, while Esc below returns
    // the value passed in.
    dev.type("k");
    EXPECT_EQ(choose_country(0), 1);
    EXPECT_NE(dev.row_text(0).find("Country will affect date style."), std::string::npos);
    dev.key(VK_ESCAPE);
    EXPECT_EQ(choose_country(1), 1);
    dev.type("c");
    // "c" selects Complete, index 0, so the result differs from the current 2.
    EXPECT_EQ(choose_list_type(2), 0);
    dev.key(VK_ESCAPE);
    EXPECT_EQ(choose_list_type(2), 2);
}

TEST_F(OptionHelpersTest, SaveMenusWriteTheDefaultFileOrNothing)
{
    keyword_list_add(keyword_table, "bk", "book");
    code_pairs_add(pair_table, "<b>", "</b>");
    // Esc at the first question must leave no file, which is checked before one is really written.
    dev.key(VK_ESCAPE);
    save_keywords_menu();
    EXPECT_FALSE(exists("default9.kwd"));
    // The default file is highlighted first; then the index's folder.
    dev.key(VK_RETURN).type("i");
    save_keywords_menu();
    // The file holds the description after a semicolon, the number of entries, then one
    // tab-separated entry per line, with CR LF endings.
    EXPECT_EQ(folder.read("default9.kwd"), "; default\r\n1\r\nbk\tbook\r\n");
    // "d" picks the default file by its hot letter instead of by Enter.
    dev.type("d").type("i");
    save_pairs_menu();
    EXPECT_EQ(folder.read("default9.pairs"), "; default\r\n1\r\n<b>\t</b>\r\n");
}

TEST_F(OptionHelpersTest, LoadersAddWhatTheFileHolds)
{
    std::ofstream(folder / "more.kwd", std::ios::binary) << "; more\r\n1\r\nvol\tvolume\r\n";
    plat::fs::Stream stream = plat::fs::fopen(folder / "more.kwd", "rt");
    EXPECT_EQ(load_keywords_file(stream), 0);
    ASSERT_EQ(keyword_list_count(keyword_table), 1);
    // Entries are numbered from 1, so the only one is number 1.
    EXPECT_EQ(*keyword_list_expansion(keyword_table, 1), "volume");
}

TEST_F(OptionHelpersTest, AUnicodeTableSavedAsTheDefaultLoadsBack)
{
    start_unicode_table(default_dir);
    const std::int32_t records = unicode_table.count();
    ASSERT_EQ(save_unicode_file(unicode_file_path(default_dir, DEFAULT_UNICODE_FILE)), 0);
    // Emptied first, so the count checked at the end can come only from the file.
    unicode_table_free(unicode_table);
    plat::fs::Stream stream = plat::fs::fopen(folder / "default9.uni", "rt");
    EXPECT_EQ(load_unicode_file(stream), 0);
    EXPECT_EQ(unicode_table.count(), records);
}

TEST_F(OptionHelpersTest, AFailedSaveIsReportedAndGivesTheWritersResult)
{
    // Queued for the message of the failed save, which waits for a key before the -1 comes back.
    dev.key(VK_RETURN);
    EXPECT_EQ(save_pairs_file(folder / "missing/x.pairs"), -1);
    bool shown = false;
    // Looks through all rows, so the test does not depend on where the message appears.
    for (const std::string& line : dev.text())
        shown = shown || line.find("Can't save") != std::string::npos;
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace veldor
