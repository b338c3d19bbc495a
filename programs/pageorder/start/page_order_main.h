#pragma once
// The page-order program: its start-up from the command line and the hand-over file, the
// option screens (unless -B), the page sort, its report and, for a page-order index, the
// definition and hand-over file that make the editing program open it in page order.

#include <span>
#include <string_view>

namespace veldor {

// Runs the program on its command-line arguments; it ends by throwing ProgramExit.
void page_order_main(std::span<const std::string_view> arguments);

}  // namespace veldor
