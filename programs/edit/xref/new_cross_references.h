#pragma once
// While entries are added with automatic sort and merge on: the cross-references of the entry
// just added are looked up at once, and a target the index does not hold is reported on the
// bottom line.

#include <cstdint>
#include <string_view>

namespace veldor {

// Looks up each target of the entry the check passed last; `rows` is the screen's row count,
// `count` the entries + 1, and entries from `unsorted_from` on are new ones not yet sorted in.
void check_new_cross_references(int rows, std::int32_t count, std::int32_t unsorted_from);

// Whether one of the entries `from` to `count` - 1 begins with the target whose key is
// `target_key`; when none does, the target is reported (true when it was found).
bool report_unless_target_found(int rows, std::string_view target, std::string_view target_key,
                                std::int32_t from, std::int32_t count);

}  // namespace veldor
