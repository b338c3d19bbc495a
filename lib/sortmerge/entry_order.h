#pragma once
// The order of a sorted batch. Entries go in the order of their sort keys; where a level of two
// headings keys alike but the merge takes them for different headings (markup, accents, skipped
// characters or ignored words aside: "^Ash^" and "Ash", "Bread and butter" and "Bread butter"),
// each heading's records stand together, ordered by the heading's text. So the merge finds every
// record of a heading next to each other after any sort, and a main heading's subheadings,
// cross-references and page references are not parted by another heading's. Within a heading,
// its own records (page references, a see, a see also placed with them) come before its
// subheadings, whatever the weights of what follows the comma ("Route, 1930s" letter by
// letter), and a see also placed at the end of the subheadings (SEE_POS 1 under SEE_TYPE 0)
// after them.
//
// An order is a string of bytes compared byte by byte, unsigned, a string that ends first sorting
// first: the weights of the key (append_key_weights) with, after each heading level's comma in
// the key, a 0, the level's text as the merge compares it (in capitals unless RESPECT_CASE, a
// page blocker at its end aside), another 0 and the rank of what follows: 1 for the heading's
// own record, 2 for a deeper level, 3 for a see also that goes last. Weights are never 0, so a
// level's text is looked at only where the keys agree up to its comma.

#include "indexdata/file_primitives.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

// Room enough for the order of any entry: its key's weights, and for each level its text and
// three bytes.
inline constexpr std::size_t ENTRY_ORDER_ROOM = 5 * ENTRY_BUFFER_SIZE;

// Writes the order of `entry` (sorted by sort_key_fn) into `out`, which has ENTRY_ORDER_ROOM
// bytes, and returns its length. Under a builder that reads no heading (the cross-reference
// batch's targets) the order is the key's weights alone.
std::size_t write_entry_order(std::string_view entry, char* out);
std::string entry_order(std::string_view entry);
// The same into `order`, whose room is used again: for a loop that orders record after record.
void assign_entry_order(std::string_view entry, std::string& order);

// Negative, 0 or positive as entry `a` goes before, with or after entry `b`.
int compare_entry_order(std::string_view a, std::string_view b);

}  // namespace veldor
