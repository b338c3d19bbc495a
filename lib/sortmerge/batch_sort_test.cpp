/*
 * Checks the batch sort at two levels. The lower tests load texts straight into the memory pool,
 * order the pointer table there and read the texts back in slot order, with one-by-one insertion
 * as the reference the faster sort has to match. The others write a batch file, run the whole
 * load, sort and rewrite on it, and compare the returned prefix word, the header and the records
 * on disk. Both work on shared global state (the pool, the batch table, the sort settings), so
 * each check loads its texts afresh before it sorts.
 */
#include "sortmerge/batch_sort.h"

#include "console/recovery_jump.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "platform/key_layout.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"
#include "sortmerge/sort_settings.h"
#include "sort_batch_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

// The helpers share one pool and one pointer table, so a result must be copied out as strings
// before the next load overwrites it.
class BatchSortTest : public testing::SortBatchTest {
protected:
    // Puts `texts` into the pool, slot 1 upward, and gives batch 1 their record count.
    PointerTable load(const Texts& texts)
    {
        empty_pool_text();
        std::int32_t slot = 1;
        for (const std::string& text : texts)
            EXPECT_EQ(add_entry_text(text, slot, false), 0);
        // Record 0 is the batch's header row, so three texts give a record count of 4 and occupy
        // records and slots 1 to 3.
        batch_table[1].header.record_count = static_cast<std::int32_t>(texts.size()) + 1;
        batch_table[1].header.next_entry_number = static_cast<std::int32_t>(texts.size()) + 1;
        // This is a view of the pool's own pointers, not a copy: sorting through it reorders the
        // pool's table itself.
        return PointerTable(entry_pointers);
    }

    static Texts texts_of(PointerTable table, std::size_t count)
    {
        Texts out;
        // A slot holds an offset into the pool, and the text there is copied up to its NUL.
        for (std::size_t slot = 1; slot <= count; ++slot)
            out.emplace_back(memory_pool.data() + table[slot]);
        return out;
    }

    // The order the one-by-one binary insertion gives, from a sorted-prefix word `s`.
    Texts insertion_order(const Texts& texts, std::int32_t s)
    {
        const PointerTable table = load(texts);
        const auto r = static_cast<std::int32_t>(texts.size()) + 1;
        // Step k moves slot k + 2 into the k + 1 slots before it. Six texts give r = 7, so with s
        // = 2 the steps 2, 3 and 4 place slots 4, 5 and 6. A negative s counts as 0, since one
        // entry alone is in order.
        for (std::int32_t k = std::max(s, 0); k < r - 2; ++k)
            insert_sorted_pointer(table, k);
        return texts_of(table, texts.size());
    }

    // With `full_pool`, the pool has no free room left beside the loaded texts.
    Texts sorted_order(const Texts& texts, std::int32_t s, bool full_pool = false)
    {
        const PointerTable table = load(texts);
        const std::uint32_t end = pool_end;
        if (full_pool)
            pool_end = pool_text_end;
        sort_batch_in_memory(table, s, static_cast<std::int32_t>(texts.size()) + 1, index, 1);
        // The pool's end is put back so that the next load has room for its texts again.
        pool_end = end;
        // All slots are read, not just those the header still counts: dropping trailing markers
        // shortens the header's count, while the reference order keeps them.
        return texts_of(table, texts.size());
    }

};

TEST_F(BatchSortTest, InsertPositionGoesBehindEqualKeys)
{
    const PointerTable table = load({"apple 1", "Apple 2", "banana 3", "cherry 4"});
    struct Case {
        const char* key_of;
        std::int32_t n;
        std::int32_t position;
    };
    // With n = 3 all four slots are searched; "avocado 1" goes behind both apples and gives 2.
    // With n = 1 only slots 1 and 2 are, so "blue 1" gives 2 without regard to the banana in slot
    // 3.
    const Case cases[] = {
        {"aardvark 1", 3, 0}, {"apple 9", 3, 2}, {"APPLE 9", 3, 2}, {"avocado 1", 3, 2},
        {"banana 9", 3, 3},   {"zebra 1", 3, 4}, {"apple 9", 0, 1}, {"aardvark 1", 0, 0},
        {"blue 1", 1, 2},     {"apple", 3, 0},  // a heading without references comes first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key_of);
        EXPECT_EQ(find_insert_position(table, c.n, entry_order(c.key_of)), c.position);
    }
}

TEST_F(BatchSortTest, EqualKeysKeepTheirRecordOrder)
{
    const Texts texts = {"pear 1", "Apple 2", "O'Brien 4", "apple 5", "OBrien 6", "APPLE 7"};
    EXPECT_EQ(sorted_order(texts, 0),
              (Texts{"Apple 2", "apple 5", "APPLE 7", "O'Brien 4", "OBrien 6", "pear 1"}));
}

TEST_F(BatchSortTest, RecordsAfterTheSortedPrefixAreMergedIntoIt)
{
    // The first three are taken as sorted as they stand, even though "plum" belongs last: only
    // the records after the prefix move.
    const Texts texts = {"fig 1", "plum 2", "grape 3", "apple 4", "kiwi 5", "zucchini 6"};
    // "kiwi 5" stops ahead of "plum 2", the first prefix entry that sorts after it, although
    // "grape 3" further on would belong before it.
    const Texts expected = {"apple 4", "fig 1", "kiwi 5", "plum 2", "grape 3", "zucchini 6"};
    EXPECT_EQ(insertion_order(texts, 2), expected);
    EXPECT_EQ(sorted_order(texts, 2), expected);
    // From a true prefix the result is the full sort.
    EXPECT_EQ(sorted_order({"apple 1", "fig 2", "banana 3", "date 4"}, 1),
              (Texts{"apple 1", "banana 3", "date 4", "fig 2"}));
}

// Random batches: the fast engine must give exactly the order of the one-by-one insertion,
// whatever the key builder, the table, duplicates, markers and sorted prefixes.
TEST_F(BatchSortTest, TheFastEngineGivesTheInsertionOrder)
{
    const std::vector<std::string> words = {
        "apple", "Apple", "apple pie", "applesauce", "Chapter 9", "Chapter 10", "Louis XIV",
        "{The }Beatles", "{The} Beatles", "O'Brien", "OBrien", "New York", "Newark", "St. Paul",
        "the end", "1.25", "1.5", "a-1", "{Mc}Donald", "{,}x", "zzzz !!! DELETED !!!",
        "\x84l\x82ve", "\x99sterreich", "|pipe", "IV, introduction", "war ^see also^ peace"};
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20261214);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int round = 0; round < 240; ++round) {
        // The five settings are the binary digits of the round number, so 240 rounds run through
        // each of the 32 combinations at least seven times. Round 13, for example, turns on the
        // first, third and fourth.
        SORT_FLAG = static_cast<std::int16_t>(round % 2);
        SORT_NUMBERS = static_cast<std::int16_t>(round / 2 % 2);
        WIGGLY_MOVE = static_cast<std::int16_t>(round / 4 % 2);
        SORT_ROMAN = static_cast<std::int16_t>(round / 8 % 2);
        REPLACE_SOFT_COMMAS = static_cast<std::int16_t>(round / 16 % 2);
        set_sort_comparison();
        Texts texts(2 + pick(60));
        for (std::string& text : texts) {
            text = words[pick(words.size())];
            if (pick(2))
                text += ", " + words[pick(words.size())];
            if (pick(3))
                text += " " + std::to_string(1 + pick(400));
        }
        // Half the rounds claim a prefix that the insertion sort made; the others claim one
        // at random, sorted or not.
        auto s = static_cast<std::int32_t>(pick(texts.size())) - 1;
        if (round % 3 == 0) {
            // Inserting from 0 sorts just the first s + 1 texts, which makes the claimed prefix a
            // true one; with s = -1 there is nothing to copy.
            const Texts head = insertion_order(Texts(texts.begin(), texts.begin() + s + 1), 0);
            std::copy(head.begin(), head.end(), texts.begin());
        }
        SCOPED_TRACE(round);
        const Texts expected = insertion_order(texts, s);
        // Weights held all at once, and a few keys' worth at a time (sorted in chunks that
        // are merged in the pool's free room or, with none, beside it; or inserted one by one
        // after an unsorted prefix).
        for (const std::size_t budget : {SORT_WEIGHTS_BYTES, std::size_t{64}, std::size_t{1}}) {
            sort_weights_budget = budget;
            EXPECT_EQ(sorted_order(texts, s), expected) << "budget " << budget;
            EXPECT_EQ(sorted_order(texts, s, true), expected) << "full pool, budget " << budget;
        }
    }
}

TEST_F(BatchSortTest, TrailingMarkersAreDroppedAndTheHeaderWordsSet)
{
    RECSIZE = 64;
    write_batch({"zzzz !!! DELETED !!!", "pear 1", "apple 3",
                 "zzzz !!! Edited entry placed in different batch !!!", "zzzz !!! DELETED !!!"});
    // Two of the five records remain, so the record count is 3 and the prefix word, two less, is
    // 1.
    EXPECT_EQ(sort_and_rewrite_batch(index, 1, 0), 1);
    const BatchHeader& header = batch_table[1].header;
    EXPECT_EQ(header.record_count, 3);
    EXPECT_EQ(header.next_entry_number, 3);
    EXPECT_EQ(header.sorted_word_by_word, 1);
    EXPECT_EQ(header.sorted_letter_by_letter, 0);
    EXPECT_EQ(records_on_disk(), (Texts{"apple 3", "pear 1"}));
    EXPECT_FALSE(batch_table[1].file.is_open());
}

TEST_F(BatchSortTest, AMarkerBeforeAWeightierEntryStays)
{
    write_batch({"|pipe 2", "zzzz !!! DELETED !!!", "apple 3"});
    // "|pipe 2" sorts behind the marker, which is then not at the end of the batch and is kept as
    // a record.
    EXPECT_EQ(sort_and_rewrite_batch(index, 1, 0), 2);
    EXPECT_EQ(records_on_disk(), (Texts{"apple 3", "zzzz !!! DELETED !!!", "|pipe 2"}));
}

TEST_F(BatchSortTest, ABatchOfOnlyMarkersEndsEmpty)
{
    write_batch({"zzzz !!! DELETED !!!", "zzzz !!! DELETED !!!", "zzzz !!! DELETED !!!"});
    // The prefix word stops at 0 here, where a record count of 1 less 2 would give -1, the value
    // that means the batch was too large.
    EXPECT_EQ(sort_and_rewrite_batch(index, 1, 0), 0);
    EXPECT_EQ(batch_table[1].header.record_count, 1);
    EXPECT_EQ(batch_table[1].header.next_entry_number, 1);
    EXPECT_TRUE(records_on_disk().empty());
}

TEST_F(BatchSortTest, FullRecordsAndLongRecordsSurviveTheRewrite)
{
    for (std::uint16_t length : {std::uint16_t{30}, std::uint16_t{1500}}) {
        SCOPED_TRACE(length);
        RECSIZE = length;
        // This text fills its record to the last byte, leaving no room for a closing NUL.
        const std::string full(length, 'y');
        Texts texts = {full, "b 2", "a 1"};
        for (int i = 0; i < 20; ++i)
            texts.push_back("c " + std::to_string(i));
        write_batch(texts);
        sort_and_rewrite_batch(index, 1, 0);
        const Texts sorted = records_on_disk();
        ASSERT_EQ(sorted.size(), texts.size());
        EXPECT_EQ(sorted.front(), "a 1");
        EXPECT_EQ(sorted.back(), full);
        const std::string bytes = folder.read("BOOK1.IND");
        // The 23 texts and record 0 take 24 whole records, 720 bytes at length 30.
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(length) * (texts.size() + 1));
        EXPECT_TRUE(std::all_of(bytes.begin() + BATCH_HEADER_SIZE, bytes.begin() + length,
                                [](char c) { return c == 0; }));
    }
}

TEST_F(BatchSortTest, ABatchTooBigForThePoolIsLeftAlone)
{
    write_batch({"b 1", "a 2", "c 3"});
    allocate_memory_pool(1 << 20, 3);  // room for two entries
    EXPECT_EQ(sort_and_rewrite_batch(index, 1, 0), -1);
    EXPECT_EQ(records_on_disk(), (Texts{"b 1", "a 2", "c 3"}));
}

TEST_F(BatchSortTest, AnAbandonedSortLeavesTheBatchAsItWas)
{
    write_batch({"b 1", "a 2", "c 3"});
    const std::string before = folder.read("BOOK1.IND");
    INSTASORT = 1;
    // The keys are queued before the sort starts, so its check for an abandon finds Escape and
    // then the answer.
    dev.key(plat::con::VK_ESCAPE).type("y");
    EXPECT_THROW(sort_and_rewrite_batch(index, 1, 0), RecoveryJump);
    EXPECT_EQ(folder.read("BOOK1.IND"), before);
    EXPECT_EQ(INSTASORT, 1);
    EXPECT_FALSE(batch_table[1].file.is_open());
    EXPECT_EQ(sort_in_progress.batch_file, nullptr);  // nothing left for a later abandon
    const auto rows = dev.text();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Abandon sort (Y or N)? Y"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Sorting interrupted"), rows.end());
}

TEST_F(BatchSortTest, OtherKeysAndANoGoOnSorting)
{
    write_batch({"b 1", "a 2", "c 3"});
    dev.type("x").key(plat::con::VK_ESCAPE).type("n");
    // Neither "x" nor an Escape answered with "n" ends the sort: it finishes with 4 records, hence
    // 2.
    EXPECT_EQ(sort_and_rewrite_batch(index, 1, 0), 2);
    EXPECT_EQ(records_on_disk(), (Texts{"a 2", "b 1", "c 3"}));
}

}  // namespace
}  // namespace veldor
