#pragma once
// Running the components on an open index, one after another in the same console: the editing
// program first and again after each job, the others as its exit code asks.

#include "launcher_state.h"

#include <string>
#include <vector>

namespace veldor {

// The file names of the components in the program folder.
inline constexpr const char* EDIT_COMPONENT = "vd9main.vdc";
inline constexpr const char* UTILITY_COMPONENT = "vd9util.vdc";
inline constexpr const char* PAGE_ORDER_COMPONENT = "vd9pgno.vdc";
inline constexpr const char* PRINT_COMPONENT = "vd9print.vdc";
inline constexpr const char* PAGINATION_COMPONENT = "vd9pagi.vdc";
inline constexpr const char* FONT_COMPONENT = "vdfont.vdc";

// Starts a component and waits for it: its exit status, 128 + signal when it was killed, -1
// with errno set when it could not be started (plat::proc::spawn_wait).
using ComponentStarter = int (*)(const std::string& program, const std::vector<std::string>& args);

// How the cycle ended.
enum class CycleEnd {
    end_launcher,  // the session is over (or a component could not run): the launcher ends
    left_open,     // the editing program was killed: the launcher ends, the index marked open
    close_index,   // the index is closed and the startup menu shown again
    recycle_index, // the same, after the recycle dialogue
    rename_index,  // the same, after the rename dialogue
};

// Runs the components on the index named in the state's argument list until an exit code ends
// the launcher or closes the index; reports a component that cannot be found or failed.
CycleEnd run_component_cycle(LauncherState& state, ComponentStarter start);

}  // namespace veldor
