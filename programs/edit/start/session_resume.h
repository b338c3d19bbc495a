#pragma once
// Taking the session over from the hand-over file a returning subprogram left.

#include "start/startup_state.h"

#include <cstdint>

namespace veldor {

// The main menu's message for a subprogram's status: its completion message, or 1 (nothing to
// report) for a status that reports no completed job.
std::int32_t handover_status_message(std::int16_t status);

// Reads and deletes the index's hand-over file when there is one: the session's settings, its
// autosave interval into `state` (SAVE_INTERVAL stays 0 while starting), the status as the
// message to show. Returns whether the session resumed.
bool resume_session(StartupState& state);

}  // namespace veldor
