#pragma once
// The entries shown on the current screen, each with its screen position, so that a click or a
// cursor row leads back to its entry. The editing screens fill the table; a pair whose position
// is -1 ends it.

#include <cstdint>
#include <vector>

namespace veldor {

struct ListedEntry {
    std::int32_t position = -1;  // screen row or position; -1 ends the table
    std::int32_t entry = 0;
};

inline std::vector<ListedEntry> listed_entries = {ListedEntry{}};

inline void reset_listed_entries() { listed_entries = {ListedEntry{}}; }

// The position of the first pair that lists `entry`, with that pair's index in `slot`; -1 when
// the end pair comes first (`slot` then holds the index of the last pair looked at, -1 for an
// empty table).
std::int32_t find_listed_entry(std::int32_t entry, int& slot);

}  // namespace veldor
