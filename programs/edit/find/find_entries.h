#pragma once
// Finding entries for the inspect screen: the entry a heading begins, and the next entry holding
// a text, searching forward or backward from the top of the screen.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The entry a folded command line names by its heading: the first of the batch of the line's
// first sortable letter that begins with it in the search mode; "a, " goes first in a
// page-order index. A key pressed meanwhile stops at the entry reached. 0 when none begins so.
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
