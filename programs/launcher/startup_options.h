#pragma once
// The STARTUP OPTIONS menu of the launcher: the console's size, automatic sorting and the code
// page for the session, and saving the size, code page and font in veldor.ini.

#include "component_arguments.h"

namespace veldor {

// Runs the menu until Finished (veldor.ini written), Quit or Esc. A resize or an "-A" appended
// to `arguments` stays in force whichever way the menu ends.
void startup_options_menu(ComponentArguments& arguments);

}  // namespace veldor
