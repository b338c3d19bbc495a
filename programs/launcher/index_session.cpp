#include "index_session.h"

#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "platform/files.h"

namespace veldor {

std::string definition_file(const std::string& index_name)
{
    return strip_quotes(index_name) + ".vd9";
}

void close_index(LauncherState& state)
{
    if (!state.index_open)
        return;
    set_open_marker(definition_file(state.index_name), "CLOSED: ");
    // A hand-over file still there has no program left to read it (the session ended in a
    // component other than the editing program, which would have read it and deleted it).
    const std::string handover = handover_file_name(strip_quotes(state.index_name));
    if (plat::fs::exists(handover))
        plat::fs::remove(handover);
    state.index_open = false;
}

void leave_index_marked_open(LauncherState& state) { state.index_open = false; }

void restart(LauncherState& state)
{
    close_index(state);
    state.index_name.clear();
    state.arguments.cut_to_start_up_part();
    state.loading_backup = false;
    state.backup_file.clear();
    // The converted index is closed: its old definition is no longer the launcher's to remove.
    state.version8_converted = false;
}

}  // namespace veldor
