/*
 * Checks the size rule as plain arithmetic, then one real allocation and its release.
 */
#include "state/entry_buffer.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(EntryBufferTest, TheSizeIsTheRequestWithinTheFloorAndPhysicalMemory)
{
    struct Case {
        std::int64_t requested;
        std::int64_t physical;
        std::int64_t size;
    };
    // Each row is request, physical memory and expected size; a 0 means no request or an unknown
    // limit.
    const Case cases[] = {
        {0, 0, 300'000},                 // the default
        {50'000, 8'000'000'000, 50'000},
        {1'000, 8'000'000'000, 50'000},  // never below the floor
        {6'000'000'000, 4'000'000'000, 4'000'000'000},  // past 32 bits, capped
        {6'000'000'000, 0, 6'000'000'000},              // physical memory not known
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry_buffer_size_for(c.requested, c.physical), c.size) << c.requested;
}

TEST(EntryBufferTest, AllocationGivesAnEmptyBlockOfTheSize)
{
    // Well above the floor, so the size should come back unaltered.
    allocate_entry_buffer(120'000);
    EXPECT_EQ(output_entry_buffer.size, 120'000);
    EXPECT_EQ(output_entry_buffer.free, 0);
    EXPECT_EQ(output_entry_buffer.end() - output_entry_buffer.start(), 120'000);
    // The buffer is global: without this the block would stay for later tests.
    reset_entry_buffer();
    EXPECT_EQ(output_entry_buffer.start(), nullptr);
}

}  // namespace
}  // namespace veldor
