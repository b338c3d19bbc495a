#pragma once
// Subheadings in page order (PGNO_SORT): runs of sibling subheadings in the page-sort table
// are ordered by the first page reference of their locators.

#include <cstdint>

namespace veldor {

// The result while the last run waits for more slots.
inline constexpr int ORDER_NEEDS_MORE_SLOTS = -1;

// With PGNO_SORT 0: 0 at once. Otherwise orders the runs of slots 0 to n-1 and gives every
// locator its tilde treatment, stopping with 0 once a run that ended reaches slot `limit`; at
// the end of the table the last run is ordered when `final` (0), else the locators stay as
// they are and the result is ORDER_NEEDS_MORE_SLOTS.
int order_subheadings_by_page(std::int32_t n, bool final, std::int32_t limit);

// Bubble sort of slots first..last by locators_out_of_order (reversed by REVERSE_ORDER); each
// slot keeps its position's `shared`. Off the screen it shows its progress on row 15.
void sort_run_by_locator(std::int32_t first, std::int32_t last);

// 1 when slot i must come after slot i + 1: see-also references by SEE_POS, then the first
// page reference of each by volume, roman pages by ROMAN_POS, then page value.
int locators_out_of_order(std::int32_t i);

}  // namespace veldor
