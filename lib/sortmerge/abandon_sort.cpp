#include "sortmerge/abandon_sort.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/recovery_jump.h"
#include "console/yes_no.h"
#include "indexdata/memory_pool.h"
#include "platform/console_device.h"
#include "sortmerge/job_layout.h"
#include "sortmerge/run_files.h"

namespace veldor {

// The index path names the disk sort's run files, which an abandoned sort deletes. Only the
// sort's own temporaries go: the index's other files are the user's.
void check_abandon_sort(std::string_view index_path)
{
    if (!key_waiting())
        return;
    const KeyCode key = get_key(0, 0);
    if (key != KEY_ESCAPE && key != KEY_ABANDON)
        return;
    // On a row of its own, which the sort's progress goes on beside once it is answered no.
    const JobQuestion question(true);
    cprintf("Abandon sort (Y or N)? ");
    const JobLinesWhileWaiting kept;
    // A hang-up meanwhile abandons the sort, so that the program leaves from an index as
    // it was before the sort.
    const int answer = [] {
        try {
            return wait_option_key("YN\r", 'N', HELP_PAGE_NOT_READY);
        } catch (const plat::con::TerminalGone&) {
            return static_cast<KeyCode>('Y');
        }
    }();
    if (answer == 'N') {
        question.take_back();
        return;
    }
    if (sort_in_progress.batch_file)
        sort_in_progress.batch_file->close();
    remove_run_files(index_path);
    job_new_line();
    job_line("Sorting interrupted            ");
    // Only a sort that said what to put back has anything to put back.
    if (sort_in_progress.pool_end != 0) {
        pool_end = sort_in_progress.pool_end;
        INSTASORT = sort_in_progress.instasort;
    }
    reset_sort_in_progress();
    throw RecoveryJump{1};
}

}  // namespace veldor
