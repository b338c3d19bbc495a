#pragma once
// Opening and closing the launcher's hold on an index: the open marker in its definition and
// the per-index entries of the argument list.

#include "launcher_state.h"

#include <string>

namespace veldor {

// When an index is open, writes "CLOSED: " into its definition and clears the open flag.
void close_index(LauncherState& state);

// Lets the index go without closing it: the editing program that had it open was killed, so
// its definition stays marked "OPEN: ".
void leave_index_marked_open(LauncherState& state);

// Closes the index and forgets it: the argument list back to its start-up part, the name and
// the backup and version-8 flags cleared, ready for the startup menu.
void restart(LauncherState& state);

// The index's definition file: the name (enclosing quotes removed) with ".vd9".
std::string definition_file(const std::string& index_name);

}  // namespace veldor
