#pragma once
// The editing session: when it began (carried across subprogram runs in the hand-over file), and
// whether this run has yet added its share to the index's total time.

#include "console/start_values.h"

#include <cstdint>

namespace veldor {

// Seconds since 1970.
inline std::int64_t session_start_time = 0;
// Set at start; cleared once the session's time has been added to TIME_SO_FAR, so that a run
// adds it once however often the report is shown.
inline bool session_time_not_counted = true;
// How the program started: 2 when it resumed a session from the hand-over file.
inline std::int32_t start_mode = 0;
inline constexpr std::int32_t START_FROM_HANDOVER = 2;

inline const StartValues session_start_values{session_start_time, session_time_not_counted,
    start_mode};

inline void reset_session()
{
    session_start_values.restore();
}

}  // namespace veldor
