#include "entries/auto_merge.h"

#include "edit_session_fixture.h"

#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/word_lists.h"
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
        INSTASORT = 1;
        layout_memory_pool();
    }

    // Every entry of batches 1 to 10, in slot order.
    static Texts pool_entries()
    {
        Texts texts;
        for (std::int32_t slot = 1; slot <= batch_slot_base[11]; ++slot)
            texts.emplace_back(pool_entry_text(slot));
        return texts;
    }

    // The entries added to the pool alone, as an add screen leaves them: no record length
    // holds them back.
    void hold_in_memory(const Texts& entries)
    {
        INSTASORT = 1;
        layout_memory_pool();
        for (const std::string& text : entries)
            ASSERT_EQ(add_entry_to_memory(text, entry_count), 0) << text;
    }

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
    const std::int32_t before = entry_count;
    const int result = auto_merge_pair(1, entry_count);
    EXPECT_EQ(sorted(pool_entries()), sorted(c.merged));
    const bool joined = c.merged.size() < c.entries.size();
    EXPECT_EQ(result, joined ? 0 : 1);
    EXPECT_EQ(entry_count, before - (joined ? 1 : 0));
    expect_sorted_batches();
}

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
    for (int page = 1010; page <= 1200; page += 20) {
        first += ", " + std::to_string(page);
        second += ", " + std::to_string(page + 10);
    }
    ASSERT_LT(first.size(), RECSIZE);
    hold({first, second});
    const std::int32_t before = entry_count;
    EXPECT_EQ(auto_merge_pair(1, entry_count), 1);
    EXPECT_EQ(sorted(pool_entries()),
              sorted({"A 1, 3, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090",
                      "A 1100, 1110, 1120, 1130, 1140, 1150, 1160, 1170, 1180, 1190",
                      "A 1200"}));
    EXPECT_EQ(entry_count, before + 1);
    for (const std::string& text : pool_entries())
        EXPECT_LT(text.size(), RECSIZE);
    expect_sorted_batches();
}

// As the merge writes them: a see after page references in an entry of its own (what stands
// before a see is read as its heading), a heading that ends in a number before a see kept whole,
// and the merged heading in the form of the first entry unless that form, with roman numbers
// recognised, would not read back whole before the page references.
struct WrittenCase {
    const char* what;
    std::int16_t see_type;
    bool roman;
    Texts entries;  // in the order held
    Texts merged;  // in any order
};

void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.what; }

class WrittenAsMergedTest : public AutoMergeTest,
                            public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(WrittenAsMergedTest, EntriesAreMergedAsTheMergeWritesThem)
{
    const WrittenCase& c = GetParam();
    SEE_TYPE = c.see_type;
    NO_ROMAN = c.roman ? 0 : 1;
    // A see text that sorts before page references (as "&"), so that a see is held first.
    keyword_list_create(changed_words, KEYWORD_LIST_CHANGED_WORDS);
    keyword_list_add(changed_words, " ^see^ ", "&");
    hold_in_memory(c.entries);
    ASSERT_EQ(pool_entry_text(1), c.entries.front()) << "held first";
    auto_merge_pair(1, entry_count);
    EXPECT_EQ(sorted(pool_entries()), sorted(c.merged));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenAsMergedTest,
    ::testing::Values(
        WrittenCase{"a see after page references", 2, false, {"Jets ^see^ Airliners", "Jets, 7, 9"},
                    {"Jets, 7, 9", "Jets ^see^ Airliners"}},
        WrittenCase{"a heading that ends in a number", 2, false,
                    {"Route 66 ^see^ Zulu", "Route, 5"}, {"Route 66 ^see^ Zulu", "Route, 5"}},
        WrittenCase{"the first entry's form", 2, false, {"cake mix ^see^ Baking", "Cake Mix, 12"},
                    {"cake mix, 12", "cake mix ^see^ Baking"}},
        WrittenCase{"a form that would read otherwise", 2, true,
                    {"cake mix ^see^ Baking", "Cake Mix, 12"},
                    {"Cake Mix, 12", "Cake Mix ^see^ Baking"}}));

// The temporary number in the entry after (merging at 1), then in the entry before (at 3).
class TemporaryPagesTest : public AutoMergeTest, public ::testing::WithParamInterface<int> {};

TEST_P(TemporaryPagesTest, AreNotMerged)
{
    const Texts entries = {"Apple, 3", "Apple, |5", "Berry, |3", "Berry, 5"};
    hold(entries);
    // The box waits for a key that the script does not give.
    EXPECT_EQ(run([&] { auto_merge_pair(GetParam(), entry_count); }), std::nullopt);
    EXPECT_TRUE(screen_shows("Can't merge temporary page numbers"));
    EXPECT_EQ(pool_entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(BothSides, TemporaryPagesTest, ::testing::Values(1, 3));

// The number is kept as part of the target; the blocker stays only where the merged entry would
// read the number otherwise (at its end), not where another target follows it.
TEST_F(AutoMergeTest, NumberBesideCrossReferenceIsKeptBehindABlocker)
{
    hold({"Pear ^see^ Apple, 5", "Pear ^see^ Fig"});
    dev.type("x");  // only Esc answers
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(auto_merge_pair(1, entry_count), 0);
    EXPECT_EQ(bottom_row(),
              " Page no. cannot be entered on same line as x-ref. Press <ESCAPE> to add ~!~");
    EXPECT_EQ(pool_entries(), (Texts{"Pear ^see^ Apple, 5; Fig"}));
}

// Page references before a see also, as a re-merge reads them, cannot stay on its line under the
// Separate placement: the blocker Esc adds goes after the number, where it keeps "Route 66" the
// heading, and the entry keeps it, whether it stands first or second of the pair and whether
// or not the pair merges; merged again, nothing is asked and nothing changes.
struct BlockedPair {
    Texts entries;
    Texts merged;
};

void PrintTo(const BlockedPair& c, std::ostream* out) { *out << c.entries[0] << " + " << c.entries[1]; }

class BlockedPairTest : public AutoMergeTest, public ::testing::WithParamInterface<BlockedPair> {};

TEST_P(BlockedPairTest, KeepsTheBlockerAfterTheNumberBeforeASeeAlso)
{
    RE_MERGE = 1;
    hold(GetParam().entries);
    dev.key(plat::con::VK_ESCAPE);
    auto_merge_pair(1, entry_count);
    EXPECT_EQ(bottom_row(),
              " Page no. cannot be entered on same line as x-ref. Press <ESCAPE> to add ~!~");
    EXPECT_EQ(pool_entries(), GetParam().merged);
    auto_merge_pair(1, entry_count);
    EXPECT_EQ(pool_entries(), GetParam().merged);
}

INSTANTIATE_TEST_SUITE_P(
    ReMerged, BlockedPairTest,
    ::testing::Values(BlockedPair{{"Route 66 ^see also^ Zulu", "Zebra, 5"},
                                  {"Route 66~!~ ^see also^ Zulu", "Zebra, 5"}},
                      BlockedPair{{"Apple, 3", "Route 66 ^see also^ Zulu"},
                                  {"Apple, 3", "Route 66~!~, ^see also^ Zulu"}}));

TEST_F(AutoMergeTest, BlockerThatWouldPassTheRecordLeavesTheEntryAlone)
{
    const std::string long_entry = "Pear ^see^ Apple" + std::string(43, 'e') + ", 5";
    ASSERT_GT(long_entry.size() + 3, RECSIZE);
    hold({long_entry, "Pear ^see^ Fig"});
    EXPECT_EQ(auto_merge_pair(1, entry_count), 1);
    EXPECT_FALSE(screen_shows("Press <ESCAPE>"));
    EXPECT_EQ(pool_entries(), (Texts{long_entry, "Pear ^see^ Fig"}));
}

struct RefusedCase {
    const char* name;
    std::uint16_t recsize;
    Texts entries;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedMergeTest : public AutoMergeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedMergeTest, LeavesTheEntries)
{
    const RefusedCase& c = GetParam();
    RECSIZE = c.recsize;
    hold_in_memory(c.entries);
    // The box waits for a key that the script does not give.
    EXPECT_EQ(run([&] { auto_merge_pair(1, entry_count); }), std::nullopt);
    EXPECT_TRUE(screen_shows(c.message));
    EXPECT_EQ(sorted(pool_entries()), sorted(c.entries));
}

// Sixty pages each: more references than the merge's list holds.
Texts many_references()
{
    std::string odd = "A 1";
    std::string even = "A 2";
    for (int page = 3; page < 120; page += 2) {
        odd += ", " + std::to_string(page);
        even += ", " + std::to_string(page + 1);
    }
    return {odd, even};
}

const std::string long_heading(62, 'H');

INSTANTIATE_TEST_SUITE_P(
    Boxes, RefusedMergeTest,
    ::testing::Values(RefusedCase{"too many references", 3000, many_references(),
                                  "Not enough memory for automatic merge"},
                      RefusedCase{"heading too long for a reference", 64,
                                  {long_heading + ", 3", long_heading + ", 5"},
                                  "Can't merge - entry would be too long"}));

TEST_F(AutoMergeTest, StoreWithPageRefsWritesWhatFitsAfterTheHeading)
{
    struct Case {
        std::string heading;
        bool comma;
        std::string pages;
        std::string cross_reference;
        int last_placed;
        int result;
        std::string stored;  // empty: nothing stored
    };
    const std::vector<Case> cases = {
        {"Apple", true, "3, 5", "", 0, 2, "Apple, 3, 5"},
        {"Apple", false, "3, 5", "", 0, 2, "Apple 3, 5"},
        {"Apple", true, "3, 5", "", 1, 2, "Apple, 5"},
        {"Apple", true, "", " ^see^ Pear", 0, 1, "Apple ^see^ Pear"},
        {"Apple", true, "", "", 0, 0, "Apple"},
        // The record holds the text and its terminator: with or without the comma, a reference
        // after this heading would fill it.
        {long_heading, true, "3", "", 0, -50, ""},
        {long_heading, false, "3", "", 0, -50, ""},
    };
    std::vector<char> area(4000);
    std::vector<PageRef> list(static_cast<std::size_t>(page_ref_capacity) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading + " " + c.pages + c.cross_reference);
        page_ref_pool_set(area);
        const int n = parse_page_refs(c.pages, c.cross_reference, list, 1, PARSE_CHECK_RANGES);
        ASSERT_GE(n, 0);
        std::string stored;
        const MergeStore store = [&](std::int32_t entry, std::int32_t&, std::string& text) {
            EXPECT_EQ(entry, 7);
            stored = text;
            return 0;
        };
        std::string heading = c.heading;
        int fit = 1;
        EXPECT_EQ(store_with_page_refs(7, c.last_placed, n, heading, c.comma, entry_count, fit,
                                       store, list),
                  c.result);
        EXPECT_EQ(stored, c.stored);
    }
    page_ref_pool_set({});
}

}  // namespace
}  // namespace veldor
