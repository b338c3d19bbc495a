#pragma once
// The restore of alphabetical order of an index that the page sort put into page-number order:
// every record of its page-order batch 1, without the prefix "a, " the sort put in front, goes
// through the import's entry checks and is appended to its own letter batch. The index is not
// merged again.
//
// The new batches are staged beside the index (batch 1 empty, the others starting from the
// records they hold now, so that entries added while in page order stay) and put in place at
// once with the definition and the hand-over file; until then the page-order index is whole,
// and abandoning the restore only drops the staged files.

#include <string_view>

namespace veldor {

inline constexpr std::string_view PAGE_ORDER_ENTRY_PREFIX = "a, ";

// Restores the alphabetical order of the index in page-number order and ends the program with
// 0; with `with_questions` (from the menu) an explanation comes first, and F1 there returns
// without a change. A failed read or write of a batch ends the program with 1.
void restore_alphabetical_order(bool with_questions);

}  // namespace veldor
