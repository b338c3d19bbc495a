#pragma once
// The page-reference report: how many entries have each number of page references, and the
// entries with more than a maximum tagged in the index, printed, or listed in a file.

#include <string>
#include <string_view>

namespace veldor {

// The longest text tagging appends (page_ref_tag).
inline constexpr std::size_t PAGE_REF_TAG_MAX = 9;

// The file the entries with too many references are listed in: the index path with ".EXC".
std::string excess_list_name();

// Two passes over batches 1 to 10: the first counts, the options screen shows the table, the
// second acts on the entries with too many references.
void check_page_references();

}  // namespace veldor
