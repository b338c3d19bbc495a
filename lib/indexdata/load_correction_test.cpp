/*
 * Drives correct_bad_entry with keys queued beforehand, since the call itself waits for the
 * keyboard whenever it refuses an entry. The tests check the returned length or code, the text
 * left in the entry and the globals that carry over to the next entry.
 */
#include "indexdata/load_correction.h"

#include "indexdata/index_definition.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using plat::con::VK_BACK;
using plat::con::VK_F1;
using plat::con::VK_F4;

class LoadCorrection : public testing::KeysTest {
protected:
    // The range ends at '[', the character after 'Z', so that no entry is left out for its first
    // letter unless a test calls correct_bad_entry itself.
    int correct(std::string& entry, int mode = LOAD_MODE_BACKUP)
    {
        return correct_bad_entry(entry, 'A', '[', false, mode);
    }
};

TEST_F(LoadCorrection, AGoodEntryIsAcceptedAndRemembered)
{
    std::string entry = "  cows ,  milk ,12";
    EXPECT_EQ(correct(entry), 14);
    EXPECT_EQ(entry, "cows, milk, 12");
    EXPECT_EQ(previous_entry, "cows, milk, 12");
    // The "_" is filled from the entry accepted just above, through previous_entry.
    entry = "_, cream, 3";
    EXPECT_EQ(correct(entry), 14);
    EXPECT_EQ(entry, "cows, cream, 3");
    // After an HTML scan "_" stays as it is.
    entry = "hay_bale, 3";
    EXPECT_EQ(correct(entry, LOAD_MODE_HTML), 11);
    EXPECT_EQ(entry, "hay_bale, 3");
}

TEST_F(LoadCorrection, ARefusedEntryIsEditedUntilItPasses)
{
    testing::ScreenWhileWaiting waiting(dev);
    load_line_number = 7;
    dev.idle(2000);
    // Five backspaces take away "27-22" and leave "cows, ", to which the typed text is added.
    for (int i = 0; i < 5; ++i)
        dev.key(VK_BACK);
    dev.type("milk, 3\r");
    std::string entry = "cows, 27-22";
    EXPECT_EQ(correct(entry), 13);
    EXPECT_EQ(entry, "cows, milk, 3");
    EXPECT_TRUE(waiting.shows("Can't use entry number 7"));
    EXPECT_TRUE(waiting.shows("Edit entry then press <ENTER>"));
    EXPECT_TRUE(waiting.shows("cows, 27-22"));
}

TEST_F(LoadCorrection, TheSettingsLetSomeRefusalsPass)
{
    IGNORE_BAD_PAGE_RANGE = 1;
    std::string entry = "cows, 27-22";
    EXPECT_EQ(correct(entry), 11);
    TOMEFIX = 1;
    // Three references lack a volume, so 27 characters grow by 3 times 2 to 33.
    entry = "cows 1.14, 19, 22, 2.11, 33";
    EXPECT_EQ(correct(entry), 33);
    EXPECT_EQ(entry, "cows 1.14, 1.19, 1.22, 2.11, 2.33");
    QUILB = 1;
    // Were "1995." taken as a volume, the entry would grow to 19 characters.
    entry = "cows 1995.3, 4";
    EXPECT_EQ(correct(entry), 14);
}

TEST_F(LoadCorrection, TheUserStopsOrAsksForALongerRecord)
{
    dev.key(VK_F1).type("Y");
    std::string entry = "cows, 27-22";
    EXPECT_EQ(correct(entry), LOAD_STOPPED);
    dev.key(VK_F4);
    EXPECT_EQ(correct(entry), -11);
}

TEST_F(LoadCorrection, AnEntryOutsideTheLettersIsSkippedWithoutAWord)
{
    std::string entry = "dogs, 27-22";
    EXPECT_EQ(correct_bad_entry(entry, 'A', 'C', false, LOAD_MODE_IMPORT), LOAD_OUTSIDE_LETTERS);
    entry = "cows, 3";
    EXPECT_EQ(correct_bad_entry(entry, 'A', 'C', false, LOAD_MODE_IMPORT), 7);
}

TEST_F(LoadCorrection, TheBracketQuestionComesOnceAndNoAcceptsTheEntry)
{
    // A single key is queued: the second entry must pass without a question.
    dev.type("N");
    std::string entry = "cows (milk, 12";
    EXPECT_EQ(correct(entry), 14);
    EXPECT_EQ(MISMATCHED_BRACKETS, 0);
    EXPECT_EQ(ASK_ABOUT_BRACKETS, 0);
    entry = "dogs (hay, 3";
    EXPECT_EQ(correct(entry), 12);  // no longer checked
}

}  // namespace
}  // namespace veldor
