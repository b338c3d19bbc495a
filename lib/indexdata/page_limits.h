#pragma once
// Checking references against the page and volume numbers the index accepts.

#include "indexdata/page_ref_record.h"

#include <cstdint>
#include <span>

namespace veldor {

// The findings of check_page_ranges, one bit each.
inline constexpr int RANGE_PAGE_LOW = 1;
inline constexpr int RANGE_PAGE_HIGH = 2;
inline constexpr int RANGE_VOLUME_LOW = 4;
inline constexpr int RANGE_VOLUME_HIGH = 8;  // the index uses volume numbers
inline constexpr int RANGE_ROMAN_PAGE_LOW = 16;
inline constexpr int RANGE_ROMAN_PAGE_HIGH = 32;
inline constexpr int RANGE_ROMAN_VOLUME_LOW = 64;
inline constexpr int RANGE_ROMAN_VOLUME_HIGH = 128;
inline constexpr int RANGE_VOLUME_PRESENT = 256;  // a volume in an index not known to use them

// The lowest and highest numbers of page references 1 to n of `list`, starts and ends alike: a
// text above 0 as an arabic number counts as arabic, any other non-empty text by its roman
// value. Cross-references and empty texts take no part.
struct PageRangeSpan {
    bool any_page = false;
    bool any_volume = false;
    bool any_roman_page = false;
    bool any_roman_volume = false;
    std::int64_t lowest_page = 0, highest_page = 0;
    std::int64_t lowest_volume = 0, highest_volume = 0;
    std::int64_t lowest_roman_page = 0, highest_roman_page = 0;
    std::int64_t lowest_roman_volume = 0, highest_roman_volume = 0;
};
PageRangeSpan page_range_span(std::span<const PageRef> list, int n);

// The findings over references 1 to n as RANGE_ bits (the merge's tags).
int page_range_flags(std::span<const PageRef> list, int n);

// Non-interactive: page_range_flags. Interactive (a new entry): lists the findings in a box and
// asks "Press A to accept M to Modify ==>"; the first volume met in an index that has not said
// whether it uses volume numbers asks that. 0 accepted, -1 the user modifies the entry.
int check_page_ranges(std::span<const PageRef> list, int n, bool interactive);

}  // namespace veldor
