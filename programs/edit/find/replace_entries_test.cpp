#include "find/replace_entries.h"

#include "edit_session_fixture.h"
#include "inspect/inspect_screen.h"
#include "pause_snapshots.h"

#include "console/scoped_value.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "search/search_functions.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;
using testing::PauseSnapshots;
using testing::shows;

class ReplaceEntriesTest : public testing::EditSessionTest {
protected:
    ReplaceEntriesTest() { reset_search_functions(); }
    ~ReplaceEntriesTest() override { reset_search_functions(); }

    // Inspect with Ctrl-A, `find` replaced by `replacement` forward, then `answers`.
    std::vector<std::vector<std::string>> replace(const std::string& find,
                                                  const std::string& replacement,
                                                  const std::string& answers)
    {
        dev.idle(2000).key('A', STATE_LEFT_CTRL).type(find + "\r" + replacement + "\r+");
        dev.idle(2000).type(answers).idle(2000).key(VK_F1);
        const PauseSnapshots pauses(dev);
        run([] { entry_count = inspect_entries(entry_count, "", 0); });
        return pauses.shots();
    }

    static bool stored(const std::string& text)
    {
        for (int batch = 1; batch <= 11; ++batch)
            for (const std::string& held : disk_batch(batch))
                if (held == text)
                    return true;
        return false;
    }
};

TEST_F(ReplaceEntriesTest, TheFlagTextStandsForWhatWasFound)
{
    EXPECT_EQ(expand_replacement("##s", "Cat"), "Cats");
    EXPECT_EQ(expand_replacement("big ## and ##", "dog"), "big dog and dog");
    EXPECT_EQ(expand_replacement("plain", "dog"), "plain");
    const ScopedValue flag{FLAG_TEXT, std::string("@")};
    EXPECT_EQ(expand_replacement("@@", "ab"), "abab");
    // Past the record length there is no replacement at all.
    EXPECT_EQ(expand_replacement(std::string(static_cast<std::size_t>(RECSIZE), '@'), "ab"),
              std::nullopt);
}

// R replaces, S skips to the next match in the same entry; the entry is stored with the change.
TEST_F(ReplaceEntriesTest, ReplaceAndSkipWithinOneEntry)
{
    add("cat, cat food, 3");
    const auto shots = replace("cat", "dog", "sr");
    ASSERT_GE(shots.size(), 3u);
    EXPECT_TRUE(shows(shots[1], "R - Replace this one, A - replace All, S - Skip, F1 - Stop ==>"));
    EXPECT_TRUE(stored("cat, dog food, 3"));
}

// F1 at the question stops the run and leaves the entry as it was.
TEST_F(ReplaceEntriesTest, F1StopsTheRunWithNothingChanged)
{
    add("cat, 3");
    replace("cat", "dog", "\x11");
    EXPECT_TRUE(stored("cat, 3"));
}

// A replacement that would pass the record length gets -40 and leaves the entry unchanged.
TEST_F(ReplaceEntriesTest, AReplacementTooLongIsRefused)
{
    // Three characters short of the record length; "kittens" would add four.
    const std::string entry = "cat " + std::string(static_cast<std::size_t>(RECSIZE - 10), 'x') +
                              ", 3";
    add(entry);
    dev.idle(2000).key('A', STATE_LEFT_CTRL).type("cat\rkittens\r+").idle(2000).type("r");
    dev.idle(2000).key(VK_ESCAPE).idle(2000).key(VK_F1);
    const PauseSnapshots pauses(dev);
    run([] { entry_count = inspect_entries(entry_count, "", 0); });
    bool refused = false;
    for (const auto& shot : pauses.shots())
        refused = refused || shows(shot, "Entry would be too long if replaced");
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stored(entry));
}

// With diacritics ignored an accented letter and its code fold to one byte; a match is still
// replaced where it stands in the entry, and a match that takes in the accented letter takes
// its code with it.
TEST_F(ReplaceEntriesTest, WithDiacriticsIgnoredTheMatchIsReplacedWhereItStands)
{
    const ScopedValue ignore{IGNORE_DIACRITICS, static_cast<std::int16_t>(1)};
    add("Dvor{[v]}ak, cat, 3");
    replace("cat", "dog", "r");
    EXPECT_TRUE(stored("Dvor{[v]}ak, dog, 3"));
    replace("dvorak", "Smetana", "r");
    EXPECT_TRUE(stored("Smetana, dog, 3"));
}

// A code that folds to a letter only as a whole ("[eszett]"): a match beside it is replaced, a
// match that runs into it cannot be placed, and the entry is then left as it was, the user told.
TEST_F(ReplaceEntriesTest, WithDiacriticsIgnoredAnUntraceableMatchLeavesTheEntryAsItWas)
{
    const ScopedValue ignore{IGNORE_DIACRITICS, static_cast<std::int16_t>(1)};
    add("Stra[eszett]e, cat, 3");
    replace("cat", "dog", "r");
    EXPECT_TRUE(stored("Stra[eszett]e, dog, 3"));
    const auto shots = replace("strase", "Weg", "r");
    bool told = false;
    for (const auto& shot : shots)
        told = told || shows(shot, "Replacements cancelled - entry would be unaccepta");
    EXPECT_TRUE(told);
    EXPECT_TRUE(stored("Stra[eszett]e, dog, 3"));
}

}  // namespace
}  // namespace veldor
