#include "sortmerge/sort_driver.h"

#include "console/program_exit.h"
#include "console/recovery_jump.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "platform/key_layout.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/run_files.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_settings.h"
#include "console_fixture.h"
#include "folder_listing.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using Texts = std::vector<std::string>;

class SortDriverTest : public testing::ConsoleTest {
protected:
    SortDriverTest() : ConsoleTest({100, 40})
    {
        index = folder / "BOOK";
        RECSIZE = 64;
        allocate_memory_pool(1 << 16, 2000);
    }

    // Writes batch `batch` as a file of `texts` in record order, its header row in the table
    // (the batches are closed, as the index program leaves them before a sort).
    void write_batch(int batch, const Texts& texts, std::int32_t sorted = 0)
    {
        BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
        header = {};
        header.record_count = static_cast<std::int32_t>(texts.size()) + 1;
        header.sorted_word_by_word = sorted;
        std::string bytes(RECSIZE, '\0');
        const auto head = encode_batch_header(header);
        std::copy(head.begin(), head.end(), bytes.begin());
        for (const std::string& text : texts) {
            std::string record = text;
            record.resize(RECSIZE, '\0');
            bytes += record;
        }
        folder.write("BOOK" + std::to_string(batch) + ".IND", bytes);
    }

    Texts records(int batch) const
    {
        const std::string bytes = folder.read("BOOK" + std::to_string(batch) + ".IND");
        Texts out;
        for (std::size_t at = RECSIZE; at + RECSIZE <= bytes.size(); at += RECSIZE)
            out.emplace_back(bytes.c_str() + at);
        return out;
    }

    static Texts sorted(Texts texts)
    {
        set_sort_comparison();
        std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
            return compare_entry_order(a, b) < 0;
        });
        return texts;
    }

    // Batches 1 (A), 4 (DEF), 7 (MNO) and 12 unsorted.
    void write_index()
    {
        write_batch(1, unsorted_a);
        write_batch(4, unsorted_def);
        write_batch(7, unsorted_mno);
        write_batch(12, unsorted_xref);
    }

    testing::TempFolder folder;
    std::string index;
    const Texts unsorted_a = {"axe, 3", "Aardvark, 1", "apple, 2", "Abbey, 9"};
    const Texts unsorted_def = {"fig, 4", "Dog, 2", "egg, 7", "deer, 1"};
    const Texts unsorted_mno = {"oak, 5", "Mouse, 2", "nut, 1"};
    const Texts unsorted_xref = {"zebra\x01Horse", "ant\x02Insect", "moth\x01Insect"};
};

TEST_F(SortDriverTest, ChainedSortSortsTheWholeRangeAndLeavesTheMergeOn)
{
    write_index();
    const std::uint32_t end = pool_end;
    EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
    EXPECT_EQ(records(1), sorted(unsorted_a));
    EXPECT_EQ(records(4), sorted(unsorted_def));
    EXPECT_EQ(records(7), sorted(unsorted_mno));
    EXPECT_EQ(records(12), unsorted_xref);
    EXPECT_EQ(batch_table[1].header.sorted_word_by_word, 3);
    EXPECT_EQ(CHAIN_FLAG, 1);
    EXPECT_EQ(pool_end, end);
    EXPECT_EQ(DRIVE, '/');
    EXPECT_TRUE(screen_shows("Sorting " + index + "  Word by word from batch 1 to 10"));
    EXPECT_TRUE(screen_shows("Going to MERGE when done"));
    EXPECT_TRUE(screen_shows("Batch 1: 4 entries"));
    EXPECT_TRUE(screen_shows("Batch 2 already sorted"));
    EXPECT_TRUE(screen_shows("Sorting complete"));
    EXPECT_TRUE(screen_shows("Press F1 or ^Q to interrupt"));
    EXPECT_EQ(testing::names_besides_batches(folder), Texts{});
}

TEST_F(SortDriverTest, LetterRangeChoosesTheBatches)
{
    struct Case {
        char first;
        char last;
        std::vector<int> sorted_batches;
    };
    const Case cases[] = {
        {'D', 'F', {4}},
        {'M', 'M', {7}},
        {'A', 'E', {1, 4}},
        {'E', 'D', {4}},
        {'M', 'A', {}},
    };
    for (const Case& c : cases) {
        write_index();
        FIRST = c.first;
        LAST = c.last;
        sort_index(index, SORT_CHAINED);
        const std::map<int, Texts> unsorted = {{1, unsorted_a}, {4, unsorted_def}, {7, unsorted_mno}};
        for (const auto& [batch, texts] : unsorted) {
            const bool sorts = std::count(c.sorted_batches.begin(), c.sorted_batches.end(), batch);
            EXPECT_EQ(records(batch), sorts ? sorted(texts) : texts)
                << c.first << c.last << " batch " << batch;
        }
    }
}

// A letter that no batch holds (the merge definition allows more than the sort's) sorts nothing
// and says why.
TEST_F(SortDriverTest, LetterOutsideEveryBatchGivesAnEmptyRange)
{
    for (const int first : {int{'@'}, 'A' + 256}) {
        write_index();
        FIRST = static_cast<std::int16_t>(first);
        EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
        EXPECT_EQ(records(1), unsorted_a);
        EXPECT_TRUE(screen_shows("No batch holds the letters ")) << first;
        EXPECT_TRUE(screen_shows("Sorting complete"));
    }
    EXPECT_TRUE(screen_shows("No batch holds the letters A to Z"));
}

TEST_F(SortDriverTest, SortedOrTinyBatchesAreLeftAlone)
{
    struct Case {
        Texts texts;
        std::int32_t sorted;
        std::int16_t re_sort;
        bool changed;
    };
    const Texts two = {"bee, 2", "ant, 1"};
    const Case cases[] = {
        {{}, 0, 1, false},
        {{"ant, 1"}, 0, 1, false},
        {two, 0, 0, true},
        {two, 0, 1, true},
        {two, 1, 0, false},  // the prefix says both are sorted
        {two, 1, 1, true},
    };
    for (const Case& c : cases) {
        write_batch(1, c.texts, c.sorted);
        RE_SORT = c.re_sort;
        FIRST = LAST = 'A';
        sort_index(index, SORT_CHAINED);
        EXPECT_EQ(records(1), c.changed ? sorted(c.texts) : c.texts) << c.texts.size();
        EXPECT_EQ(screen_shows("Batch 1 already sorted"), !c.changed) << c.texts.size();
    }
}

TEST_F(SortDriverTest, CrossReferenceModeSortsBatchTwelveAlone)
{
    write_index();
    CHAIN_FLAG = 0;
    EXPECT_EQ(sort_index(index, SORT_CROSS_REFERENCES), SORT_RESULT_DONE_MERGE_NEXT);
    EXPECT_EQ(records(12), sorted(unsorted_xref));
    EXPECT_EQ(records(1), unsorted_a);
    EXPECT_EQ(CHAIN_FLAG, 1);
    EXPECT_TRUE(screen_shows("Sorting cross-reference list"));
    EXPECT_FALSE(screen_shows("Going to MERGE"));
}

// The check walks each letter batch forward once, so the records come in the order of their
// targets alone: the referring heading behind the code byte plays no part, a target before a
// longer one it begins, equal targets as they were written.
TEST_F(SortDriverTest, CrossReferencesSortByTheirTargetsAlone)
{
    write_batch(12, {"Dogma\x02" "Cat", "Dog\x01" "Zebra", "Dogs\x01" "Ant", "Dog\x02" "Ant"});
    set_sort_comparison();
    const SortKeyFn entry_keys = sort_key_fn;
    sort_index(index, SORT_CROSS_REFERENCES);
    EXPECT_EQ(records(12), (Texts{"Dog\x01" "Zebra", "Dog\x02" "Ant", "Dogma\x02" "Cat",
                                  "Dogs\x01" "Ant"}));
    EXPECT_EQ(sort_key_fn, entry_keys) << "entries are keyed whole again";
}

// An entry batch loses the deleted-entry markers that sort to its end; a reference whose
// target happens to begin like one is still a reference to check.
TEST_F(SortDriverTest, AReferenceWhoseTargetBeginsLikeAMarkerIsKept)
{
    write_batch(12, {"zzzz !!! x\x01" "Dog", "Cat\x02" "Ant"});
    sort_index(index, SORT_CROSS_REFERENCES);
    EXPECT_EQ(records(12), (Texts{"Cat\x02" "Ant", "zzzz !!! x\x01" "Dog"}));

    // On disk, each block sorted in memory ends with such references.
    Texts texts;
    for (int i = 30; i > 0; --i) {
        texts.push_back("zzzz !!! " + std::to_string(i) + "\x01" "Dog");
        texts.push_back("Cat " + std::to_string(i) + "\x02" "Ant");
    }
    allocate_memory_pool(20 * (WINDOW_DATA + 2) + 1200, 12);
    write_batch(12, texts);
    sort_index(index, SORT_CROSS_REFERENCES);
    EXPECT_TRUE(screen_shows("Disk sort operating"));
    Texts kept = records(12);
    EXPECT_EQ(kept.size(), texts.size());
    std::sort(kept.begin(), kept.end());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(kept, texts);
}

TEST_F(SortDriverTest, BatchTooLargeForThePoolIsSortedOnDisk)
{
    Texts texts;
    for (int i = 60; i > 0; --i)
        texts.push_back("a entry " + std::to_string(i));
    allocate_memory_pool(20 * (WINDOW_DATA + 2) + 1200, 12);
    write_batch(1, texts);
    FIRST = LAST = 'A';
    EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
    EXPECT_EQ(records(1), sorted(texts));
    EXPECT_TRUE(screen_shows("Disk sort operating"));
    EXPECT_EQ(testing::names_besides_batches(folder), Texts{});
}

// A batch whose file ends before the records its header counts is left byte for byte as it
// was, whether the sort reads it in memory, ahead on its workers or on disk: its line names it
// and the cause, the batches after it are sorted, and the sort ends with the cause and a key
// rather than as complete, and with no merge to follow. Read as it stood, the records it lacks
// would be sorted in as empty entries and the header would count them as sorted.
TEST_F(SortDriverTest, ABatchCutShortIsLeftAsItWasAndTheOthersAreSorted)
{
    Texts large;
    for (int i = 60; i > 0; --i)
        large.push_back("deer " + std::to_string(i));
    const struct {
        const char* what;
        int workers;
        std::size_t pool_bytes;
        std::int32_t pool_slots;
        Texts batch_4;
    } cases[] = {
        {"in memory", 1, 1 << 16, 2000, unsorted_def},
        {"ahead", 4, 1 << 16, 2000, unsorted_def},
        {"on disk", 1, 20 * (WINDOW_DATA + 2) + 1200, 12, large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sort_worker_threads = c.workers;
        allocate_memory_pool(c.pool_bytes, c.pool_slots);
        write_index();
        write_batch(4, c.batch_4);
        const std::string name = "BOOK4.IND";
        std::string cut = folder.read(name);
        cut.resize(cut.size() - RECSIZE - 10);
        folder.write(name, cut);
        const BatchHeader header = batch_table[4].header;

        EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_READ_FAILED);
        EXPECT_EQ(folder.read(name), cut);
        EXPECT_EQ(batch_table[4].header.record_count, header.record_count);
        EXPECT_EQ(batch_table[4].header.sorted_word_by_word, header.sorted_word_by_word);
        EXPECT_EQ(records(7), sorted(unsorted_mno));
        EXPECT_TRUE(screen_shows("Error reading file therefore batch 4 left unsorted"));
        EXPECT_TRUE(screen_shows("Error reading file -- Press any key ==>"));
        EXPECT_FALSE(screen_shows("Sorting complete"));
        EXPECT_EQ(testing::names_besides_batches(folder), Texts{});
    }
}

TEST_F(SortDriverTest, PoolWithoutRoomSortsNothing)
{
    allocate_memory_pool(4, 2000);
    write_index();
    const std::uint32_t end = pool_end;
    CHAIN_FLAG = 0;
    EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_NO_ROOM);
    EXPECT_EQ(records(1), unsorted_a);
    EXPECT_EQ(pool_end, end);
    EXPECT_EQ(CHAIN_FLAG, 1);
}

// The user abandons at the first batch: the recovery point gets 1, nothing is changed, the
// pool end is given back, and the index's own files (an old sort definition among them) stay.
TEST_F(SortDriverTest, AbandonedSortLeavesEverythingAsItWas)
{
    write_index();
    folder.write("BOOK.SRT", "old definition");
    const std::uint32_t end = pool_end;
    CHAIN_FLAG = 0;
    dev.key(plat::con::VK_ESCAPE).type("y");
    try {
        sort_index(index, SORT_CHAINED);
        ADD_FAILURE() << "the sort was not abandoned";
    } catch (const RecoveryJump& jump) {
        EXPECT_EQ(jump.value, 1);
    }
    EXPECT_EQ(records(1), unsorted_a);
    EXPECT_EQ(pool_end, end);
    EXPECT_EQ(CHAIN_FLAG, 1);
    EXPECT_EQ(sort_run_count, -1);
    EXPECT_EQ(folder.read("BOOK.SRT"), "old definition");
    EXPECT_TRUE(screen_shows("Sorting interrupted"));
}

TEST_F(SortDriverTest, AbandonAnsweredNoGoesOn)
{
    write_index();
    FIRST = LAST = 'A';
    dev.key(plat::con::VK_F1).type("n");
    EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
    EXPECT_EQ(records(1), sorted(unsorted_a));
}

TEST_F(SortDriverTest, MenuLeftWithoutSortingTouchesNothing)
{
    write_index();
    const std::string before = folder.read("BOOK1.IND");
    const std::uint32_t end = pool_end;
    dev.type("m");
    EXPECT_EQ(sort_index(index, SORT_WITH_MENU), SORT_RESULT_DONE);
    EXPECT_EQ(folder.read("BOOK1.IND"), before);
    EXPECT_EQ(pool_end, end);
    EXPECT_TRUE(screen_shows("VELDOR SORT SUBPROGRAM"));
    EXPECT_TRUE(screen_shows("C - Change sort options"));
    EXPECT_TRUE(screen_shows("S - Sort index"));
    EXPECT_TRUE(screen_shows("H - Sort Help"));
    EXPECT_TRUE(screen_shows("M - Main menu"));
    EXPECT_TRUE(screen_shows("Current sort definition: default"));
}

TEST_F(SortDriverTest, MenuSortMergesOnlyWhenAsked)
{
    for (const std::int16_t chain : {0, 1}) {
        write_index();
        CHAIN_FLAG = chain;
        dev.type("s");
        EXPECT_EQ(sort_index(index, SORT_WITH_MENU),
                  chain ? SORT_RESULT_DONE_MERGE_NEXT : SORT_RESULT_DONE);
        EXPECT_EQ(records(4), sorted(unsorted_def));
        EXPECT_EQ(CHAIN_FLAG, chain);
    }
}

}  // namespace
}  // namespace veldor
