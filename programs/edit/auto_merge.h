#pragma once
// Automatic merge: an entry held in memory is joined with its neighbour when their headings are
// identical, their page references ordered and compressed.

#include <cstdint>

namespace veldor {

// Merges the entry stored at position `position` (entry position + 1) with the entries after
// and before it: the result of the second merge.
int auto_merge_stored_entry(std::int32_t position, std::int32_t& count);
// Merges entry `a` + 1 into entry `a`: below `a` when they became one entry.
int auto_merge_pair(std::int32_t a, std::int32_t& count);

}  // namespace veldor
