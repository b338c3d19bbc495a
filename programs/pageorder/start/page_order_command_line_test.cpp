/*
 * Checks that switches land in the right fields and that the block size obeys its limits.
 */
#include "start/page_order_command_line.h"

#include "sort/sort_pool.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace veldor {
namespace {

TEST(PageOrderCommandLineTest, TakesItsOwnSwitchesAndTheSharedOnes)
{
    // Mixes a lower-case letter, shared switches with values, a word without a dash and an unknown
    // letter; the last two must not disturb the rest.
    const PageOrderCommandLine line = read_page_order_command_line(
        {"-b", "-T", "-L", "-F", "-M250", "-N/books/whales", "-C3", "plain", "-Xy"});
    EXPECT_TRUE(line.at_once);
    EXPECT_TRUE(line.text_file);
    EXPECT_TRUE(line.l_switch);
    EXPECT_EQ(line.memory_number, 250);
    EXPECT_EQ(line.index_path, "/books/whales");
    EXPECT_EQ(line.country_code, 3);
    const PageOrderCommandLine none = read_page_order_command_line({});
    EXPECT_FALSE(none.at_once || none.text_file || none.l_switch);
    EXPECT_EQ(none.memory_number, 0);
}

TEST(PageOrderCommandLineTest, TheBlockIsTheBudgetOrHalfTheMachineNeverPastEither)
{
    constexpr std::int64_t GB = 1'000'000'000;
    struct Case {
        std::int64_t budget;
        std::int64_t physical;
        std::int64_t block;
    };
    // Half of 16 GB is 8 GB, above the pool's limit of 4,294,967,280 bytes, so the limit is
    // expected. A budget of 20 GB is first cut to the machine's 8 GB and then to the same limit,
    // while 3 GB on a 2 GB machine stops at 2 GB.
    for (const Case& c : {Case{250'000, 8 * GB, 250'000}, Case{0, 2 * GB, GB},
                          Case{0, 16 * GB, static_cast<std::int64_t>(PAGE_POOL_LARGEST)},
                          Case{20 * GB, 8 * GB, static_cast<std::int64_t>(PAGE_POOL_LARGEST)},
                          Case{3 * GB, 2 * GB, 2 * GB}, Case{0, 0, 64'000'000}}) {
        SCOPED_TRACE(c.budget);
        EXPECT_EQ(page_sort_block_size(c.budget, c.physical), c.block);
    }
}

}  // namespace
}  // namespace veldor
