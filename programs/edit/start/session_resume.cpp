#include "start/session_resume.h"

#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

constexpr std::int32_t NOTHING_TO_REPORT = 1;
// The statuses subprograms write when a job completed. Any other status is what the editing
// program left in the file (a job that failed, was stopped or has no report), whose row of the
// table would describe something else.
constexpr std::array<std::int16_t, 4> completion_statuses = {
    EXIT_PRINT, EXIT_UTILITIES, EXIT_TO_PAGE_ORDER, PAGE_SORT_REMOVED_STATUS};

}  // namespace

std::int32_t handover_status_message(std::int16_t status)
{
    if (std::find(completion_statuses.begin(), completion_statuses.end(), status) ==
        completion_statuses.end())
        return NOTHING_TO_REPORT;
    // The messages lie in two runs of the table, the later one 33 rows on.
    std::int32_t message = -(status + 23);
    if (message <= -33)
        message -= 33;
    return message;
}

bool resume_session(StartupState& state)
{
    if (index_path.empty())
        return false;
    const std::optional<std::int16_t> status = resume_from_handover_file(index_path);
    if (!status)
        return false;
    state.save_interval = SAVE_INTERVAL;
    SAVE_INTERVAL = 0;
    state.resumed_message = handover_status_message(*status);
    start_mode = START_FROM_HANDOVER;
    return true;
}

}  // namespace veldor
