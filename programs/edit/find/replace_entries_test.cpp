#include "find/replace_entries.h"

#include "edit_session_fixture.h"
#include "inspect/inspect_screen.h"
#include "pause_snapshots.h"

#include "console/scoped_value.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "search/search_functions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

    // Inspect on `entries` entries, from the last when `direction` is '-' (brought to the top
    // with Goto line): every `find` replaced by `replacement` in that direction, all at once.
    void replace_all(std::size_t entries, const std::string& find, const std::string& replacement,
                     char direction)
    {
        if (direction == '-')
            dev.idle(2000).ctrl('K').type(std::to_string(entries) + "\r");
        dev.idle(2000).key('A', STATE_LEFT_CTRL);
        dev.type(find + "\r" + replacement + "\r" + direction).idle(2000).type("a");
        dev.idle(2000).key(VK_F1);
        run([] { entry_count = inspect_entries(entry_count, "", 0); });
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

// The box saying the replacements were cancelled, its message broken between words.
bool cancelled(const std::vector<std::string>& shot)
{
    return shows(shot, "Replacements cancelled - entry would be ") && shows(shot, "unacceptable ");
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
        told = told || cancelled(shot);
    EXPECT_TRUE(told);
    EXPECT_TRUE(stored("Stra[eszett]e, dog, 3"));
}

// A replacement that leaves numbers beside a cross-reference to be read otherwise than typed is
// cancelled, the reason given, and the entry left as it was; the blocker makes it acceptable
// (the last case, on the entry the others left).
TEST_F(ReplaceEntriesTest, AReplacementWhoseNumbersWouldBeMisreadIsCancelled)
{
    const struct {
        const char* find;
        const char* replacement;
        const char* reason;  // empty: replaced
        const char* after;
    } cases[] = {
        {"Airbus", "Route 6", "The number ending the x-ref reads as a page", "Jets ^see^ Airbus"},
        {"Jets", "Jets, 7, 9", "Pages before an x-ref: type two entries", "Jets ^see^ Airbus"},
        {"Airbus", "Route 6~!~", "", "Jets ^see^ Route 6~!~"},
    };
    add("Jets ^see^ Airbus");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        bool told = false;
        for (const auto& shot : replace(c.find, c.replacement, "r"))
            told = told || (cancelled(shot) &&
                            *c.reason != '\0' && shows(shot, c.reason));
        EXPECT_EQ(told, *c.reason != '\0');
        EXPECT_TRUE(stored(c.after));
    }
}

// A replace run that ends in "Not found" ends the replacing: the line given back, run again,
// only searches.
TEST_F(ReplaceEntriesTest, TheReplaceEndsWithItsRun)
{
    add("cat, 1");
    add("dog, 2");
    dev.idle(2000).key('A', STATE_LEFT_CTRL).type("cat\r##s\r+").idle(2000).type("a");
    dev.idle(2000).key(VK_RETURN).idle(2000).key(VK_F1);
    run([] { entry_count = inspect_entries(entry_count, "", 0); });
    EXPECT_TRUE(stored("cats, 1"));
    EXPECT_TRUE(stored("dog, 2"));
}

// A key pressed during a run that replaces all stops it at the entry reached, whether the
// search is between matches or at one; nothing more is replaced.
struct StoppedRunCase {
    const char* name;
    std::vector<std::string> entries;
    std::uint16_t key;
    std::vector<std::string> afterwards;
};

void PrintTo(const StoppedRunCase& c, std::ostream* out) { *out << c.name; }

class StoppedRunTest : public ReplaceEntriesTest,
                       public ::testing::WithParamInterface<StoppedRunCase> {};

TEST_P(StoppedRunTest, AKeyStopsReplacingAll)
{
    const StoppedRunCase& c = GetParam();
    for (const std::string& text : c.entries)
        add(text);
    dev.idle(2000).key('A', STATE_LEFT_CTRL).type("cat\rdog\r+").idle(2000).type("a");
    dev.key(c.key).idle(2000).key(VK_F1);
    run([] { entry_count = inspect_entries(entry_count, "", 0); });
    for (const std::string& text : c.afterwards)
        EXPECT_TRUE(stored(text)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StoppedRunTest,
    ::testing::Values(
        StoppedRunCase{"f1_between_matches", {"cat, 1", "cow, 2", "cat, 3"}, VK_F1,
                       {"dog, 1", "cow, 2", "cat, 3"}},
        StoppedRunCase{"letter_at_a_match", {"cat, 1", "cat, 2", "cat, 3"}, 'X',
                       {"dog, 1", "cat, 2", "cat, 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Under automatic sort a replaced entry moves; the run still replaces every matching entry
// once, whichever way the entries move and whichever way the run goes.
struct SortedRunCase {
    const char* name;
    std::vector<std::string> entries;
    std::string find;
    std::string replacement;
    char direction;
    std::vector<std::string> batch;  // the entries' batch afterwards
};

void PrintTo(const SortedRunCase& c, std::ostream* out) { *out << c.name; }

class SortedRunTest : public ReplaceEntriesTest,
                      public ::testing::WithParamInterface<SortedRunCase> {
protected:
    SortedRunTest()
    {
        INSTASORT = 1;
        layout_memory_pool();
    }
    ~SortedRunTest() override { INSTASORT = 0; }
};

TEST_P(SortedRunTest, EachEntryIsReplacedOnce)
{
    const SortedRunCase& c = GetParam();
    for (const std::string& text : c.entries)
        add(text);
    replace_all(c.entries.size(), c.find, c.replacement, c.direction);
    EXPECT_EQ(memory_batch(store_batch(c.batch.front())), c.batch);
    expect_sorted_batches();
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SortedRunTest,
    ::testing::Values(
        SortedRunCase{"forward_each_moving_later", {"cat a, 1", "cat b, 2", "cat c, 3"}, "cat",
                      "cow", '+', {"cow a, 1", "cow b, 2", "cow c, 3"}},
        SortedRunCase{"backward_each_moving_earlier", {"cow a, 1", "cow b, 2", "cow c, 3"},
                      "cow", "cat", '-', {"cat a, 1", "cat b, 2", "cat c, 3"}},
        SortedRunCase{"forward_moved_ahead_still_matching", {"ba, 1", "ba, c, 2", "bb, 3"}, "a",
                      "za", '+', {"bb, 3", "bza, 1", "bza, c, 2"}},
        SortedRunCase{"backward_moved_ahead_still_matching", {"ma, 1", "mz, 2", "mz, x, 3"},
                      "z", "az", '-', {"ma, 1", "maz, 2", "maz, x, 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry that changes batch moves too: on disk it is appended to its new batch and its old
// record becomes a marker; under automatic sort a query leaves the pool for the final batch. The
// run still replaces each matching entry once and misses none.
struct MovedRunCase {
    const char* name;
    bool autosort;
    std::vector<std::string> entries;
    std::string find;
    std::string replacement;
    char direction;
    std::vector<std::string> held;  // every entry afterwards, in entry order
};

void PrintTo(const MovedRunCase& c, std::ostream* out) { *out << c.name; }

class MovedRunTest : public ReplaceEntriesTest,
                     public ::testing::WithParamInterface<MovedRunCase> {
protected:
    ~MovedRunTest() override { INSTASORT = 0; }

    static std::vector<std::string> entries_held()
    {
        std::vector<std::string> texts;
        for (std::int32_t entry = 1; entry < entry_count; ++entry)
            if (const std::string text(get_entry_text(entry)); !is_marker_record(text))
                texts.push_back(text);
        return texts;
    }
};

TEST_P(MovedRunTest, EachEntryIsReplacedOnce)
{
    const MovedRunCase& c = GetParam();
    INSTASORT = c.autosort ? 1 : 0;
    layout_memory_pool();
    for (const std::string& text : c.entries)
        add(text);
    replace_all(c.entries.size(), c.find, c.replacement, c.direction);
    EXPECT_EQ(entries_held(), c.held);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, MovedRunTest,
    ::testing::Values(
        MovedRunCase{"on_disk_forward_to_a_later_batch", false,
                     {"agri, 1", "bees, 2", "agio, 3"}, "ag", "zag", '+',
                     {"bees, 2", "zagri, 1", "zagio, 3"}},
        MovedRunCase{"on_disk_backward_to_an_earlier_batch", false,
                     {"bees, 1", "zag, 2", "zeb, 3"}, "z", "az", '-',
                     {"azeb, 3", "azag, 2", "bees, 1"}},
        MovedRunCase{"autosort_forward_into_the_final_batch", true,
                     {"ag a, 1", "ag b, 2", "bees, 3"}, "ag", "?ag", '+',
                     {"bees, 3", "?ag a, 1", "?ag b, 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veldor
