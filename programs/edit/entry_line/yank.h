#pragma once
// F5: a heading or a word of a listed entry picked with the arrow keys and inserted into the
// entry line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// 0 yanks a heading, 1 a word; F2 during the yank toggles it.
inline int yank_type = 0;

// A unit that can be yanked: [start, end) of an entry's text.
struct YankUnit {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const YankUnit&) const = default;
};
// The units of `text` for yank type `type`: its headings (0) or the words of its headings (1,
// without a comma after them), then its page references as one unit.
std::vector<YankUnit> yank_units(std::string_view text, int type);

// Yanks into `line` (the line of entry `entry` on `line_row`, shown with `shown_number`); entry
// row 4 means no entry is listed above it, `listing_end` is the end of the listing. 1, or -10
// (nothing to yank from) or -35 (the line would be too long).
int yank_from_previous(std::string& line, std::int32_t entry, int entry_row,
                       std::int32_t listing_end, int line_row, std::int32_t shown_number);

}  // namespace veldor
