// A sort killed at any moment leaves every batch file whole, the old one or the sorted one,
// with the same entries, while the batches sorted before it are put in place in the background;
// what else it left on disk, the next sort takes away.

#include "indexdata/batch_file.h"
#include "indexdata/memory_pool.h"
#include "folder_listing.h"
#include "kill_at_random.h"
#include "sort_batch_fixture.h"
#include "sortmerge/sort_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace veldor {
namespace {

constexpr int BATCH_ENTRIES = 600;

class SortKillFixture : public testing::SortBatchTest {
protected:
    // Ten batches whose entries were typed in reverse order.
    void build_index()
    {
        reset_batch_files();
        ASSERT_EQ(open_batches(index), 0);
        for (int batch = 1; batch <= 10; ++batch) {
            for (int i = 0; i < BATCH_ENTRIES; ++i) {
                const std::string text = std::string(1, batch_letters[batch - 1]) + "x" +
                                         std::to_string(9999 - i) + " " + std::to_string(i + 1);
                ASSERT_EQ(write_batch_record(batch, i + 1, text), 1);
            }
            batch_table[static_cast<std::size_t>(batch)].header.record_count = BATCH_ENTRIES + 1;
        }
        write_all_batch_headers(10 * BATCH_ENTRIES + 1);
        close_all_batches();
    }

    testing::Texts sorted_copy(testing::Texts texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

// Each batch sorted in memory, or, with room for fewer entries than a batch holds, through the
// disk sort's run files.
class SortKillTest : public SortKillFixture, public ::testing::WithParamInterface<std::int32_t> {
};

TEST_P(SortKillTest, EveryBatchIsTheOldOrTheSortedOneWithTheSameEntries)
{
    allocate_memory_pool(1 << 20, GetParam());
    build_index();
    std::map<int, std::string> before;
    std::map<int, testing::Texts> entries;
    for (int batch = 1; batch <= 10; ++batch) {
        before[batch] = folder.read(batch_name(batch));
        entries[batch] = sorted_copy(records_on_disk(batch));
    }
    std::map<int, std::string> after;
    testing::KillRounds rounds;
    rounds.work = [&] {
        reset_batch_files();
        if (open_batches(index) <= 0)
            return false;
        close_all_batches();
        return sort_index(index, SORT_CHAINED) == SORT_RESULT_DONE_MERGE_NEXT;
    };
    rounds.whole_done = [&] {
        for (int batch = 1; batch <= 10; ++batch) {
            after[batch] = folder.read(batch_name(batch));
            const testing::Texts sorted = records_on_disk(batch);
            EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << "batch " << batch;
            EXPECT_EQ(sorted_copy(sorted), entries[batch]) << "batch " << batch;
        }
    };
    rounds.restore = [&] {
        for (int batch = 1; batch <= 10; ++batch)
            folder.write(batch_name(batch), before[batch]);
        reopen_index();
    };
    // The kills are spread over the stretch in which the sort writes beside the batches: before
    // it nothing on disk has changed, and with threads the load is short beside it.
    rounds.started = [&] { return !testing::names_besides_batches(folder).empty(); };
    int rounds_that_left_files = 0;
    rounds.check = [&] {
        for (int batch = 1; batch <= 10; ++batch) {
            const std::string now = folder.read(batch_name(batch));
            EXPECT_TRUE(now == before[batch] || now == after[batch]) << "batch " << batch;
            EXPECT_EQ(sorted_copy(records_on_disk(batch)), entries[batch]) << "batch " << batch;
        }
        // New batch files half written (or whole but not yet in place), run files, the merged
        // file: the next sort removes them and sorts as ever.
        if (!testing::names_besides_batches(folder).empty())
            ++rounds_that_left_files;
        EXPECT_TRUE(testing::child_succeeded(testing::fork_child(rounds.work)));
        EXPECT_EQ(testing::names_besides_batches(folder), testing::Texts{});
        for (int batch = 1; batch <= 10; ++batch)
            EXPECT_EQ(folder.read(batch_name(batch)), after[batch]) << "batch " << batch;
        reopen_index();
    };
    testing::kill_at_random_moments(rounds, 15);
    EXPECT_GT(rounds_that_left_files, 0);
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndOnDisk, SortKillTest,
                         ::testing::Values(20000, BATCH_ENTRIES / 3));

}  // namespace
}  // namespace veldor
