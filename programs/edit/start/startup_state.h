#pragma once
// What the steps of vd9main's start-up hand on to each other.

#include "start/edit_command_line.h"

#include <cstdint>
#include <optional>

namespace veldor {

struct StartupState {
    EditCommandLine command_line;
    // The idle autosave interval the session will run with; SAVE_INTERVAL stays 0 meanwhile,
    // so that nothing is saved while starting.
    std::int32_t save_interval = 300;
    // The message of a returning subprogram, when the session resumed from the hand-over file
    // (1: nothing to report).
    std::optional<std::int32_t> resumed_message;
    bool new_index = false;
    bool sort_definition_found = false;
    bool merge_definition_found = false;
    // The table of authorities is to be generated afresh, or loaded from the index's ".toa".
    bool regenerate_authority_table = false;
    bool load_authority_table = false;
};

}  // namespace veldor
