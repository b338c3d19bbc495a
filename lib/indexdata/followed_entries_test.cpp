#include "indexdata/followed_entries.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class FollowedEntriesTest : public ::testing::Test {
protected:
    void SetUp() override { followed_entries = {2, 5, 9}; }
    void TearDown() override { followed_entries.clear(); }
};

TEST_F(FollowedEntriesTest, AnInsertionMovesTheEntriesFromItsPlaceOn)
{
    follow_insertion(5);
    EXPECT_EQ(followed_entries, (std::vector<std::int32_t>{2, 6, 10}));
}

TEST_F(FollowedEntriesTest, ARemovedEntryIsGoneAndTheLaterOnesMoveDown)
{
    follow_removal(5);
    EXPECT_EQ(followed_entries, (std::vector<std::int32_t>{2, 0, 8}));
}

TEST_F(FollowedEntriesTest, AMovedEntryTakesThePlaceTheNextInsertionGivesIt)
{
    // Out of the sorted pool: its slot closes, then it is inserted before entry 2.
    follow_departure(5, true);
    follow_insertion(1);
    EXPECT_EQ(followed_entries, (std::vector<std::int32_t>{3, 1, 9}));
}

TEST_F(FollowedEntriesTest, AnEntryMovedOnDiskLeavesItsMarkerInPlace)
{
    // Its marker keeps entry 2's place; the entry goes to the end of a later batch.
    follow_departure(2, false);
    follow_insertion(7);
    EXPECT_EQ(followed_entries, (std::vector<std::int32_t>{7, 5, 10}));
}

}  // namespace
}  // namespace veldor
