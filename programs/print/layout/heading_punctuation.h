#pragma once
// The punctuation the heading layout puts between and after the parts of an entry: heading
// punctuation with commas moved inside closing quotes and markers, the separators of run-on
// subheadings, and the cross-reference part of a see-also entry in its SEE_TYPE's place.
//
// Each appends to the output state's pending text, at its level and with `wrap` (or the
// pending wrap), writing the pending text out to `out` first when it would grow too long.

#include "state/page_sort_slot.h"
#include "platform/files.h"

#include <cstdint>
#include <string_view>

namespace veldor {

// With FILL_OUT_FIELDS 1 and `from_level` not -1, first HEAD_PUNCT of every level from
// `from_level` up to the field count (NUMBER_OF_FIELDS, else the index's FIELD_COUNT). Then
// `punct`; one that begins with a comma goes inside a closing quote, apostrophe, italic or bold
// marker at the end of the line when the matching SWAP_ option is 1.
void append_punctuation(std::string_view punct, int from_level, plat::fs::Stream* out);

// The text between an entry's heading and its page references: with USE_ENTRY_PAGE_TABLE 1 the
// row of ENTRY_PAGE_TABLE for the entry's `shared` levels, else END_PUNCT, as heading punctuation
// from the entry's `level_count` on.
void append_entry_to_pages(int shared, int level_count, plat::fs::Stream* out);
// The gap in front of page references: PAGE_GAP blanks, and with RIGHT_JUSTIFY_PAGES 1 the mark
// that moves them to the page number margin.
void append_page_gap(plat::fs::Stream* out, int wrap);

// Closes a see-also entry (SEE_TYPE 0 or 2) with END_OF_SEE_ALSO, and with SEE_TYPE 2 and a
// run-on entry to follow also SEE_ALSO_TO_RUN_ON. 1 when it did, else 0 (nothing appended).
// An entry whose page references stand before its see also is closed as under SEE_TYPE 2.
int append_see_also_end(const PageSortSlot& slot, bool run_on_follows, plat::fs::Stream* out);

// Before a run-on subheading: RUNSEP, or BEFORE_SEE_ALSO and a space before a see-also entry.
void append_run_on_separator(std::int16_t next_kind, plat::fs::Stream* out);

// Sets and returns `flag`: whether the first subheading of the next entry (sharing
// `next_shared` levels) runs on behind the heading at `level`.
bool is_head_run_on(bool& flag, int level, int next_shared);

// What the ordinary locator output still writes of a see-also slot once append_see_also is
// done: nothing, or the page references that follow its targets.
enum class SeeAlsoRest { none, pages };

// Writes the cross-reference part of a see-also slot, in its SEE_TYPE's place; one whose page
// references stand before it (as under "To end", or in an entry a re-merge has yet to rewrite)
// as the entry holds it, after them, and one that holds page references after its targets as
// under "To beginning". `joined_pending` is whether this slot's locator continues the line of
// the slot before, `after_cross_reference` whether that line ends in a cross-reference: only
// there do the targets go on behind a separator alone, as they stand; behind page references
// they keep their see-also text. The slot's locator may become the page references left for
// the ordinary locator output.
SeeAlsoRest append_see_also(PageSortSlot& slot, bool after_cross_reference, plat::fs::Stream* out,
                            int wrap, bool joined_pending, bool joined);

}  // namespace veldor
