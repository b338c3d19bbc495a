// Stand-in until start-up is built: straight to the main menu.
#include "edit_main.h"

#include "leave_index.h"
#include "main_menu.h"

#include "console/program_hooks.h"

namespace veldor {

void install_edit_hooks()
{
    idle_autosave = autosave_when_idle;
}

void index_main(const std::vector<std::string_view>&)
{
    main_menu_loop(false);
}

}  // namespace veldor
