#pragma once
// The QUICK SETUP MENU: saves the layout as a quick setup file or loads one.

namespace veldor {

// Runs until F1, Ctrl-Q or Enter.
void quick_setup_menu();

}  // namespace veldor
