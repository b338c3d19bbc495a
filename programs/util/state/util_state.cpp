/*
 * Resets the state shared by a run and ends the run in good order. util_exit relies on flags set
 * elsewhere: one says that the lists exist, the other that a hand-over status has already been
 * written.
 */
#include "state/util_state.h"

#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/code_pairs.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/word_lists.h"

namespace veldor {

void reset_util_state()
{
    util_k_file.reset();
    index_drive = 0;
    util_page_ref_area.clear();
    util_work_buffer = {};
    page_ref_tag = DEFAULT_PAGE_REF_TAG;
    util_lists_created = false;
    started_handover_status.reset();
    handover_status_written = false;
}

// 'C' is 67 and gives 3; UTIL_NETWORK_DRIVE gives 9936.
int util_drive_number(int drive) { return drive - 64; }

void util_exit(int code)
{
    if (util_lists_created) {
        code_pairs_destroy(pair_table);
        keyword_list_destroy(keyword_table);
        util_lists_created = false;
    }
    // Completion is not written when the session ends, when the run did not begin with a pending
    // job, or when a more specific status is already in the file.
    if (code != UTILITY_EXIT_END_SESSION && started_handover_status == JOB_PENDING_STATUS &&
        !handover_status_written)
        write_handover_file(index_path, static_cast<std::int16_t>(EXIT_UTILITIES));
    set_cursor(0, screen_rows - 2);
    program_exit(code);
}

}  // namespace veldor
