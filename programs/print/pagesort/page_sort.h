#pragma once
// The page-sort table: the entries the output has read but not yet laid out, each split into
// heading parts and a locator. Their texts live in the output state's text pool; the count of
// slots in use is output_state.page_sort_count.

#include "state/page_sort_slot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// PAGE_SORT_SLOTS slots once allocated at start-up.
inline std::vector<PageSortSlot> page_sort_table;

void allocate_page_sort_table();

// The pool must keep this many bytes free before a slot's texts are copied into it, and
// before a tilde-replaced copy is made.
inline constexpr std::size_t POOL_SLOT_ROOM = 3005;
// Tilde treatment keeps at most this many characters.
inline constexpr std::size_t TILDE_TEXT_LIMIT = 3003;

// The see-also text as it stands in an entry once TEXT_AFTER_SEE_ALSO has been put in.
std::string see_also_marker();

// NO_HEAD held to 1..HEADING_PARTS.
int heading_part_limit();

// Appends a slot for an entry (SLOT_ENTRY) or a letter header (SLOT_LETTER_HEADER): the text is
// copied to the pool with room for the see-also insertion, cut into heading and locator (page
// references, or the cross-references of a see-also entry by SEE_TYPE) and its heading split
// into parts. Ends the program with "Not Enough Memory" when the pool cannot take it.
void add_to_page_sort(std::string_view text, std::int16_t kind);

// Splits part 0 at commas outside braces into at most heading_part_limit() parts, each next
// part beginning two characters after its comma (never past the text's end); the last part
// keeps any further commas, and a see reference (from the see text on) with its commas. The
// part count.
int split_heading_parts(PageSortSlot& slot);

// REPLACE_TILDES 0: removes every stretch from a tilde to the next (both included; a tilde
// without a partner takes the rest), in place when the text lies in the pool. REPLACE_TILDES 1:
// a copy in the pool with the tildes replaced by TEXT_FOR_OPENING_TILDE and
// TEXT_FOR_CLOSING_TILDE in turn, or the text unchanged when fewer than POOL_SLOT_ROOM bytes
// are free. Either keeps at most TILDE_TEXT_LIMIT characters.
std::string_view strip_tildes(std::string_view text);

// With PGNO_SORT not 0, copies the parts and locators of slots 0 to n-1 into the pool in slot
// order and repoints them. Ends the program with "Out of memory" when the pool runs short.
void pool_slot_texts(std::int32_t n);

// Moves slots first..count-1 to the front with their texts copied to the pool's base, keeps
// slot first-1 as output_state.previous_slot when the page goes on, and returns the count
// left.
std::int32_t carry_over_slots(std::int32_t first);

}  // namespace veldor
