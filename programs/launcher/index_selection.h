#pragma once
// Choosing the index the components run on: from the command line or the STARTUP menu, as a
// new index, an existing one, a version-8 one (converted) or a new one loaded from a backup;
// the name checked, the open marker written and the index's entries added to the argument list.

#include "launcher_state.h"

#include <string>

namespace veldor {

// What the launcher does after the selection.
enum class Selection {
    index_chosen,  // the state names the index, its entries are in the argument list
    end_launcher,
};

// Runs the STARTUP menu (or takes `command_line_name` when it is not empty) until an index is
// chosen or the user leaves. The state's last_choice says which item the menu highlights.
Selection choose_index(LauncherState& state, const std::string& command_line_name);

// The new index a backup is loaded into: `base` (the backup's path without extension) with "X",
// or, when an index of the base's name exists, the base numbered with '_' and "X". Empty when no
// such name can be made.
std::string backup_index_name(const std::string& base);

}  // namespace veldor
