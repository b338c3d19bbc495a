#pragma once
// The screen shown before anything is printed: which printer the output goes to (the system's
// default print queue, or PDF files when there is none), and the choice to print, to look
// again after changing the default, or to give up.

#include <string>

namespace veldor {

// The destination printing goes to now, as the check screen names it.
std::string checked_printer_name();

// Shows the screen until the user continues (true) or abandons with the menu or Esc (false).
bool printer_check();

}  // namespace veldor
