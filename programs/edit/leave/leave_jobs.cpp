#include "leave/leave_jobs.h"

#include "leave/leave_finish.h"
#include "leave/leave_index.h"
#include "xref/xref_records.h"
#include "xref/xref_tagging.h"

#include "console/formatted_output.h"
#include "console/message_box.h"
#include "console/recovery_jump.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_driver.h"

#include <string>

namespace veldor {

namespace {

// Nothing for the main menu to report: the job's own screen said why it stopped.
constexpr int NOTHING_TO_REPORT = 1;

// How a job went, for the main menu and for what follows it.
struct JobOutcome {
    int message = NOTHING_TO_REPORT;
    bool merged = false;  // a merge ran to its end, so its cross-reference check may tag
};

// A merge that ran short never reports itself completed: a pool too small says so, a batch
// left as it was says why it was left, and an abandoned merge has said so on its own screen.
JobOutcome merge(std::string_view index_path, bool chained, int completed)
{
    const int result = merge_index(index_path, chained);
    RENUM = 0;
    VOL_RENUM = 0;
    switch (result) {
    case 0: return {completed, true};
    case MERGE_RESULT_BATCH_LEFT: return {merge_left_because, true};
    case MERGE_RESULT_ABANDONED: return {NOTHING_TO_REPORT, false};
    default: return {result, false};
    }
}

JobOutcome sort_then_merge(std::string_view index_path, int code)
{
    if (code == LEAVE_MERGE)
        return merge(index_path, false, MSG_MERGE_COMPLETED);
    const int sorted =
        sort_index(index_path, code == LEAVE_SORT ? SORT_WITH_MENU : SORT_CHAINED);
    // A pool without room for the sort sorted nothing, so no merge follows.
    if (sorted == SORT_RESULT_NO_ROOM)
        return {MSG_MEMORY_FULL, false};
    if (sorted == SORT_RESULT_DONE_MERGE_NEXT)
        return merge(index_path, true, MSG_SORT_MERGE_COMPLETED);
    return {-(23 + sorted), false};
}

// Every batch's header carries the index's next entry number. A merge that joined entries, or
// a sort that dropped its markers, kept the count from before in the headers it wrote: they
// are written with the count as it now is, so that a later save or merge changes none of them.
void count_entries_in_every_header()
{
    for (int batch = 1; batch <= final_batch; ++batch) {
        if (batch_table[static_cast<std::size_t>(batch)].header.next_entry_number != entry_count) {
            write_all_batch_headers(entry_count);
            return;
        }
    }
}

// Back from a sort or merge: the batches opened and counted again, the pool laid out anew.
void take_up_index_again(std::string_view index_path, bool merged)
{
    clear_screen();
    entry_count = open_batches(index_path) + 1;
    count_entries_in_every_header();
    if (merged)
        tag_bad_cross_references();
    else
        // Nothing is tagged, and no later merge takes this one's check for its own.
        reset_xref_records();
    if (CROSS_REFERENCE)
        plat::fs::remove(batch_file_name(index_path, cross_reference_batch));
    measure_free_disk_bytes();
    layout_memory_pool();
}

// The batches closed for the save are opened again; one that will not open is reported and
// the session ends saved, since entries can no longer be stored in it.
int write_to_disk(std::string_view index_path)
{
    bool all_open = true;
    for (int batch = 1; batch <= final_batch; ++batch) {
        if (open_batch_file(index_path, batch) == 0)
            continue;
        all_open = false;
        MessageBox box;
        const MessageBoxGuard guard{box};
        message_box_create(box,
                           "There was an error saving the index\nYou are recommended to make a "
                           "backup file\nthe exit and re-open the index",
                           colour_question, 3, screen_rows - 16);
        message_box_wait(box);
    }
    if (!all_open)
        finish_session(index_path, EXIT_END_SESSION);
    return MSG_INDEX_WRITTEN;
}

}  // namespace

int run_in_process_job(int code, std::string_view index_path)
{
    if (code == LEAVE_WRITE_TO_DISK)
        return write_to_disk(index_path);
    JobOutcome outcome;
    try {
        outcome = sort_then_merge(index_path, code);
    } catch (const RecoveryJump&) {
        // The user abandoned the sort, which said "Sorting interrupted": no merge ran, nothing
        // was completed, and nothing is tagged.
        outcome = {};
    } catch (const plat::con::TerminalGone&) {
        // The user has gone during a menu or a message of the job: the index is taken up as
        // after an abandoned job, so that the save on the way out starts from it.
        take_up_index_again(index_path, false);
        throw;
    }
    take_up_index_again(index_path, outcome.merged);
    return outcome.message;
}

}  // namespace veldor
