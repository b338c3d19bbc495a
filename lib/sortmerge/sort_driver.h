#pragma once
// Sorting the open index, batch after batch, inside the index program. Each batch of the letter
// range that is not sorted already is sorted in the memory pool when it fits, else on disk
// through run files. The caller sets the recovery point: an abandoned sort throws RecoveryJump
// out of sort_index (its temporaries gone, the pool end and CHAIN_FLAG as they were).

#include "indexdata/message_codes.h"

#include <string_view>

namespace veldor {

// How sort_index is called.
inline constexpr int SORT_WITH_MENU = 0;          // the SORT SUBPROGRAM menu first
inline constexpr int SORT_CHAINED = 1;            // no menu; the merge follows
inline constexpr int SORT_CROSS_REFERENCES = 2;   // the cross-reference batch alone

// Results, not rows of the message table: the caller turns a result c into the message code
// -(23 + c).
inline constexpr int SORT_RESULT_DONE = 4;
inline constexpr int SORT_RESULT_DONE_MERGE_NEXT = 5;
// The pool has no room for the sort.
inline constexpr int SORT_RESULT_NO_ROOM = -15;
// A batch could not be read and was left as it was; the sort went on with the others.
inline constexpr int SORT_RESULT_READ_FAILED = 77;
static_assert(-(23 + SORT_RESULT_DONE) == MSG_SORT_COMPLETED);
static_assert(-(23 + SORT_RESULT_DONE_MERGE_NEXT) == MSG_SORT_MERGE_COMPLETED);
static_assert(-(23 + SORT_RESULT_NO_ROOM) == MSG_MEMORY_FULL);
static_assert(-(23 + SORT_RESULT_READ_FAILED) == MSG_ERROR_READING_FILE);

// The spare bytes the sort keeps at the pool's end.
inline constexpr unsigned SORT_POOL_SPARE = 5;

// Sorts the batches of `index_path` (without extension) from letter_batch(FIRST) to
// letter_batch(LAST), or batch 12 alone. SORT_RESULT_DONE_MERGE_NEXT when CHAIN_FLAG is on at
// the end (modes 1 and 2 turn it on for good), SORT_RESULT_DONE otherwise, also when the user
// leaves the menu without sorting; SORT_RESULT_NO_ROOM when the pool cannot hold the sort;
// SORT_RESULT_READ_FAILED when a batch could not be read: each such batch is named and left as
// it was, the others are sorted, and the sort ends with the cause and waits for a key. A batch
// that cannot be opened, and the disk sort's other file errors, end the program.
int sort_index(std::string_view index_path, int mode);

}  // namespace veldor
