#include "indexdata/word_list_screens.h"

#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "keys_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

class WordListScreensTest : public testing::KeysTest {
protected:
    WordListScreensTest() { index_path = folder / "book"; }

    std::vector<std::string> keys(const KeywordList& list) const { return list.keys.items; }
    std::vector<std::string> expansions(const KeywordList& list) const
    {
        return list.expansions.items;
    }

    testing::TempFolder folder;
};

TEST_F(WordListScreensTest, ANewPairIsStoredLoggedAndShownAsAPage)
{
    FILE_FLAG = 1;
    ASSERT_EQ(open_list_file(folder / "book.LST"), 0);
    dev.type("ibid\n").type("ibidem\n");
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 30, -1), 1);
    EXPECT_EQ(keys(keyword_table), std::vector<std::string>{"ibid"});
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"ibidem"});
    close_list_file();
    EXPECT_TRUE(folder.read("book.LST").ends_with("ibid - KEYWORD -  ibidem\r\n"));
    EXPECT_NE(folder.read("book_temp.htm").find("ibid\t\tibidem"), std::string::npos);
}

TEST_F(WordListScreensTest, AShortRecordLengthStillLeavesRoomForTheExpansion)
{
    RECSIZE = 40;
    dev.type("ibid\n").type(std::string(45, 'x') + "\n");
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, -1), 1);
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{std::string(39, 'x')});
}

TEST_F(WordListScreensTest, AKeyContainingAnotherKeyIsRefused)
{
    keyword_list_add(keyword_table, "ibid", "ibidem");
    // "ibidx" holds "ibid": refused; the prompt comes again and is abandoned.
    dev.type("ibidx\n").key(VK_ESCAPE).key(VK_ESCAPE);
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, -1), 0);
    EXPECT_EQ(keyword_list_count(keyword_table), 1);
    // "ibi" lies inside "ibid": accepted.
    dev.type("ibi\n").type("ibidem again\n");
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, -1), 1);
    EXPECT_EQ(keys(keyword_table), (std::vector<std::string>{"ibid", "ibi"}));
}

TEST_F(WordListScreensTest, AbandoningTheExpansionLeavesTheListAsItWas)
{
    keyword_list_add(keyword_table, "op", "opus");
    dev.type("new\n").type("text").key(VK_F1);
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, -1), 0);
    EXPECT_EQ(keys(keyword_table), std::vector<std::string>{"op"});
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"opus"});
    // An existing pair gets its old key back.
    dev.type("x\n").type("y").key(VK_F1);
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, 1), 0);
    EXPECT_EQ(keys(keyword_table), std::vector<std::string>{"op"});
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"opus"});
    // Editing it keeps its place.
    dev.type("\n").type("era\n");
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, 1), 1);
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"opusera"});
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, 2), 0);  // no such pair
}

TEST_F(WordListScreensTest, AnIgnoredWordGetsSpacesAtBothEnds)
{
    dev.type("the\n").key(VK_RETURN);  // one question, answered Yes for both ends
    EXPECT_EQ(ignored_words_edit(ignored_words, 10, -1), 1);
    EXPECT_EQ(ignored_words.words.items, std::vector<std::string>{" the "});
    // The same word again is refused; an empty one is not taken either.
    dev.type(" the \n").key(VK_ESCAPE).key(VK_ESCAPE);
    EXPECT_EQ(ignored_words_edit(ignored_words, 10, -1), 0);
    dev.key(VK_RETURN).key(VK_ESCAPE);
    EXPECT_EQ(ignored_words_edit(ignored_words, 10, -1), 0);
    EXPECT_EQ(ignored_words_count(ignored_words), 1);
}

TEST_F(WordListScreensTest, TheListScreenDeletesAndLeaves)
{
    keyword_list_add(keyword_table, "ibid", "ibidem");
    keyword_list_add(keyword_table, "op", "opus");
    keyword_list_add(keyword_table, "loc", "loco");
    dev.key(VK_DOWN).key(VK_DELETE, testing::CTRL).key(VK_ESCAPE);
    EXPECT_EQ(keyword_list_screen(keyword_table), 2);
    EXPECT_EQ(keys(keyword_table), (std::vector<std::string>{"ibid", "loc"}));
    EXPECT_EQ(expansions(keyword_table), (std::vector<std::string>{"ibidem", "loco"}));
}

TEST_F(WordListScreensTest, TheListScreenShowsPairsAndInstructions)
{
    keyword_list_add(changed_words, "St ", "Saint ");
    dev.key(VK_DOWN);
    EXPECT_THROW(keyword_list_screen(changed_words), ScriptExhausted);
    EXPECT_TRUE(screen_shows("St "));
    EXPECT_TRUE(screen_shows("Saint"));
    EXPECT_TRUE(screen_shows("To add a changed word: Press <CTRL><SHIFT>K."));
}

TEST_F(WordListScreensTest, AnEmptyListCanBeLeftOrAddedTo)
{
    dev.key(VK_DOWN).key(VK_RETURN).key(VK_DELETE, testing::CTRL).key(VK_ESCAPE);
    EXPECT_EQ(keyword_list_screen(keyword_table), 0);
    dev.key('K', testing::CTRL | testing::SHIFT).type("ibid\n").type("ibidem\n").key(VK_ESCAPE);
    EXPECT_EQ(keyword_list_screen(keyword_table), 1);
    EXPECT_EQ(keyword_list_count(keyword_table), 1);
}

TEST_F(WordListScreensTest, AWordAddedOnTheScreenIsHighlightedLast)
{
    ignored_words_add(ignored_words, " of ");
    dev.key('K', testing::CTRL | testing::SHIFT).type(" and \n").key(VK_ESCAPE);
    EXPECT_EQ(ignored_words_screen(ignored_words), 2);
    EXPECT_EQ(ignored_words.words.items, (std::vector<std::string>{" of ", " and "}));
}

}  // namespace
}  // namespace veldor
