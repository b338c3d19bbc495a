#pragma once
// What happens to an entry read from a file before it is loaded or written out: subheadings
// given as "_" are filled in from the entry before, page references that lack a volume number
// take the one of the reference before them ("cows 1.14, 19" becomes "cows 1.14, 1.19"), and
// the entry passes the checks of an edited entry.

#include "indexdata/entry_checks.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

// A volume prefix never holds more than this many characters (digits and the point).
inline constexpr std::size_t VOLUME_PREFIX_MAX = 99;

// Cuts the page-reference part (and a comma right before it) off `text` and turns every comma
// outside brace groups into a NUL. The number of heading fields.
int split_heading_fields(std::string& text);

// Replaces each "_" of `entry` by the heading field of `previous` at the same position.
// 1 when done (or when there is no "_"); -11 when the result would be longer than 3004
// characters, -12 when `previous` has no field at that position; `entry` is unchanged then.
// An empty `previous` counts as one empty field.
int duplicate_subheadings(std::string& entry, std::string previous);

// Whether the digits at `at` are a volume number: followed by '.', and, when
// `four_digits_are_years` is set, not exactly four of them.
bool is_volume_prefix(std::string_view text, std::size_t at, bool four_digits_are_years);

// Takes the digits at `at` and their '.' as the volume prefix (at most VOLUME_PREFIX_MAX
// characters kept) and moves past the page number after it and any run of points, hyphens and
// digits that follows. The position reached.
std::size_t copy_volume_prefix(std::string_view text, std::size_t at, std::string& volume);

// Puts the volume of the reference before in front of each page reference of the part from
// `page_part` that has none. 0, or -6 with `entry` unchanged when the entry would grow beyond
// `limit` characters.
int insert_volume_prefixes(std::string& entry, std::size_t page_part, bool four_digits_are_years,
                           std::size_t limit);

// The settings the checks of an entry being loaded follow.
struct LoadCheckSettings {
    bool mismatched_brackets = true;    // check that brackets pair up
    bool mismatched_code_pairs = false; // check the index's code pairs (pair_table)
    bool insert_volumes = false;        // insert_volume_prefixes over the page references
    bool four_digits_are_years = false;
    bool cross_reference_numbers = true; // check_cross_reference_numbers
};

// The checks of an entry read from a file or edited after a refusal, each changing `entry` or
// refusing it in turn: the index's keywords (keyword_table) expanded, tidying, brackets, code
// pairs, a sortable first letter (-7), an entry of page numbers only (-79), the field count,
// numbers beside a cross-reference read otherwise than typed (check_cross_reference_numbers),
// the markup of the page references, volume insertion (-6 past RECSIZE), and reading the page
// references. The entry's length, or the first refusal's message code. Page references holding
// '|' are not read: `temporary_pages` is set, for the caller to warn, and the entry passes.
int check_edited_entry(std::string& entry, BracketCheck& brackets,
                       const LoadCheckSettings& settings, bool& temporary_pages);

}  // namespace veldor
