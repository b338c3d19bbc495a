/*
 * Drives the word editors and list screens with scripted keys: each test queues its keys on the
 * simulated console, calls the function, and then checks its result, the lists, the files or the
 * screen text. The keys must match the prompts, messages and editors in the order in which they
 * open, so a change to that order breaks the scripts. The last test also changes the terminal size
 * while a list screen is waiting for a key.
 */
#include "indexdata/word_list_screens.h"

#include "console/screen_redraw.h"
#include "indexdata/colours.h"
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
    // Stored pairs are written to a page named after the index path, so the path is pointed into
    // the temporary folder, which as a member already exists here.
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
    // The first line answers the key prompt and the second fills the box editor; each newline ends
    // one of them.
    dev.type("ibid\n").type("ibidem\n");
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 30, -1), 1);
    EXPECT_EQ(keys(keyword_table), std::vector<std::string>{"ibid"});
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"ibidem"});
    // Closed before the file is read back below.
    close_list_file();
    EXPECT_TRUE(folder.read("book.LST").ends_with("ibid - KEYWORD -  ibidem\r\n"));
    EXPECT_NE(folder.read("book_temp.htm").find("ibid\t\tibidem"), std::string::npos);
}

TEST_F(WordListScreensTest, AShortRecordLengthStillLeavesRoomForTheExpansion)
{
    // The record length is less than one screen line, so the division gives no rows and the
    // minimum of one applies. The limit of 40 lets 39 of the 45 letters in.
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
    // The first Escape answers the error message and the second leaves the prompt that follows it.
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
    // F1 comes when "new" is already in the list of keys, so the key must be removed again and not
    // just left without an expansion.
    dev.type("new\n").type("text").key(VK_F1);
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, -1), 0);
    EXPECT_EQ(keys(keyword_table), std::vector<std::string>{"op"});
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"opus"});
    // An existing pair gets its old key back.
    dev.type("x\n").type("y").key(VK_F1);
    // Here "x" has already taken the place of "op" when F1 is pressed, and the old key must return
    // to the same position.
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, 1), 0);
    EXPECT_EQ(keys(keyword_table), std::vector<std::string>{"op"});
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"opus"});
    // Editing it keeps its place.
    dev.type("\n").type("era\n");
    EXPECT_EQ(keyword_list_edit_pair(keyword_table, 10, 1), 1);
    EXPECT_EQ(expansions(keyword_table), std::vector<std::string>{"opusera"});
    // The missing pair is noticed before any prompt opens, so no keys are queued.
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
    // An empty word brings the prompt back without a message, so one Escape is enough here, where
    // the repeated word needed two.
    dev.key(VK_RETURN).key(VK_ESCAPE);
    EXPECT_EQ(ignored_words_edit(ignored_words, 10, -1), 0);
    EXPECT_EQ(ignored_words_count(ignored_words), 1);
}

TEST_F(WordListScreensTest, TheListScreenDeletesAndLeaves)
{
    keyword_list_add(keyword_table, "ibid", "ibidem");
    keyword_list_add(keyword_table, "op", "opus");
    keyword_list_add(keyword_table, "loc", "loco");
    // Down moves to "op", which is deleted from both columns. The highlight stays on number 2, now
    // "loc", and that is the number returned.
    dev.key(VK_DOWN).key(VK_DELETE, testing::CTRL).key(VK_ESCAPE);
    EXPECT_EQ(keyword_list_screen(keyword_table), 2);
    EXPECT_EQ(keys(keyword_table), (std::vector<std::string>{"ibid", "loc"}));
    EXPECT_EQ(expansions(keyword_table), (std::vector<std::string>{"ibidem", "loco"}));
}

TEST_F(WordListScreensTest, TheListScreenShowsPairsAndInstructions)
{
    keyword_list_add(changed_words, "St ", "Saint ");
    dev.key(VK_DOWN);
    // No Escape is queued: the script runs out while the screen waits for a key, and the exception
    // leaves the boxes drawn so that their text can be checked. A normal exit would have taken
    // them down.
    EXPECT_THROW(keyword_list_screen(changed_words), ScriptExhausted);
    EXPECT_TRUE(screen_shows("St "));
    EXPECT_TRUE(screen_shows("Saint"));
    EXPECT_TRUE(screen_shows("To add a changed word: Press <CTRL><SHIFT>K."));
}

TEST_F(WordListScreensTest, AnEmptyListCanBeLeftOrAddedTo)
{
    // On an empty list the number stays 0: Down has nowhere to go, Enter finds no pair to edit and
    // the delete removes nothing.
    dev.key(VK_DOWN).key(VK_RETURN).key(VK_DELETE, testing::CTRL).key(VK_ESCAPE);
    EXPECT_EQ(keyword_list_screen(keyword_table), 0);
    // The added pair becomes the current one, so Escape returns 1.
    dev.key('K', testing::CTRL | testing::SHIFT).type("ibid\n").type("ibidem\n").key(VK_ESCAPE);
    EXPECT_EQ(keyword_list_screen(keyword_table), 1);
    EXPECT_EQ(keyword_list_count(keyword_table), 1);
}

TEST_F(WordListScreensTest, AWordAddedOnTheScreenIsHighlightedLast)
{
    ignored_words_add(ignored_words, " of ");
    // The word already has a blank at each end, so no question about spaces opens and the script
    // holds no answer for one.
    dev.key('K', testing::CTRL | testing::SHIFT).type(" and \n").key(VK_ESCAPE);
    EXPECT_EQ(ignored_words_screen(ignored_words), 2);
    EXPECT_EQ(ignored_words.words.items, (std::vector<std::string>{" of ", " and "}));
}

// The list screen through a change of the terminal's size: at 80 x 25 its columns are as high
// as that screen lets them be, the instructions whole under them and the current pair in view
// and highlighted; grown back to 132 x 43 it is as it was, and a key then moves on from the
// pair it stood on.
TEST_F(WordListScreensTest, TheListScreenIsBuiltAgainAtANewSize)
{
    dev.set_largest_window({132, 43});
    follow_terminal_size({132, 43});
    for (int i = 1; i <= 40; ++i)
        keyword_list_add(keyword_table, "key" + std::to_string(i), "expansion " + std::to_string(i));
    // Starting from pair 1, 30 steps down lead to pair 31.
    for (int i = 1; i < 31; ++i)
        dev.key(VK_DOWN);
    std::vector<std::string> asked, small, back;
    std::uint16_t small_highlight = 0;
    int stage = 0;
    // Each call is one stage: the queued moves are done, the screen is recorded, and the next size
    // is set. The last stage ends the run with real keys.
    dev.set_refill([&] {
        switch (stage++) {
        case 0:
            asked = dev.text();
            terminal_becomes({80, 25});
            break;
        case 1:
            small = dev.text();
            // On 25 lines the pairs occupy rows 2 to 13, between the borders on rows 1 and 14.
            for (int row = 2; row < 14; ++row)
                if (cells(2, row, 5) == "key31")
                    small_highlight = dev.attr_at(2, row);
            terminal_becomes({132, 43});
            break;
        case 2:
            back = dev.text();
            // One more step must lead from 31 to 32, the number expected below, which shows that
            // both rebuilds kept the current pair.
            dev.key(VK_DOWN).key(VK_ESCAPE);
            break;
        default: break;
        }
    });
    EXPECT_EQ(keyword_list_screen(keyword_table), 32);
    const auto row_of = [](const std::vector<std::string>& screen, const std::string& text) {
        // The first row holding the text, or -1 if none does.
        for (std::size_t row = 0; row < screen.size(); ++row)
            if (screen[row].find(text) != std::string::npos)
                return static_cast<int>(row);
        return -1;
    };
    ASSERT_EQ(small.size(), 25u);
    // 13 rows high from row 1 (the screen less 12), the instructions two rows under them.
    EXPECT_EQ(small[14].find("\u2514"), 1u) << small[14];
    // The list ends on row 14 and the instructions' top border is on row 15, so their five lines
    // fill rows 16 to 20, with the bottom border on row 21.
    EXPECT_EQ(row_of(small, "To add a keyword"), 16);
    EXPECT_EQ(row_of(small, "When finished"), 20);
    EXPECT_EQ(small[21].find("\u2514"), 1u) << small[21];
    // The borders on both sides tie the match to the whole cell in the key column.
    const int current = row_of(small, "\u2502key31\u2502");
    ASSERT_GT(current, 1);
    EXPECT_LT(current, 14);
    EXPECT_NE(small[static_cast<std::size_t>(current)].find("expansion 31"), std::string::npos);
    EXPECT_EQ(small_highlight, colour_menu_selected);
    // The entire text is compared, so the list must also be scrolled to the same place as before
    // the change.
    EXPECT_EQ(back, asked);
}

}  // namespace
}  // namespace veldor
