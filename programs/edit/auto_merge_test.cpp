/*
 * Checks automatic merging on a small in-memory index. The tests put entries in the pool through
 * hold, call a merge function on a position, then compare the pool's texts and, in the cases that
 * merge or spill, the returned position and entry_count. Cases that prompt the user run on
 * scripted keys, with the screen text checked as well.
 */
#include "auto_merge.h"

#include "edit_session_fixture.h"

#include "indexdata/memory_pool.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

class AutoMergeTest : public testing::EditSessionTest {
protected:
    // The entries, held sorted in the pool as automatic sort holds them.
    void hold(const Texts& entries)
    {
        for (const std::string& text : entries)
            add(text);
        // Set only once the entries are added; the layout that follows then runs with automatic
        // sort on.
        INSTASORT = 1;
        layout_memory_pool();
    }

    // Every entry of batches 1 to 10, in slot order.
    static Texts pool_entries()
    {
        Texts texts;
        // Slots count from 1, and batch_slot_base[11] is itself read as the last slot of batch 10,
        // hence the inclusive bound.
        for (std::int32_t slot = 1; slot <= batch_slot_base[11]; ++slot)
            texts.emplace_back(pool_entry_text(slot));
        return texts;
    }

    // Lets a test compare which entries exist without fixing their slot order.
    static Texts sorted(Texts texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

struct PairCase {
    Texts entries;
    int respect_case;
    Texts merged;  // in any order
};

// GoogleTest finds this by argument type and uses it to print the parameter. It reads entries[0]
// and entries[1], so a case needs at least two entries.
void PrintTo(const PairCase& c, std::ostream* out)
{
    *out << c.entries[0] << " + " << c.entries[1] << (c.respect_case ? " respecting case" : "");
}

class MergedPairTest : public AutoMergeTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(MergedPairTest, MergesByHeading)
{
    const PairCase& c = GetParam();
    hold(c.entries);
    RESPECT_CASE = static_cast<std::int16_t>(c.respect_case);
    // Saved first because the merge changes entry_count through its reference parameter.
    const std::int32_t before = entry_count;
    const int result = auto_merge_pair(1, entry_count);
    EXPECT_EQ(sorted(pool_entries()), sorted(c.merged));
    // Fewer expected texts than entries means the pair became one: the result is then 0, below the
    // 1 passed in, and the count drops by one.
    const bool joined = c.merged.size() < c.entries.size();
    EXPECT_EQ(result, joined ? 0 : 1);
    EXPECT_EQ(entry_count, before - (joined ? 1 : 0));
    expect_sorted_batches();
}

// Case matters only when respect_case is 1, and pages come out ascending even if the higher one
// was added first. Two see references join with a semicolon, as do two see also references, but
// one of each stays apart.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MergedPairTest,
    ::testing::Values(
        PairCase{{"Apple, 3", "apple, 5"}, 0, {"Apple, 3, 5"}},
        PairCase{{"Apple, 3", "apple, 5"}, 1, {"Apple, 3", "apple, 5"}},
        PairCase{{"Apple, 5", "Apple, 3"}, 0, {"Apple, 3, 5"}},
        PairCase{{"Apple, 3", "Apricot, 5"}, 0, {"Apple, 3", "Apricot, 5"}},
        PairCase{{"Pear ^see^ Apple", "Pear, ^see also^ Fig"}, 0,
                 {"Pear ^see^ Apple", "Pear, ^see also^ Fig"}},
        PairCase{{"Pear ^see^ Apple", "Pear ^see^ Fig"}, 0, {"Pear ^see^ Apple; Fig"}},
        PairCase{{"Pear, ^see also^ Apple", "Pear, ^see also^ Fig"}, 0,
                 {"Pear, ^see also^ Apple; Fig"}}));

TEST_F(AutoMergeTest, StoredEntryMergesWithBothNeighbours)
{
    // The three Apple spellings differ only in case, so the expected result needs RESPECT_CASE
    // off, which this test does not set itself.
    hold({"Apple, 3", "apple, 5", "APPLE, 7", "Banana, 1"});
    const std::int32_t before = entry_count;
    EXPECT_EQ(auto_merge_stored_entry(1, entry_count), 0);
    EXPECT_EQ(pool_entries(), (Texts{"Apple, 3, 5, 7", "Banana, 1"}));
    EXPECT_EQ(entry_count, before - 2);
    expect_sorted_batches();
}

TEST_F(AutoMergeTest, ReferencesBeyondTheRecordSpillIntoANewEntry)
{
    // Each entry holds ten four-digit pages; merged, the first entry takes nine of them after
    // "1, 3", the second ten, and the last goes into an entry of its own.
    std::string first = "A 1";
    std::string second = "A 3";
    // Pages 1010, 1030 to 1190 go to the first entry and 1020, 1040 to 1200 to the second, so the
    // merge has to interleave them.
    for (int page = 1010; page <= 1200; page += 20) {
        first += ", " + std::to_string(page);
        second += ", " + std::to_string(page + 10);
    }
    ASSERT_LT(first.size(), RECSIZE);
    hold({first, second});
    const std::int32_t before = entry_count;
    EXPECT_EQ(auto_merge_pair(1, entry_count), 1);
    // The first text is 6 + 9 * 6 = 60 characters; one more page would make 66, past the record.
    EXPECT_EQ(sorted(pool_entries()),
              sorted({"A 1, 3, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090",
                      "A 1100, 1110, 1120, 1130, 1140, 1150, 1160, 1170, 1180, 1190",
                      "A 1200"}));
    EXPECT_EQ(entry_count, before + 1);
    for (const std::string& text : pool_entries())
        EXPECT_LE(text.size(), RECSIZE);
    expect_sorted_batches();
}

// The temporary number in the entry after (merging at 1), then in the entry before (at 3).
class TemporaryPagesTest : public AutoMergeTest, public ::testing::WithParamInterface<int> {};

TEST_P(TemporaryPagesTest, AreNotMerged)
{
    // One list serves both parameters: position 1 pairs the Apple entries, position 3 the Berry
    // entries.
    const Texts entries = {"Apple, 3", "Apple, |5", "Berry, |3", "Berry, 5"};
    hold(entries);
    // The box waits for a key that the script does not give.
    EXPECT_EQ(run([&] { auto_merge_pair(GetParam(), entry_count); }), std::nullopt);
    EXPECT_TRUE(screen_shows("Can't merge temporary page numbers"));
    // Compared unsorted, so the list above must already be in slot order.
    EXPECT_EQ(pool_entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(BothSides, TemporaryPagesTest, ::testing::Values(1, 3));

TEST_F(AutoMergeTest, NumberBesideCrossReferenceIsKeptBehindABlocker)
{
    hold({"Pear ^see^ Apple, 5", "Pear ^see^ Fig"});
    // Keys are queued before the call, since the prompt reads them while the merge is still
    // running.
    dev.type("x");  // only Esc answers
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(auto_merge_pair(1, entry_count), 0);
    EXPECT_EQ(bottom_row(),
              " Page no. cannot be entered on same line as x-ref. Press <ESCAPE> to add ~!~");
    EXPECT_EQ(pool_entries(), (Texts{"Pear ^see^ Apple, 5~!~; Fig"}));
}

TEST_F(AutoMergeTest, BlockerThatWouldPassTheRecordLeavesTheEntryAlone)
{
    // 16 + 43 + 3 = 62 characters, so the three of ~!~ would bring it to 65.
    const std::string long_entry = "Pear ^see^ Apple" + std::string(43, 'e') + ", 5";
    ASSERT_GT(long_entry.size() + 3, RECSIZE);
    hold({long_entry, "Pear ^see^ Fig"});
    // No key is queued and run is not used, so a prompt waiting here would end the test with an
    // exception.
    EXPECT_EQ(auto_merge_pair(1, entry_count), 1);
    EXPECT_FALSE(screen_shows("Press <ESCAPE>"));
    EXPECT_EQ(pool_entries(), (Texts{long_entry, "Pear ^see^ Fig"}));
}

}  // namespace
}  // namespace veldor
