#pragma once
// The tags a merge appends to an entry whose page or volume numbers lie outside the ranges the
// index accepts: one short text in braces for each finding of page_range_flags, so that the
// user can find such entries afterwards.

#include "indexdata/page_ref_record.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// The tag of each RANGE_ bit, lowest bit first.
struct RangeTag {
    int bit;
    const char* text;
};
extern const std::array<RangeTag, 9> range_tags;

// Appends `tag` when the text's length plus the tag's is at most `limit`; true when appended.
bool append_if_fits(std::string_view tag, std::string& text, std::size_t limit);

// Appends the tag of each bit set in `range_tag_flags`, in the order of range_tags, each only
// when it fits within `limit` (so a long tag left out does not keep a shorter later one out).
void append_page_range_tags(int range_tag_flags, std::string& text, std::size_t limit);

// `range_tag_flags` without the bits whose tag references 1 to n of `list` carry already (a
// heading merged before): a merge tags a heading once.
int untagged_range_flags(int range_tag_flags, std::span<const PageRef> list, int n);

}  // namespace veldor
