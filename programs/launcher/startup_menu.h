#pragma once
// The STARTUP screen: the launcher's first menu, shown when no index was named on the command
// line and again after every index is closed.

namespace veldor {

// Draws the screen (with the line that help is loading when `last_choice` was a help item) and
// runs the menu from item `highlighted`: the item chosen (StartupItem), or STARTUP_EXIT for Esc.
int run_startup_menu(int highlighted, int last_choice);

}  // namespace veldor
