#pragma once
// Finding entries for the inspect screen: the entry a heading begins (also the entry a
// cross-reference points from), and the next entry holding a text, searching forward or
// backward from the top of the screen.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// How find_reference_target compares: the search mode's prefix match, or an entry holding a
// see (or see-also) reference whose upper-cased text begins with the given text.
inline constexpr int FIND_BY_SEARCH_MODE = 0;
inline constexpr int FIND_SEE_REFERENCE = 1;
inline constexpr int FIND_SEE_ALSO_REFERENCE = 2;

// Looks through the batch of the first sortable letter of `text` (which starts at it) for the
// first entry that matches, from entry `from` on when that lies inside the batch (the next
// entry the caller has not looked at); in FIND_BY_SEARCH_MODE a key pressed meanwhile stops at
// the entry reached (the other modes go on to their entry). The entry's number with its text
// in `found`, or 0.
std::int32_t find_reference_target(std::string_view text, std::int32_t count, std::string& found,
                                   int mode, std::int32_t from = 0);

// The entry a folded command line names by its heading: "a, " goes first in a page-order
// index. 0 when none begins so.
std::int32_t find_heading(std::string line, std::int32_t count);

// A match found by a search: the entry, and where the match stands in its folded copy.
struct SearchMatch {
    std::int32_t entry = 0;
    std::size_t start = 0;
    std::size_t length = 0;
};

// Walks from `from` by `direction` (1 or -1) while inside the index, skipping entries outside
// the listed group and the query markers of deleted and moved entries, for last_find_text. A
// key pressed stops the walk at the entry reached (found, with nothing matched). The next step
// begins at search_next_entry. Entry 0 when the walk ran out.
SearchMatch search_entries(std::int32_t from, int direction, std::int32_t count);

// The folded command line and ".. not found" on row 4; after "-" alone the hint on how to
// search for a hyphen. The rows below are cleared.
void show_not_found(std::string_view folded_line);

}  // namespace veldor
