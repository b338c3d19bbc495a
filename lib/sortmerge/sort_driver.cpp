#include "sortmerge/sort_driver.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/file_failure.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/message_table.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/batch_left.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/cross_reference_records.h"
#include "sortmerge/disk_sort.h"
#include "sortmerge/job_layout.h"
#include "sortmerge/run_files.h"
#include "sortmerge/sort_ahead.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_menus.h"
#include "sortmerge/sort_settings.h"
#include "sortmerge/sorted_prefix.h"

#include <optional>
#include <string>
#include <vector>

namespace veldor {

namespace {

// However the sort ends (done, abandoned, or the program ending), the pool end, the run table
// and CHAIN_FLAG are left as a finished sort leaves them.
class SortScope {
public:
    SortScope() : pool_end_(pool_end), chain_(CHAIN_FLAG) {}
    ~SortScope()
    {
        reset_run_files();
        pool_end = pool_end_;
        CHAIN_FLAG = chain_;
    }
    SortScope(const SortScope&) = delete;
    SortScope& operator=(const SortScope&) = delete;

private:
    std::uint32_t pool_end_;
    std::int16_t chain_;
};

// The key builder of entries, which keys batch 12's targets while that batch is sorted.
SortKeyFn entry_key_fn = make_sort_key_simple;

// A record of batch 12 is keyed by its target alone: the check walks each letter batch forward
// (going back only to the start of a main heading's run of records), so the targets must come in
// the order of the entries' keys, a shorter target before a longer one it begins. Keyed whole, the code byte (skipped in the tables) would join the referring heading
// to the target, and "Dog" referred from "Zebra" would sort after "Dogma". The target is keyed
// as the heading it names, as the check looks it up: read whole, with or without the page
// blocker the merge writes only where the record needs it ("Route 6" sorts as "Route 6~!~").
std::string_view cross_reference_key(std::string_view record, SortKeyBuffer key)
{
    return heading_sort_key(xref_record_target(record), key, entry_key_fn);
}

// While batch 12 is sorted its records are keyed by their targets; the entries' builder is back
// however the sort ends.
class TargetKeys {
public:
    TargetKeys()
    {
        entry_key_fn = sort_key_fn;
        sort_key_fn = cross_reference_key;
    }
    ~TargetKeys() { sort_key_fn = entry_key_fn; }
    TargetKeys(const TargetKeys&) = delete;
    TargetKeys& operator=(const TargetKeys&) = delete;
};

void show_heading(std::string_view index_path, int mode, int first, int last, std::int64_t free)
{
    clear_screen();
    show_error(MSG_PRESS_F1_TO_INTERRUPT, ERROR_BOTTOM_LINE);
    set_cursor(0, 0);
    if (mode == SORT_CROSS_REFERENCES)
        cprintf("Sorting cross-reference list\n");
    else
        cprintf("Sorting \x02%s\x01  %s from batch \x02%d\x01 to \x02%d\x01\n", index_path,
                SORT_FLAG == 1 ? "Letter by letter" : "Word by word", first, last);
    if (CHAIN_FLAG)
        cprintf("Going to \x02MERGE\x01 when done\n");
    cprintf("%ld bytes available\n", free);
}

// The sorted-prefix word the sort of a batch starts from.
std::int32_t starting_prefix(BatchHeader header)
{
    return RE_SORT == 1 ? 0 : current_sorted_prefix(header);
}

// Whether the batch needs sorting and a sort in memory may be tried.
bool sorts_in_memory(const BatchHeader& header)
{
    const std::int32_t r = header.record_count;
    return r >= 3 && starting_prefix(header) != r - 2 && r < entry_capacity - 1;
}

// The batches from first to last that workers may sort ahead.
std::vector<SortAheadJob> jobs_ahead(int first, int last)
{
    std::vector<SortAheadJob> jobs;
    for (int batch = first; batch <= last; ++batch) {
        const BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
        if (sorts_in_memory(header))
            jobs.push_back({batch, header, starting_prefix(header)});
    }
    return jobs;
}

void show_batch_line(int batch, std::int32_t r)
{
    job_line("Batch \x02%d\x01: \x02%ld\x01 entries", batch, r - 1);
}

// A batch a worker sorted: its lines as the sort in memory shows them, and its new file handed
// to `commits`.
void put_in_place(int batch, BatchSortedAhead& sorted, plat::fs::BackgroundCommits& commits)
{
    BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
    const std::int32_t r = header.record_count;
    set_cursor_shape(CURSOR_BLOCK);
    job_line_room(1);
    if (sorted.ordered)
        cprintf(" %ld sorted\r", r - 2);
    header = sorted.header;
    if (!sorted.replacement->file())
        fatal_error(sorted.failure, ERROR_BOX);
    cprintf(" %ld Writing to disk\r", header.record_count - 2);
    if (sorted.failure != 0)
        fatal_error(sorted.failure, ERROR_BOX);
    if (!commits.start(std::move(sorted.replacement)))
        fatal_error(file_failure_message(commits.error(), FileStep::replace), ERROR_BOX);
    forget_cached_entry();
}

// How the sort of one batch ended.
enum class BatchSorted {
    sorted,
    // The pool could not hold even the disk sort.
    no_room,
    // A record of the batch, or of a run made of it, could not be read: the batch stays as it
    // was.
    unreadable,
};

// Sorts one batch. The sorted batch is put in place by `commits` while the next one is sorted.
BatchSorted sort_batch(std::string_view index_path, int batch,
                       plat::fs::BackgroundCommits& commits, SortAhead& ahead)
{
    reset_run_files();
    check_abandon_sort(index_path);
    BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
    const std::int32_t r = header.record_count;
    const std::int32_t s = starting_prefix(header);
    if (r < 3 || s == r - 2) {
        job_line("Batch %d already sorted", batch);
        return BatchSorted::sorted;
    }
    std::optional<BatchSortedAhead> sorted =
        ahead.take(batch, [index_path] { check_abandon_sort(index_path); });
    if (sorted) {
        show_batch_line(batch, r);
        if (sorted->read_failed)
            return BatchSorted::unreadable;
        put_in_place(batch, *sorted, commits);
        return BatchSorted::sorted;
    }
    // The box has said why.
    if (open_batch_file(index_path, batch) != 0)
        program_exit(1);
    show_batch_line(batch, r);
    plat::fs::File& file = batch_table[static_cast<std::size_t>(batch)].file;
    if (r < entry_capacity - 1) {
        const std::int32_t in_memory = sort_and_rewrite_batch(index_path, batch, s, &commits);
        if (in_memory >= 0)
            return BatchSorted::sorted;
        if (in_memory == BATCH_UNREADABLE) {
            file.close();
            return BatchSorted::unreadable;
        }
    }
    const int result = disk_sort_batch(index_path, batch, s, &commits);
    if (result == DISK_SORT_RESULT_NO_ROOM || result == MSG_ERROR_READING_FILE) {
        file.close();
        return result == MSG_ERROR_READING_FILE ? BatchSorted::unreadable : BatchSorted::no_room;
    }
    if (result != 0)
        fatal_error(result, ERROR_BOX);
    return BatchSorted::sorted;
}

// The batch of a range letter; -1 for a letter no batch holds.
int range_batch(std::int16_t letter)
{
    return letter >= 0 && letter <= 255 ? letter_batch(static_cast<unsigned char>(letter)) : -1;
}

}  // namespace

int sort_index(std::string_view index_path, int mode)
{
    collate_table = &WBW_TABLE;
    DRIVE = static_cast<std::uint8_t>(index_path.empty() ? '/' : index_path[0]);
    if (mode == SORT_WITH_MENU) {
        if (sort_subprogram_menu() == SORT_MENU_BACK)
            return SORT_RESULT_DONE;
    } else {
        CHAIN_FLAG = 1;
    }
    const SortScope scope;
    const std::int64_t free = layout_pool_for_sort(SORT_POOL_SPARE);
    if (free < 0)
        return SORT_RESULT_NO_ROOM;
    set_sort_comparison();
    const std::int16_t chain = CHAIN_FLAG;
    int first = cross_reference_batch;
    int last = cross_reference_batch;
    std::optional<TargetKeys> target_keys;
    if (mode == SORT_CROSS_REFERENCES) {
        CHAIN_FLAG = 0;
        target_keys.emplace();
    } else {
        first = range_batch(FIRST);
        last = range_batch(LAST);
    }
    show_heading(index_path, mode, first, last, free);
    const JobScreen job_screen;
    // A letter outside every batch's group (possible through the merge definition's wider
    // limits) gives an empty range rather than batches that do not exist.
    if (first < 0 || last < 0) {
        job_line("No batch holds the letters \x02%c\x01 to \x02%c\x01", static_cast<char>(FIRST),
                 static_cast<char>(LAST));
        first = 1;
        last = 0;
    }
    // What a killed sort left; from here on the merged file's name may be in use.
    remove_stale_sort_files(index_path);
    plat::fs::BackgroundCommits commits;
    SortAhead ahead(index_path, jobs_ahead(first, last));
    bool batch_left = false;
    try {
        for (int batch = first; batch <= last; ++batch) {
            const BatchSorted sorted = sort_batch(index_path, batch, commits, ahead);
            if (sorted == BatchSorted::no_room) {
                wait_for_batch_commits(commits);
                return SORT_RESULT_NO_ROOM;
            }
            if (sorted == BatchSorted::unreadable) {
                // On the batch's own line, over its progress, and as the last report, which
                // stays in view whatever lines follow.
                const std::string line =
                    batch_left_line(MSG_ERROR_READING_FILE, batch, "unsorted");
                job_line("\r%s", line);
                show_job_report(index_report_lines(index_path, {}, {}, line));
                batch_left = true;
            }
        }
    } catch (...) {
        // An abandoned or ended sort still puts every finished batch in place, whose header
        // already says it is sorted; one that cannot be put in place ends the program as a full
        // disk does.
        wait_for_batch_commits(commits);
        throw;
    }
    wait_for_batch_commits(commits);
    if (batch_left) {
        // Not complete: the sort ends with what stopped it, over its progress and beside its
        // last report, and no merge follows.
        end_interrupt_message();
        ClosingLines closing{error_message(MSG_ERROR_READING_FILE)->message, {}, true};
        show_closing_lines(closing);
        wait_under_closing_lines(closing);
        return SORT_RESULT_READ_FAILED;
    }
    job_line("Sorting complete       ");
    return chain ? SORT_RESULT_DONE_MERGE_NEXT : SORT_RESULT_DONE;
}

}  // namespace veldor
