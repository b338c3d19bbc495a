#pragma once
// The run of the page sort with the options chosen, its report, and for the page-order index
// the new definition and hand-over file, put in place with the new batches in one change.

namespace veldor {

// Ends the program: 0 once the page sort completed (or was refused before anything changed).
[[noreturn]] void run_page_order();

}  // namespace veldor
