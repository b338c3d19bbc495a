#pragma once
// The INDEX STATISTICS MENU: the reports on entry lengths, indexing density and page
// references per entry.

namespace veldor {

// Runs the menu until M, F1 or Enter.
void statistics_menu();

}  // namespace veldor
