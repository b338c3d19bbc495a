#include "opening/memory_probe.h"

#include "console/program_exit.h"
#include "indexdata/memory_pool.h"
#include "platform/key_layout.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace veldor {
namespace {

// A system that gives any block up to `limit` bytes, counting the trials.
struct FakeSystem {
    std::int64_t limit;
    std::vector<std::int64_t> trials;
    BlockTrial trial()
    {
        return [this](std::int64_t bytes) {
            trials.push_back(bytes);
            return bytes <= limit;
        };
    }
};

TEST(PoolProbe, SizesThePoolFromTheBudget)
{
    struct Case {
        std::int64_t budget;
        std::int64_t limit;
        std::int64_t pool;
    };
    const Case cases[] = {
        {0, 1'000'000'000, 1'850'000},          // no -M: 2,000,000 less the reserve
        {2'000'000, 1'000'000'000, 1'850'000},
        {5'000'000, 1'000'000'000, 4'850'000},
        {5'000'000, 3'456'789, 3'306'000},      // closes in by 1,000 from the budget
        {-1'000, 1'234'567, 1'084'000},         // as much as there is: up by 100,000, down by 1,000
        {-1, 250'000, 100'000},
        {149'000, 1'000'000'000, -1'000},       // -M below 150 leaves no room
        {150'000, 1'000'000'000, 0},
        {-1'000, 50'000, -100'000},             // less than the reserve
        {-1'000, 0, -150'000},                  // nothing at all
    };
    for (const Case& c : cases) {
        FakeSystem system{c.limit, {}};
        EXPECT_EQ(probe_pool_size(c.budget, system.trial()), c.pool)
            << c.budget << " with " << c.limit;
    }
}

TEST(PoolProbe, TriesTheBudgetOnceWhenItCanBeHad)
{
    FakeSystem system{10'000'000, {}};
    probe_pool_size(3'000'000, system.trial());
    EXPECT_EQ(system.trials, std::vector<std::int64_t>({3'000'000}));
}

TEST(PoolProbe, TheSystemTrialNeverGoesBeyondItsCeiling)
{
    const BlockTrial trial = system_block_trial(1'000'000);
    EXPECT_TRUE(trial(1'000'000));
    EXPECT_FALSE(trial(1'000'001));
    EXPECT_FALSE(trial(0));
    // A search for all there is ends at the ceiling instead of the address space.
    EXPECT_EQ(probe_pool_size(-1, system_block_trial(2'000'000)), 2'000'000 - POOL_RESERVE);
}

class PoolAllocation : public testing::ConsoleTest {};

TEST_F(PoolAllocation, TheDefaultBudgetGivesAPoolBelowIt)
{
    allocate_pool_for_budget(0);
    EXPECT_EQ(pool_end, 1'850'000u);
}

TEST_F(PoolAllocation, ABudgetWithoutRoomForThePoolEndsTheProgram)
{
    // The box waits for a key: with none to come, the screen shows it.
    EXPECT_THROW(allocate_pool_for_budget(100'000), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("Insufficient memory to run VELDOR"));
    dev.key(plat::con::VK_ESCAPE).key(plat::con::VK_ESCAPE);  // the box, then the last wait
    try {
        allocate_pool_for_budget(100'000);
        ADD_FAILURE() << "the program went on";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 1);
    }
    EXPECT_FALSE(memory_pool.allocated());
}

}  // namespace
}  // namespace veldor
