/*
 * Checks the record-length rules with tables of cases, and the two prompts with scripted keys on
 * the console fixture. The keys are queued before a prompt is called, because it reads them while
 * it runs; the settings and the screen are examined afterwards.
 */
#include "opening/new_index_prompts.h"

#include "indexdata/index_definition.h"
#include "platform/key_layout.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(RecordLength, ForABackupFileIsAFifthMoreThanItsLongestLine)
{
    // 251 is the first length to rise above the default, 2503 the first to reach the maximum (2503
    // + 500), and 2600 would give 3120 without the cap.
    const std::pair<int, int> cases[] = {
        {100, 300}, {0, 300}, {249, 300}, {250, 300}, {251, 301}, {1000, 1200},
        {2502, 3002}, {2503, 3003}, {2600, 3003}, {3003, 3003},
    };
    for (const auto& [longest, length] : cases)
        EXPECT_EQ(record_length_for_longest_line(longest), length) << longest;
}

TEST(RecordLength, ThePromptAcceptsThirtyToTheLargest)
{
    // "9999" fits the four-character field but not the range. "0030" passes because leading zeros
    // add nothing to the number.
    const std::pair<std::string_view, bool> cases[] = {
        {"29", false}, {"30", true}, {"300", true}, {"3003", true}, {"3004", false},
        {"9999", false}, {"", false}, {"abc", false}, {"45x", true}, {"0030", true},
    };
    for (const auto& [answer, accepted] : cases)
        EXPECT_EQ(record_length_accepted(record_length_answer(answer)), accepted) << answer;
}

class NewIndexPrompts : public testing::ConsoleTest {};

TEST_F(NewIndexPrompts, TheRecordLengthIsAskedUntilItIsAccepted)
{
    // The default 300 is replaced each time: 29 is too short, 30 is taken.
    dev.key(plat::con::VK_BACK).key(plat::con::VK_BACK).key(plat::con::VK_BACK).type("29\r");
    dev.key(plat::con::VK_BACK).key(plat::con::VK_BACK).key(plat::con::VK_BACK).type("30\r");
    ask_record_length();
    EXPECT_EQ(RECSIZE, 30);
    EXPECT_TRUE(screen_shows("Enter the maximum length of entries (30-3003) ==>"));
}

TEST_F(NewIndexPrompts, TheDescriptionIsOfferedWithTheDate)
{
    dev.type("\r");
    ask_index_description();
    EXPECT_TRUE(screen_shows("Edit this description of the index if required, then press <ENTER>"));
    EXPECT_EQ(INDEX_DESCRIPTION.substr(0, 8), "Created ");
    // Anything beyond the 8-character lead shows that a stamp was appended; its text depends on
    // the clock, so it is not compared.
    EXPECT_GT(INDEX_DESCRIPTION.size(), 8u);
    EXPECT_TRUE(screen_shows("==> " + INDEX_DESCRIPTION));
}

}  // namespace
}  // namespace veldor
