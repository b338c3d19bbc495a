#pragma once
// Tidying the final batch: the records left by deleted and relocated queries are removed, and,
// when the user agrees, the keyword records too. The batch is written anew into a file that
// replaces the old one when whole, so that an interrupted tidy leaves the old batch.

#include <cstdint>

namespace veldor {

// Removes "? Query Deleted" and "? Query relocated" from batch 11 and lowers its record count
// and `count` (the entry count) by the records removed; every batch header is then written
// with the new entry count. With `ask`, keyword records ('*' or '#') lead once to the question
// whether to remove them all, and a box reports what was removed.
void tidy_final_batch(std::int32_t& count, bool ask);

}  // namespace veldor
