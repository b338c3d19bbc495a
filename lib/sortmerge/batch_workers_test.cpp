#include "sortmerge/batch_workers.h"

#include "console/program_exit.h"
#include "indexdata/memory_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <vector>

namespace veldor {
namespace {

TEST(LargestFirst, TheLargestBatchGoesFirstAndTheOthersKeepTheirOrder)
{
    struct Case {
        std::map<int, int> sizes;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{{1, 40}, {2, 60}, {3, 10}, {4, 260}, {5, 70}}, {4, 1, 2, 3, 5}},
        {{{1, 90}, {2, 60}, {3, 10}}, {1, 2, 3}},
        // Of equal largest batches, the first.
        {{{3, 5}, {5, 80}, {7, 80}, {9, 1}}, {5, 3, 7, 9}},
        {{{10, 300}}, {10}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> batches;
        for (const auto& [batch, size] : c.sizes)
            batches.push_back(batch);
        EXPECT_EQ(largest_first(batches, [&c](int batch) { return c.sizes.at(batch); }), c.expected);
    }
}

// A program that ends on a failure frees the pool before its stack unwinds to the workers'
// owner: the workers still at work in it are stopped and waited for first, so that none works
// on in a block that is gone. Freed again for a new pool, likewise.
TEST(BatchWorkersInThePool, ThePoolIsFreedOnlyOnceTheWorkersHaveStopped)
{
    for (const bool for_a_new_pool : {false, true}) {
        SCOPED_TRACE(for_a_new_pool ? "a new pool" : "the program's end");
        allocate_memory_pool(4096);
        std::atomic<int> at_work = 0;
        BatchWorkers<int> workers(2, {1, 2, 3}, [&at_work](int, std::size_t,
                                                           const std::atomic<bool>& cancelled) {
            ++at_work;
            // At work until told to stop, as the sort of a large batch is.
            while (!cancelled)
                std::this_thread::yield();
            --at_work;
            return std::optional<int>();
        });
        while (at_work < 2)
            std::this_thread::yield();
        if (for_a_new_pool)
            allocate_memory_pool(8192);
        else
            release_memory_pool();
        EXPECT_EQ(at_work, 0);
    }
    reset_memory_pool();
    reset_program_exit();
}

}  // namespace
}  // namespace veldor
