// tomefix's treatment of one entry, and its keyword file.

#include "fix_program.h"

#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

// RECSIZE is a global that one test lowers to 10, so it is set again before each test to keep them
// independent of their order.
class FixProgramTest : public testing::ConsoleTest {
protected:
    void SetUp() override
    {
        testing::ConsoleTest::SetUp();
        RECSIZE = 3003;
    }
};

TEST_F(FixProgramTest, KeywordPairsAreReadInTwosUpTo200)
{
    testing::TempFolder folder;
    std::string text = "#c\r\ncows\r\n\r\n#d\r\n\r\ndogs\r\n#lone\r\n";
    folder.write("AMEND.DAT", text);
    plat::fs::Stream file = plat::fs::fopen(folder / "AMEND.DAT", "rb");
    const std::vector<KeywordPair> pairs = load_keyword_pairs(file);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].keyword, "#c");
    EXPECT_EQ(pairs[0].replacement, "cows");
    EXPECT_EQ(pairs[1].keyword, "#d");  // blank lines do not count
    EXPECT_EQ(pairs[1].replacement, "dogs");
    EXPECT_EQ(pairs[2].replacement, "#lone");  // no line after it: its own text

    // Writes 205 complete pairs, five more than the limit, so reading has to stop while lines are
    // still left.
    std::string many;
    for (int i = 0; i < 205; ++i)
        many += "k" + std::to_string(i) + "\nr\n";
    folder.write("many.dat", many);
    plat::fs::Stream more = plat::fs::fopen(folder / "many.dat", "rb");
    EXPECT_EQ(load_keyword_pairs(more).size(), 200u);
    // A default-constructed stream was never opened and takes the place of an absent keyword file.
    plat::fs::Stream missing;
    EXPECT_TRUE(load_keyword_pairs(missing).empty());
}

TEST_F(FixProgramTest, KeywordsApplyInTurnWithinTheRecordLength)
{
    // The first replacement itself contains "#m", so the expected text appears only if the pairs
    // run in order.
    const std::vector<KeywordPair> pairs = {{"#c", "cows #m"}, {"#m", "milk"}};
    std::string entry = "#c, 12";
    EXPECT_EQ(replace_keywords(entry, pairs), 0);
    EXPECT_EQ(entry, "cows milk, 12");  // the second pair works on the first's result
    // The first pair already gives "cows #m, 12", 11 characters against a limit of 10, so the call
    // fails and the 6-character entry must come back untouched.
    RECSIZE = 10;
    entry = "#c, 12";
    EXPECT_EQ(replace_keywords(entry, pairs), -9);
    EXPECT_EQ(entry, "#c, 12");
}

TEST_F(FixProgramTest, AnEntryIsCorrectedOrRefused)
{
    struct Case {
        std::string entry;
        bool four_digits_are_years;
        int result;
        std::string after;
    };
    // The two "cows 1995.3, 4" rows differ only in the flag, which shows that it alone decides
    // whether 1995 is carried over to the 4. Rows with a negative code also pin down the text left
    // behind after a failure.
    const Case cases[] = {
        {"#c, 12", false, 0, "cows, 12"},
        {"cows 1.14, 19, 22, 2.11, 33", false, 0, "cows 1.14, 1.19, 1.22, 2.11, 2.33"},
        {"cows 1995.3, 4", true, 0, "cows 1995.3, 4"},
        {"cows 1995.3, 4", false, 0, "cows 1995.3, 1995.4"},
        {"  cows ,,  milk ,  12", false, 0, "cows, milk, 12"},  // tidied
        {"cows, no references", false, 0, "cows, no references"},
        {"cows {unclosed, 12", false, -1, "cows {unclosed, 12"},
        {"123, 4", false, -7, "123, 4"},        // no letter to file it under
        {"cows, 12^", false, -3, "cows, 12^"},  // unpaired markup in the references
    };
    FixSettings settings;
    settings.pairs = {{"#c", "cows"}};
    for (const Case& c : cases) {
        settings.four_digits_are_years = c.four_digits_are_years;
        std::string entry = c.entry;
        // The entry is added to the message because all rows share these two checks, and it tells
        // which one failed.
        EXPECT_EQ(correct_entry(entry, settings), c.result) << c.entry;
        EXPECT_EQ(entry, c.after) << c.entry;
    }
}

}  // namespace
}  // namespace veldor
