#pragma once
// The first-time startup screen: what to check before working (the Greek letters as a test of
// the console font, the screen size and position), with a menu that opens the help on each.

namespace veldor {

// Shows the screen and its help menu until Continue or Esc.
void first_time_startup_screen();

}  // namespace veldor
