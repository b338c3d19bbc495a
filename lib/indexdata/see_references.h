#pragma once
// An entry's cross-reference: the text from the see-also text (SEE_TEXT) or, when that is
// absent, from the see text (SEE) to the end of the entry, its targets separated by
// SEE_SEPARATOR.

#include "indexdata/entry_structure.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The kinds of cross-reference.
inline constexpr int SEE_KIND_NONE = 0;
inline constexpr int SEE_KIND_SEE_ALSO = 1;
inline constexpr int SEE_KIND_SEE = 2;

// The kind of cross-reference of the entry last looked at, and the cross-reference part of the
// entry last split (empty when it had none).
// One of each per thread, so that a merge's workers can split entries side by side.
inline thread_local int see_kind = SEE_KIND_NONE;
inline thread_local std::string cross_reference_text;

inline void reset_see_references()
{
    see_kind = SEE_KIND_NONE;
    cross_reference_text.clear();
}

// Where SEE_TEXT, else SEE, begins in `text` (NO_POSITION for neither), and its kind (`kind`,
// SEE_KIND_NONE for neither). An empty see text is never found.
std::ptrdiff_t find_see_start(std::string_view text, int& kind);

// Looks for SEE_TEXT, else SEE, in `text` and sets see_kind; `see_start` receives where it
// begins (NO_POSITION for none). An empty see text is never found. The result, `last_comma`
// and `error` are those of find_page_refs for the whole text.
std::ptrdiff_t find_see_reference(std::string_view text, std::ptrdiff_t& see_start,
                                  std::ptrdiff_t& last_comma, int& error);

// Cuts the cross-reference part off `text` (the caller's copy) into cross_reference_text and
// returns where the page-reference part begins, with its last comma and error as
// find_page_refs gives them, and, when asked, where the cut cross-reference began
// (`cross_reference_start`, NO_POSITION for none); positions are those of the text as it was.
// - No cross-reference: the text stays whole and the result is that of find_page_refs.
// - A see-also reference after an entry with no page references of its own, when SEE_TYPE is
//   2 or RE_MERGE is set: the commas and characters of BEFORE_SEE_ALSO before the cut go too,
//   and the result is the page-reference part of what remains (the page references that stand
//   before the see-also reference). What stands before a see is always its heading: a heading
//   that ends in a number keeps it ("Route 66 ^see^ Zulu").
// - Otherwise a comma before the cut goes too; page references written after the targets stay
//   where they are (the result points there) and are cut off cross_reference_text with the
//   comma before them.
std::ptrdiff_t split_cross_reference(std::string& text, std::ptrdiff_t& last_comma, int& error,
                                     std::ptrdiff_t* cross_reference_start = nullptr);

// The text before a cross-reference without the commas and the characters of BEFORE_SEE_ALSO
// at its end: where the page references written before it end.
std::string_view before_see_also(std::string_view text);

// Where a reading of the whole entry finds its cross-reference (`see_start`) and its page
// references (`refs`, `last_comma`, as find_see_reference gives them), and the cross-reference's
// kind, leaving see_kind as it was: for looking at an entry without splitting it.
struct SeeFound {
    std::ptrdiff_t see_start = NO_POSITION;
    std::ptrdiff_t refs = NO_POSITION;
    std::ptrdiff_t last_comma = NO_POSITION;
    int kind = SEE_KIND_NONE;
};
SeeFound find_keeping_kind(std::string_view entry);

// Where a reading of the whole entry finds its page-reference part, as split_entry_parts
// (entry_page_merge.h) gives it: from `start`, the space in front of it (NO_POSITION for none),
// up to `end`; `last_comma` is the comma in front of it as find_page_refs gives it. What
// follows `end` is a see-also reference written after the page references, with the comma
// and the characters of BEFORE_SEE_ALSO in front of it; what stands before `start` is the
// heading, and a cross-reference written before the page references.
struct PagePartAsRead {
    std::ptrdiff_t start = NO_POSITION;
    std::size_t end = 0;
    std::ptrdiff_t last_comma = NO_POSITION;
};
// The page-reference part so read, leaving see_kind and cross_reference_text as they were.
PagePartAsRead page_part_span_as_read(std::string_view entry);

// Its start alone.
std::ptrdiff_t page_part_as_read(std::string_view entry);

// The targets of a cross-reference (as split_cross_reference cuts it off), views into it: the
// text after SEE_TEXT (`kind` SEE_KIND_SEE_ALSO) or SEE (SEE_KIND_SEE; also for a text that
// begins with neither), split at SEE_SEPARATOR outside brace groups.
std::vector<std::string_view> split_targets(std::string_view cross_reference, int& kind);

// The targets of the entry's cross-reference where a reading of the whole entry finds them,
// views into `entry` (none when it has no cross-reference), leaving see_kind and
// cross_reference_text as they were.
std::vector<std::string_view> targets_as_read(std::string_view entry);

// The target a target names: without the tag a cross-reference check put behind it (XREF_TAG
// and, from a Full tagging, the missing heading after it). A target tagged once is still that
// target to every later check and merge.
std::string_view target_without_tag(std::string_view target);

// Where, in `entry`, page blockers end its cross-reference's targets (a target written so that
// the record does not read it as page references, "Boeing 747~!~; Zeppelin"), as
// targets_as_read finds them, first to last. What shows the entry leaves these out, as the
// printed index does; its readings need them.
std::vector<std::size_t> target_blocker_positions(std::string_view entry);

}  // namespace veldor
