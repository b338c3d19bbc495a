#include "sortmerge/batch_workers.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace veldor
