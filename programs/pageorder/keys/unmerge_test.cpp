/*
 * Checks un-merging from an entry's text to the records and keys handed out, with the limits, the
 * sink's refusal and the byte weights of keys. The fixture's helper collects what the sink
 * receives, and several tests compare that list with the expected one. NO_ROMAN, SEE_TYPE and
 * RE_MERGE are shared settings that affect how an entry is read, so the tests that need them set
 * them before un-merging.
 */
#include "keys/unmerge.h"

#include "library_fixture.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using Records = std::vector<std::pair<std::string, PageKey>>;

constexpr std::uint64_t FLAG = ROMAN_POSITION_FLAG;

class UnmergeTest : public testing::LibraryTest {
protected:
    // By default the limits select everything and the rule flags arabic pages that have no volume,
    // so 12 is expected as 12 | FLAG.
    Records records(std::string_view entry, const SelectionLimits& limits = {},
                    RomanRule rule = {true, 1})
    {
        Records out;
        EXPECT_TRUE(unmerge_entry(entry, limits, rule, [&out](std::string_view text,
                                                              const PageKey& key) {
            out.emplace_back(std::string(text), key);
            return true;
        }));
        return out;
    }
};

TEST_F(UnmergeTest, EachReferenceBecomesARecordKeyedByItsPageARangeByItsStart)
{
    EXPECT_EQ(records("cats, 12, 15-17, {x}20"),
              (Records{{"cats, 12", {0, 12 | FLAG}},
                       {"cats, 15-17", {0, 15 | FLAG}},
                       {"cats, {x}20", {0, 20 | FLAG}}}));
}

TEST_F(UnmergeTest, VolumeAndMarkupAndBracesInFrontOfTheNumber)
{
    NO_ROMAN = 0;
    // Position 0 sets no flag, so each expected key is the plain volume and page: "3.{n}^40^-42"
    // gives volume 3 and page 40, the range's start.
    const RomanRule by_value{true, 0};
    const std::vector<std::pair<std::string, PageKey>> cases = {
        {"dogs, 2.15", {2, 15}},
        {"dogs, 15", {0, 15}},
        {"dogs, ^27^", {0, 27}},
        {"dogs, \\31\\", {0, 31}},
        {"dogs, ~44~", {0, 44}},
        {"dogs, {see}{also}9", {0, 9}},
        {"dogs, 3.{n}^40^-42", {3, 40}},
        {"dogs, xii", {0, 12}},
        {"dogs, {x}", {0, 0}},
    };
    for (const auto& [entry, key] : cases) {
        SCOPED_TRACE(entry);
        const Records got = records(entry, {}, by_value);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, entry);
        EXPECT_EQ(got[0].second, key);
    }
}

// ROMAN_POS 1 flags the arabic pages (roman first), 2 the roman ones (roman last), 0 and 3
// neither (by value); only without a volume and only while roman numerals are pages.
TEST_F(UnmergeTest, TheRomanPositionFlagsArabicOrRomanPages)
{
    NO_ROMAN = 0;
    struct Case {
        RomanRule rule;
        std::uint64_t xii;
        std::uint64_t three;
    };
    // The last case turns the rule's first member off: position 1 then flags nothing, while "xii"
    // is still read as 12.
    for (const Case& c : {Case{{true, 1}, 12, 3 | FLAG}, Case{{true, 2}, 12 | FLAG, 3},
                          Case{{true, 0}, 12, 3}, Case{{true, 3}, 12, 3},
                          Case{{false, 1}, 12, 3}}) {
        SCOPED_TRACE(c.rule.roman_position);
        EXPECT_EQ(records("kings, xii, 3", {}, c.rule),
                  (Records{{"kings, xii", {0, c.xii}}, {"kings, 3", {0, c.three}}}));
    }
    EXPECT_EQ(reference_key("2.xii", {true, 1}), (PageKey{2, 12}));
}

TEST_F(UnmergeTest, AnEntryWithoutReferencesIsOneRecordKeyedZeroUnlessALowerLimitIsSet)
{
    EXPECT_EQ(records("cats ^see^ dogs"), (Records{{"cats ^see^ dogs", {}}}));
    SelectionLimits limits;
    limits.lowest_page = 1;
    EXPECT_TRUE(records("cats ^see^ dogs", limits).empty());
    limits = {};
    limits.lowest_volume = 1;
    EXPECT_TRUE(records("cats", limits).empty());
    // Switched off, the limits let the entry through although lowest_volume is still 1.
    limits.on = false;
    EXPECT_EQ(records("cats", limits).size(), 1u);
}

TEST_F(UnmergeTest, TheLimitsKeepPagesAndVolumesWithinThemComparingPagesWithoutTheFlag)
{
    SelectionLimits limits;
    limits.lowest_page = 10;
    limits.highest_page = 20;
    limits.highest_volume = 2;
    // Both ends of a range are kept: 10 and 20 stay, while 9 and 21 fall outside the pages and
    // 3.15 lies beyond volume 2. The 10 passes with its flag set, as the flag is cleared before
    // the comparison.
    EXPECT_EQ(records("cats, 9, 10, 2.20, 3.15, 21", limits),
              (Records{{"cats, 10", {0, 10 | FLAG}}, {"cats, 2.20", {2, 20}}}));
    EXPECT_FALSE(limits.at_defaults());
    EXPECT_TRUE(SelectionLimits{}.at_defaults());
}

// Entries as the merge writes them under each placement of a see also, re-merging or not: one
// record for each page reference the merge reads, the entry with that reference alone in
// place of its page references, so that the record reads as the entry does with one page; and
// keyed again from its text as it was keyed.
TEST_F(UnmergeTest, EachPageReferenceTheMergeReadsBecomesARecordOfTheWholeEntry)
{
    struct Case {
        std::int16_t see_type;
        std::int16_t re_merge;
        std::string entry;
        Records records;
    };
    const std::vector<Case> cases = {
        {1, 0, "Whales, ^see also^ Dolphins, 2, 5",
         {{"Whales, ^see also^ Dolphins, 2", {0, 2 | FLAG}},
          {"Whales, ^see also^ Dolphins, 5", {0, 5 | FLAG}}}},
        {2, 0, "Whales, 2, xii, ^see also^ Dolphins; Seals",
         {{"Whales, 2, ^see also^ Dolphins; Seals", {0, 2 | FLAG}},
          {"Whales, xii, ^see also^ Dolphins; Seals", {0, 12}}}},
        {1, 1, "Whales 2.4-9, ^see also^ Dolphins",
         {{"Whales 2.4-9, ^see also^ Dolphins", {2, 4}}}},
        // Read as the heading "Whales, 2, 5" with its see also, and before a see as a heading.
        {0, 0, "Whales, 2, 5, ^see also^ Dolphins", {{"Whales, 2, 5, ^see also^ Dolphins", {}}}},
        {2, 0, "Jets, 7, 9 ^see^ Airliners", {{"Jets, 7, 9 ^see^ Airliners", {}}}},
    };
    NO_ROMAN = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.see_type) + (c.re_merge ? " re-merge " : " ") + c.entry);
        // Set before the helper runs, because the reading of the page part depends on them: with
        // see type 0 and no re-merging, "Whales, 2, 5, ^see also^ Dolphins" comes back whole,
        // keyed zero.
        SEE_TYPE = c.see_type;
        RE_MERGE = c.re_merge;
        const Records got = records(c.entry);
        EXPECT_EQ(got, c.records);
        for (const auto& [text, key] : got)
            EXPECT_EQ(record_key(text, {true, 1}), key) << text;
    }
}

TEST_F(UnmergeTest, ASinkThatRefusesStopsTheEntry)
{
    // The first call returns true (1 < 2) and the second false (2 < 2), so the third reference is
    // never offered and the count ends at 2.
    int taken = 0;
    EXPECT_FALSE(unmerge_entry("cats, 1, 2, 3", {}, {}, [&taken](std::string_view, const PageKey&) {
        return ++taken < 2;
    }));
    EXPECT_EQ(taken, 2);
}

TEST_F(UnmergeTest, ARecordIsKeyedAgainFromItsTextAsItWasWhenUnmerged)
{
    NO_ROMAN = 0;
    for (const char* entry : {"cats, 12, 15-17, {x}20", "kings, xii, 3", "dogs, 2.15, 4.{n}9",
                              "cats ^see^ dogs", "Louis, xiv, 5"}) {
        SCOPED_TRACE(entry);
        // Position 2 flags roman pages here, so "xiv" must get its flag back from the record's
        // text alone.
        for (const auto& [text, key] : records(entry, {}, {true, 2}))
            EXPECT_EQ(record_key(text, {true, 2}), key) << text;
    }
}

TEST_F(UnmergeTest, WeightsCompareAsTheirKeysAndGiveThemBack)
{
    // Listed in ascending order, volume before page: {0, FLAG | 1} follows {0, 300} because of its
    // flag and precedes {1, 0} because of its volume.
    const std::vector<PageKey> keys = {{0, 0}, {0, 9}, {0, 300}, {0, FLAG | 1}, {1, 0}, {2, 5}};
    std::string previous;
    for (const PageKey& key : keys) {
        std::string weights;
        set_key_weights(weights, key);
        EXPECT_EQ(key_of_weights(weights), key);
        // std::string compares bytes as unsigned values, so each key's weights must sort after
        // those of the key before it.
        EXPECT_LT(previous, weights);
        previous = weights;
    }
}

}  // namespace
}  // namespace veldor
