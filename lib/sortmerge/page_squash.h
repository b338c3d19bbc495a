#pragma once
// Turning one reference back into text, with its range end shortened in a house style.

#include "indexdata/page_ref_record.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

// The longest text of one reference.
inline constexpr std::size_t PAGE_REF_TEXT_LIMIT = 3003;

// Appends the reference's text to `out`, at most PAGE_REF_TEXT_LIMIT characters of it: a
// cross-reference's target, or the page reference with its markup, volumes and range end
// (squashed first, which may shorten `to_page`). Squashing an end already short changes nothing,
// so the same record always gives the same text.
void page_ref_to_text(std::string& out, PageRef& ref);

// Shortens the range end in place: with SQUASH off back to the form it was typed in (unless
// renumbering moved the range), with it on in the style SQUASH_TYPE (0 maximum, 1 Oxford,
// 2 Chicago, 3 unsquashed, 4 modified Chicago, 5 Penguin, 6 Chicago 15th edition). Ranges that
// repeat their volume, roman ranges, ends longer than their start and ends whose volume has
// markup of its own are left alone.
void squash_page_range(PageRef& ref);

// Where the Chicago 15th edition form of `end` begins within it.
std::size_t shorten_range_end(std::string_view start, std::string_view end);

}  // namespace veldor
