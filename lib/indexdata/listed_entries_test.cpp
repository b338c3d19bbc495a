/*
 * Runs the lookup over small tables put in place of the shared one, checking both the position and
 * the slot.
 */
#include "indexdata/listed_entries.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(ListedEntries, AnEntryIsFoundByItsNumberUpToTheEndPair)
{
    struct Case {
        std::vector<ListedEntry> table;
        std::int32_t entry;
        std::int32_t position;
        int slot;
    };
    // Entry 41 is listed twice, and 50 stands behind the end pair.
    const std::vector<ListedEntry> screen = {{3, 40}, {4, 41}, {6, 41}, {-1, 0}, {9, 50}};
    const Case cases[] = {
        {screen, 40, 3, 0},
        {screen, 41, 4, 1},  // the first pair that lists it
        {screen, 50, -1, 2}, // behind the end pair
        {screen, 77, -1, 2},
        {{{-1, 0}}, 40, -1, -1},
        {{}, 40, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        listed_entries = c.table;
        // A value no case expects, so a lookup that leaves `slot` unset fails.
        int slot = 99;
        EXPECT_EQ(find_listed_entry(c.entry, slot), c.position);
        EXPECT_EQ(slot, c.slot);
    }
    reset_listed_entries();
}

}  // namespace
}  // namespace veldor
