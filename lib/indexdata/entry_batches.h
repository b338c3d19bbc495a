#pragma once
// Which batch an entry belongs in, by the first letter that counts for sorting, and the marker
// records that stand in place of deleted or moved entries.

#include <cstddef>
#include <string_view>

namespace veldor {

// Marker texts. Deleted and moved entries keep their records, overwritten by these.
inline constexpr std::string_view DELETED_MARKER = "zzzz !!! DELETED !!!";
inline constexpr std::string_view MOVED_MARKER = "zzzz !!! Edited entry placed in different batch !!!";
inline constexpr std::string_view QUERY_DELETED_MARKER = "? Query Deleted";
inline constexpr std::string_view QUERY_MOVED_MARKER = "? Query relocated";
// Every marker of batches 1 to 10 begins so; they sort last there.
inline constexpr std::string_view MARKER_PREFIX = "zzzz !!!";

// True for a record that stands for a deleted or moved entry, in any batch; readers that
// produce output or export skip such records.
bool is_marker_record(std::string_view text);
// True for a deleted or moved entry's record of batches 1 to 10.
bool is_sorting_marker(std::string_view text);

// The batch (1 to 11) of a sort letter (a capital, or a character the first-letter table maps
// to '['); -1 for any other character.
int letter_batch(unsigned char c);
// The batch (1 to 11) of an entry text; -1 when it has no sortable letter.
int entry_batch(std::string_view text);

}  // namespace veldor
