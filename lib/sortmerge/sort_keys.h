#pragma once
// Sort keys: the text by which an entry is ordered. The page references are cut off, and the
// sort settings decide what else is dropped, moved, padded or replaced. A key is never stored;
// each comparison builds the keys it needs into buffers of its own, without allocating.

#include "indexdata/entry_scan.h"
#include "indexdata/file_primitives.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// Room for one key: at most ENTRY_BUFFER_SIZE - 1 characters and the terminator.
using SortKey = std::array<char, ENTRY_BUFFER_SIZE>;
// Where a builder writes a key: a SortKey, or a slice of the same size of a larger area.
using SortKeyBuffer = std::span<char, ENTRY_BUFFER_SIZE>;
// A key builder: writes the key of `entry` (its text ends at its first NUL) into `key`,
// NUL-terminated, and returns the key.
using SortKeyFn = std::string_view (*)(std::string_view entry, SortKeyBuffer key);

// What a soft comma "{,}" becomes in a key with REPLACE_SOFT_COMMAS; its weight is entry 31 of
// the collation table.
inline constexpr char soft_comma_code = 31;

// The position of the space in front of the entry's page references, or NO_POSITION, as every
// program reads an entry (page_part_as_read): with see-also references after the page
// references (SEE_TYPE 2, or a re-merge) the page references are those in front of the see-also
// reference. What stands before a see is its heading ("Route 66 ^see^ Zulu" keys as a heading
// and its see), whatever the placement.
std::ptrdiff_t find_page_part(std::string_view entry);

// Both builders key an entry as the merge reads it: its heading, a comma (typed or not), the
// cross-reference written before its page references, and ':' for its page references ("Route
// 5" and "Route, 5" key as "Route,:", "Route ^see^ Roads" as "Route,;Roads" with the default
// changed words), so that every record of one heading keys as the heading and a comma, and no
// other heading ("Route 66") sorts among them. At most ENTRY_BUFFER_SIZE - 1 characters of the
// entry are read; the tags a cross-reference check put behind its targets are left out, so that
// a tagged entry sorts as it did untagged. Soft commas become soft_comma_code
// (REPLACE_SOFT_COMMAS); then the changed words, the see-also text (by see_also_sort_text) and
// the ignored words (PREP_FLAG; a word of two letters or more case aside, a word of one letter
// as it is written) are replaced in the key.
//
// Braces dropped, and with HYPHEN_FIX a hyphen before a digit as '@'.
std::string_view make_sort_key_simple(std::string_view entry, SortKeyBuffer key);
// As the simple key, and also: numbers padded to sort by value (SORT_NUMBERS), roman numerals
// by value (SORT_ROMAN), brace text moved behind its word (WIGGLY_MOVE).
std::string_view make_sort_key_full(std::string_view entry, SortKeyBuffer key);

// The key sort_key_fn builds for `text` read whole, as a heading that ends in no page reference
// (a cross-reference's target), a page blocker at its end aside: "Route 66" and "Route 66~!~"
// have one key, and it sorts "Route 6" before "Route 66" as the texts do.
std::string_view heading_sort_key(std::string_view text, SortKeyBuffer key);
// The same with `builder` in place of sort_key_fn: for a builder that is itself installed as
// sort_key_fn and keys a text through the entries' builder.
std::string_view heading_sort_key(std::string_view text, SortKeyBuffer key, SortKeyFn builder);

// The keys as strings of their own, for a caller that keeps or compares them at leisure: the key
// sort_key_fn builds for `entry`, and the key heading_sort_key builds for `text`.
std::string entry_sort_key(std::string_view entry);
std::string heading_sort_key(std::string_view text);

// The key every record of `heading`'s main heading (its first level) begins with: its key and
// the comma ("Route," for "Route, history"). In the sort's order (entry_order.h) the records of
// a main heading, with those of the main headings that key alike, stand in one run, in which
// the keys of deeper levels need not rise: a search for a heading by its key looks through the
// whole run.
std::string main_heading_run_key(std::string_view heading);

// The key sort_key_fn builds for `entry`, and whether it takes in every changed word, see-also
// text and ignored word the settings ask for (`complete`). Near the record length a replacement
// that would make the key longer is left out, and the key then sorts elsewhere than the keys of
// shorter entries like it. Complete for any other key builder.
std::string_view sort_key_checked(std::string_view entry, SortKeyBuffer key, bool& complete);

// Where an entry's heading ends as the key reads it (before the comma that parts it from its
// cross-reference or page references; NO_POSITION from any builder but the two above, which
// reads no heading), and what follows it.
struct KeyedHeading {
    std::ptrdiff_t end = NO_POSITION;
    // A see-also reference written before the page references, if any.
    bool see_also = false;
    bool pages = false;
};
// The key sort_key_fn builds for `entry`, and its heading in `heading`.
std::string_view sort_key_with_heading(std::string_view entry, SortKeyBuffer key,
                                       KeyedHeading& heading);

// The bytes a key may hold that its entry need not: those the builders write themselves
// (padded numbers, '@', ':', the comma after the heading, soft_comma_code, the blank of an
// ignored word) and the texts put in for the changed words and the see-also text.
std::string bytes_keys_may_add();

}  // namespace veldor
