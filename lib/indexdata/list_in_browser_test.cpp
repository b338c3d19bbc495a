/*
 * Checks the pages written for the two lists and that each is handed to the browser. A fake help
 * system records what would have been started, so no program runs, and the pages are read back
 * from a temporary folder. The tests fill the shared tables themselves before showing them.
 */
#include "indexdata/list_in_browser.h"

#include "console/help_pages.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "help_system_fake.h"
#include "indexdata/index_definition.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_lists.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

class ListInBrowserTest : public testing::ConsoleTest {
protected:
    ListInBrowserTest() { index_path = folder / "book"; }

    testing::TempFolder folder;
    testing::HelpSystemFake system;
};

TEST_F(ListInBrowserTest, TheUnicodeTableOpensAsAPageBesideTheIndex)
{
    unicode_table_build(unicode_table, default_unicode_codes());
    show_list_in_browser(LIST_UNICODE_TABLE);
    ASSERT_EQ(system.spawned.size(), 1u);
    // The page's path is expected as the last argument of the recorded start.
    EXPECT_EQ(system.spawned[0].back(), folder / "book_uni.htm");
    const std::string page = folder.read("book_uni.htm");
    EXPECT_NE(page.find("s{[v]}"), std::string::npos);
}

TEST_F(ListInBrowserTest, TheKeywordsOpenAsAPageBesideTheIndex)
{
    keyword_list_add(keyword_table, "ibid", "ibidem");
    keyword_list_add(keyword_table, "op", "opus");
    show_list_in_browser(LIST_KEYWORDS);
    ASSERT_EQ(system.spawned.size(), 1u);
    EXPECT_EQ(system.spawned[0].back(), folder / "book_kwd.htm");
    // Compared as a whole, so the header, the tabs and the CR LF line ends are all fixed by this
    // test.
    EXPECT_EQ(folder.read("book_kwd.htm"),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
              "charset=windows-1252\">\r\n<title>Keywords</title></head><body><pre>"
              "Keyword\t\tExpanded\r\n\r\nibid\t\tibidem\r\nop\t\topus\r\n"
              "</pre>\r\n</body>\r\n</html>");
}

// The page says it is in Windows 1252: the letters of the code page in force are written as
// 1252's (they were the console's bytes, e acute showing as a low quotation mark), a character
// 1252 lacks as its code.
TEST_F(ListInBrowserTest, TheKeywordPageHoldsTheCodePagesCharactersIn1252)
{
    struct Case {
        int page;
        std::string expansion;
        std::string written;
    };
    // The same byte can mean different characters: 0x9D is a slashed O in page 850, D8 in 1252,
    // but a yen sign in 437, A5 in 1252. 0x82 is e acute in both and becomes E9. The pi of 437,
    // 0xE3, has no place in 1252 and comes out as "[pi]".
    const std::vector<Case> cases = {{850, "caf\x82 \x9d", "caf\xe9 \xd8"},
                                     {437, "caf\x82 \x9d \xe3", "caf\xe9 \xa5 [pi]"}};
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        // Empties the shared table, so that the page holds only this case's keyword.
        keyword_list_destroy(keyword_table);
        keyword_list_add(keyword_table, "k", c.expansion);
        show_list_in_browser(LIST_KEYWORDS);
        // Put back once the page is written, so that the other page does not stay in force after
        // the loop.
        code_page = 850;
        EXPECT_NE(folder.read("book_kwd.htm").find("k\t\t" + c.written + "\r\n"), std::string::npos)
            << c.page;
    }
}

TEST_F(ListInBrowserTest, NothingOpensWhenThePageCannotBeWritten)
{
    // The folder "missing" does not exist, so the page cannot be created. The table is filled all
    // the same, which leaves the path as the cause.
    index_path = folder / "missing/book";
    unicode_table_build(unicode_table, default_unicode_codes());
    show_list_in_browser(LIST_UNICODE_TABLE);
    EXPECT_TRUE(system.spawned.empty());
}

}  // namespace
}  // namespace veldor
