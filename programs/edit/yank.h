#pragma once
// F5: a heading or a word of a listed entry picked with the arrow keys and inserted into the
// entry line.

#include <cstdint>
#include <string>

namespace veldor {

// 0 yanks a heading, 1 a word; F2 during the yank toggles it.
inline int yank_type = 0;

// Yanks into `line` (the line of entry `entry` on `line_row`, shown with `shown_number`); entry
// row 4 means no entry is listed above it, `listing_end` is the end of the listing. 1, or -10
// (nothing to yank from) or -35 (the line would be too long).
int yank_from_previous(std::string& line, std::int32_t entry, int entry_row,
                       std::int32_t listing_end, int line_row, std::int32_t shown_number);

}  // namespace veldor
