#include "sortmerge/disk_sort.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/file_failure.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/job_layout.h"
#include "sortmerge/run_files.h"
#include "sortmerge/run_heads.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace veldor {

namespace {

// Each run's window is accounted in the pool, so that the blocks shrink as runs accumulate and
// a batch needs the same number of runs whatever holds the windows.
constexpr std::uint32_t RUN_WINDOW_BYTES = WINDOW_DATA + 2;

// Sets one window's room aside at the pool end; false when no room for text would be left.
bool set_aside_window()
{
    empty_pool_text();
    const std::uint32_t text_start = entry_pointers.size() > 1 ? entry_pointers[1] : pool_end;
    if (pool_end < text_start || pool_end - text_start <= RUN_WINDOW_BYTES)
        return false;
    pool_end -= RUN_WINDOW_BYTES;
    return true;
}

// What a disk sort leaves behind however it ends: no run files, the pool end as it was; and
// unless it succeeded, the batch's header row as it was (the blocks' dropped markers counted
// out of it belong to a batch file that was never replaced).
class DiskSortScope {
public:
    DiskSortScope(std::string_view index_path, BatchRow& row)
        : index_path_(index_path), row_(row), header_(row.header), pool_end_(pool_end)
    {
        sort_in_progress = {&row.file, pool_end, INSTASORT};
        sort_run_count = 0;
    }
    ~DiskSortScope()
    {
        remove_run_files(index_path_);
        pool_end = pool_end_;
        if (!succeeded_)
            row_.header = header_;
        reset_sort_in_progress();
    }
    DiskSortScope(const DiskSortScope&) = delete;
    DiskSortScope& operator=(const DiskSortScope&) = delete;

    void succeed() { succeeded_ = true; }

private:
    std::string_view index_path_;
    BatchRow& row_;
    BatchHeader header_;
    std::uint32_t pool_end_;
    bool succeeded_ = false;
};

// Sorts the block loaded into slots 1 to `entries`; its trailing deletion markers are counted
// out of the batch's header as for a whole batch. Returns the number of entries kept.
std::int32_t sort_block(std::int32_t entries, std::string_view index_path, int batch)
{
    const BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
    const std::int32_t before = header.record_count;
    sort_batch_in_memory(PointerTable(entry_pointers), 0, entries + 1, index_path, batch);
    return entries - (before - header.record_count);
}

// Writes the first `kept` entries of the pool to a new run file.
int write_run(std::string_view index_path, int run, std::int32_t kept)
{
    RunFile& slot = run_file(run);
    slot.file = plat::fs::create_temporary(run_file_name(index_path, run));
    if (!slot.file)
        return file_failure_message(errno, FileStep::create);
    cprintf(" Writing temporary file No %d\r", run);
    RecordWriter writer;
    writer.file = &slot.file;
    writer.mode = WriteMode::terminated;
    for (std::int32_t entry = 1; entry <= kept; ++entry)
        write_buffered_record(writer, pool_entry_text(entry));
    flush_record_writer(writer);
    slot.length = slot.file.tell();
    slot.remaining = kept;
    return 0;
}

// The merge's sources, numbered from 1: the batch file's sorted prefix, runs 1 to n, and the
// last block in the pool. Each offers its current record with the record's key weighed.
class MergeSources {
public:
    // `prefix` records of the batch file, of `record_count` records, are in order.
    MergeSources(plat::fs::File& batch_file, RecordWindow& prefix_window, std::int32_t prefix,
                 std::int32_t record_count, int runs, std::int32_t block)
        : batch_file_(batch_file), prefix_window_(prefix_window), prefix_left_(prefix),
          block_left_(block), heads_(static_cast<std::size_t>(runs) + 2)
    {
        if (prefix_left_ > 0)
            place_window(batch_file_, prefix_window_, 1, record_count);
        advance(1);
        for (int run = 1; run <= runs; ++run) {
            RunFile& slot = run_file(run);
            if (slot.remaining > 0) {
                --slot.remaining;
                take(static_cast<std::size_t>(run) + 1,
                     rewind_run(slot.file, slot.window, slot.length));
                failed_ = failed_ || slot.window.failed;
            }
        }
        advance(heads_.size());
    }

    std::span<const RunHead> heads() const { return heads_; }
    // A record of the batch file or of a run could not be read: the records taken are not all
    // the batch's.
    bool failed() const { return failed_; }

    // Source `source` moves on to its next record, or runs out.
    void advance(std::size_t source)
    {
        heads_[source - 1].live = false;
        if (source == 1) {
            if (prefix_left_ > 0) {
                --prefix_left_;
                take(source, read_window_record(batch_file_, prefix_window_));
                failed_ = failed_ || prefix_window_.failed;
            }
        } else if (source == heads_.size()) {
            if (block_left_ > 0) {
                --block_left_;
                take(source, pool_entry_text(++block_taken_));
            }
        } else {
            RunFile& slot = run_file(static_cast<int>(source) - 1);
            if (slot.remaining > 0) {
                --slot.remaining;
                take(source, next_window_record(slot.file, slot.window, RecordForm::terminated));
                failed_ = failed_ || slot.window.failed;
            }
        }
    }

private:
    void take(std::size_t source, std::string_view text)
    {
        RunHead& head = heads_[source - 1];
        head.live = true;
        head.text = text;
        assign_entry_order(text, head.weights);
    }

    plat::fs::File& batch_file_;
    RecordWindow& prefix_window_;
    std::int32_t prefix_left_;
    std::int32_t block_left_;
    std::int32_t block_taken_ = 0;
    std::vector<RunHead> heads_;
    bool failed_ = false;
};

// The running count of the merge is shown every so many records, and at the end: shown for
// every record it would cost as much as the merge itself.
constexpr std::int64_t COUNT_SHOWN_EVERY = 256;

// False when a record of a source could not be read: the merged file is then not the batch.
bool merge_sources(MergeSources& sources, RecordWriter& writer)
{
    job_line_room(1);
    cprintf("          Entries written\r");
    std::int64_t written = 0;
    for (std::size_t source;
         !sources.failed() && (source = lowest_run_head(sources.heads())) != 0;) {
        if (++written % COUNT_SHOWN_EVERY == 0)
            cprintf(" %ld\r", written);
        write_buffered_record(writer, sources.heads()[source - 1].text);
        sources.advance(source);
    }
    if (written % COUNT_SHOWN_EVERY != 0)
        cprintf(" %ld\r", written);
    return !sources.failed();
}

}  // namespace

int disk_sort_batch(std::string_view index_path, int batch, std::int32_t s,
                    plat::fs::BackgroundCommits* commits)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    job_line("Disk sort operating");
    // The batch file is held open by this program alone, so these names can only be what a
    // killed sort of this batch left; they are created exclusively below all the same. With
    // commits in flight, the batch before may still be taking its place under the merged
    // file's name, and the caller removed the leftovers before it.
    if (commits == nullptr)
        remove_stale_sort_files(index_path);
    DiskSortScope scope(index_path, row);
    const std::int32_t r = row.header.record_count;
    s = std::min(s, r - 2);
    if (!set_aside_window())
        return DISK_SORT_RESULT_NO_ROOM;

    // Blocks: every record behind the sorted prefix, one pool load at a time.
    RecordWindow window;
    std::int32_t last = s >= 1 ? s : -1;
    std::int32_t loaded = 0;
    for (;;) {
        const std::int32_t first = last + 2;
        loaded = load_batch_for_sort(row.file, first, r, window, index_path);
        if (window.failed)
            return MSG_ERROR_READING_FILE;
        if (loaded == r - 1)
            break;
        if (loaded < first)
            return DISK_SORT_RESULT_NO_ROOM;
        if (++sort_run_count > max_runs)
            return MSG_TOO_MANY_TEMPORARY_FILES;
        const std::int32_t entries = loaded - first + 1;
        job_line_room(1);
        cprintf("Sorting temporary file number %d. Number of entries %ld", sort_run_count,
                entries);
        clear_to_eol();
        const int result =
            write_run(index_path, sort_run_count, sort_block(entries, index_path, batch));
        if (result != 0)
            return result;
        last = loaded - 1;
        if (!set_aside_window())
            return DISK_SORT_RESULT_NO_ROOM;
    }
    const std::int32_t entries = loaded - last - 1;
    job_line(" Final block. Number of entries %d", entries);
    const std::int32_t block = sort_block(entries, index_path, batch);
    job_line(" Writing final file");
    set_sorted_prefix_words(row.header, std::max(row.header.record_count - 2, 0));

    if (commits != nullptr)
        wait_for_batch_commits(*commits);
    BatchRewrite rewrite(batch_file_name(index_path, batch), merged_file_name(index_path));
    if (!rewrite.replacement->file())
        return file_failure_message(errno, FileStep::create);
    begin_batch_rewrite(rewrite, batch);
    MergeSources sources(row.file, window, s >= 1 ? s + 1 : 0, r, sort_run_count, block);
    // The merged file is dropped unless every record was read: the batch stays as it was.
    if (!merge_sources(sources, rewrite.writer))
        return MSG_ERROR_READING_FILE;
    finish_batch_rewrite(rewrite, commits);
    row.file.close();  // the old file's handle: only read, and replaced or about to be
    forget_cached_entry();
    scope.succeed();
    return 0;
}

}  // namespace veldor
