#pragma once
// The default folder is shared by every session of the programs: the launcher's and those of
// programs started on their own. Each holds the folder shared while it runs; one that finds no
// other session there removes the unfinished copies of the folder's shared files (the unicode
// table the programs hand on, the initialisation file, the default configuration files) that a
// killed session left, since nobody can be writing them then.

#include "console/component_switches.h"
#include "platform/files.h"

#include <string_view>

namespace veldor {

// This process's hold on the default folder; closed when it holds none.
inline plat::fs::File default_folder_hold;

// Lets go of the default folder.
void reset_default_folder_hold();

// Whether `name` (without its folder) is one of the files the programs share in the default
// folder.
bool is_shared_default_file(std::string_view name);

// Holds `folder` (the default folder) for this session, after removing the unfinished copies of
// its shared files when no other session holds it. A folder that cannot be opened is not held.
void hold_default_folder(std::string_view folder);

// The folders and index a component is started with: -D becomes the default folder (held for
// the session, as it stays when not given), -P the program folder, -N the index.
void apply_component_folders(const ComponentSwitches& switches);

}  // namespace veldor
