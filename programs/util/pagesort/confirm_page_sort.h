#pragma once
// The P command of the utilities menu: before the index is put into page-number order, the user
// sees the disk space it needs at least and the space there is, and confirms.

namespace veldor {

// The page sort adds three characters to every record, so a record length above this is refused.
inline constexpr int PAGE_SORT_LONGEST_RECSIZE = 3000;

// Refuses an index whose records are too long for the page sort; otherwise shows the warning
// with the space needed and available and ends the program with 2 (the launcher runs the page
// sort) when the user answers Y. Returns to the menu otherwise.
void confirm_page_sort();

}  // namespace veldor
