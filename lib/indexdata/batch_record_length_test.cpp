/*
 * Runs a table of batch shapes through the span version of the search, so no file is opened, and
 * names the failing row by its text.
 */
#include "indexdata/batch_record_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace veldor {
namespace {

TEST(BatchRecordLengthTest, TheLengthMostBatchesHoldExactly)
{
    struct Case {
        const char* what;
        std::vector<BatchShape> batches;
        std::optional<int> length;
    };
    // In the last row the first batch proposes 99, but the second then holds (99 + 98) / 99 = 1
    // record of its 2. The second proposes nothing, since 99 doesn't divide by 2.
    const Case cases[] = {
        {"empty batches", {{99, 1}, {99, 1}}, 99},
        {"entries", {{3 * 99, 3}, {2 * 99, 2}, {99, 1}}, 99},
        {"a last record cut short still counts", {{3 * 99, 3}, {2 * 99 - 40, 2}, {99, 1}}, 99},
        // One record more than the header counts: 198 would leave the others short.
        {"a record written, its count not", {{2 * 99, 1}, {99, 1}, {3 * 99, 3}}, 99},
        {"the shortest", {{20, 1}, {40, 2}}, 20},
        {"below the shortest", {{19, 1}, {38, 2}}, std::nullopt},
        {"above the longest", {{3006, 1}}, std::nullopt},
        {"a header that counts no record", {{99, 0}, {99, 1}}, std::nullopt},
        {"no batch", {}, std::nullopt},
        {"more records counted than held", {{99, 1}, {99, 2}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record_length_of_batches(c.batches), c.length) << c.what;
}

}  // namespace
}  // namespace veldor
