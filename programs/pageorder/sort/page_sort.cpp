/*
 * Sorts page references that may not all fit in memory. Entries from the reader are split into
 * records that fill the pool; a full pool is sorted and written out as a run file, while the last
 * run stays in memory. A merge then takes the lowest head again and again and writes it to a text
 * file or to the first batch of a new index. One reader serves the whole job, so the output step
 * can go on reading queries where the sorting input ended. Errors and a confirmed stop end the
 * program from inside these steps.
 */
#include "sort/page_sort.h"

#include "sort/batch_reader.h"
#include "sort/page_order_output.h"
#include "sort/page_runs.h"
#include "state/page_order_state.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "sortmerge/run_heads.h"

#include <memory>
#include <optional>

namespace veldor {

namespace {

constexpr int PROGRESS_ROW = 15;
constexpr int PROGRESS_STEP = 10;
constexpr int RUN_FULL = 0;
constexpr int BATCHES_READ = -1;

// F1 between records asks whether to stop; other keys are read and dropped.
void check_for_abandon()
{
    // The test for a waiting key comes first, so get_key is not called without one and the sort
    // does not pause. In mode 0 abandon_page_sort returns unless the answer is Y, and the sort
    // then carries on.
    if (key_waiting() && get_key(0, 0) == KEY_ABANDON)
        abandon_page_sort(0);
}

// The entry from the top of the screen, as much of it as leaves room for the message.
[[noreturn]] void too_many_references(std::string_view entry)
{
    clear_screen();
    // A screen of 25 rows and 80 columns shows at most 21 * 80 = 1680 characters of the entry;
    // substr takes a shorter one whole.
    const auto room = static_cast<std::size_t>((screen_rows - 4) * screen_cols);
    cprintf("%h%n%s\nToo many page references on this entry\nSplit it up and try again\n"
            "Press any key ==> ",
            0, colour_error, entry.substr(0, room));
    await_key();
    program_exit(0);
}

// Carries one sort from reading to finished output. An object serves for a single run(), because
// the reader's position, the counters and the result are not set back.
class PageSort {
public:
    PageSort(const PageSortJob& job, PagePool& pool, IndexChange* change)
        : job_(job), pool_(pool), change_(change), reader_(job.index_path), runs_(job.index_path)
    {
    }

    PageSortResult run()
    {
        // Comes before the loop that writes run files beside the same index, so it cannot meet
        // files of this run.
        remove_stale_page_runs(job_.index_path);
        // Each RUN_FULL gives one run file. On BATCHES_READ the loop ends with the remaining
        // records still in the pool, unsorted.
        while (unmerge_page_references() == RUN_FULL)
            write_run_file();
        cprintf("%h%nEntries = %w\x06", PROGRESS_ROW << 8 | 32, colour_information, records_);
        cprintf("%h Final block. Number of entries %d\x06", (PROGRESS_ROW + 1) << 8, pool_.size());
        // The last run is sorted in place and not written: the merge reads it from the pool, so
        // input that fits in one run needs no run file.
        sort_run();
        result_.run_files = runs_.count();
        // Must wait until the entries are read, since with queries wanted it reads on from the
        // same reader.
        open_page_order_output();
        merge();
        runs_.remove_all();
        if (text_file_)
            text_file_->finish();
        else
            stage_page_order_batches(*change_, job_.index_path, reader_, *batch_,
                                     static_cast<std::int32_t>(result_.records_written),
                                     job_.new_record_length);
        return result_;
    }

private:
    // Fills the pool with the records of the entries that follow. RUN_FULL when the pool is
    // full, BATCHES_READ when batches 1 to 10 are read (the records form the last run).
    int unmerge_page_references()
    {
        // Drops the records of the run before, which write_run_file has already saved.
        pool_.start_run();
        cprintf("%h%nReading ..\x06", PROGRESS_ROW << 8, colour_information);
        // A false from the pool goes back through unmerge_entry and ends in too_many_references.
        // records_ counts over all runs, while the pool's size covers the current one.
        const RecordSink sink = [this](std::string_view text, const PageKey& key) {
            if (!pool_.add(text, key))
                return false;
            ++records_;
            return true;
        };
        for (;;) {
            // Tested before an entry is taken from the reader, so none is in hand when the run
            // ends and the next call starts with the following entry.
            if (pool_.full())
                return RUN_FULL;
            std::string_view entry;
            if (reader_.read_next_entry(entry) == FINAL_BATCH_OPENED)
                return BATCHES_READ;
            // Counted ahead of the test below, so empty entries and marker records are included in
            // entries_read.
            if (++result_.entries_read % PROGRESS_STEP == 0) {
                cprintf("%h%n%w\x06", (PROGRESS_ROW + 1) << 8, colour_information,
                        result_.entries_read);
                check_for_abandon();
            }
            if (entry.empty() || is_marker_record(entry))
                continue;
            // At least 2000 bytes were free before this entry. Records with 50-character texts
            // take 71 bytes each, so 28 of them (1988 bytes) fit even then.
            if (!unmerge_entry(entry, job_.limits, job_.rule, sink))
                too_many_references(entry);
        }
    }

    void write_run_file()
    {
        // A full pool without a record: the run buffers have taken the whole pool.
        if (pool_.size() == 0 || runs_.count() == PAGE_RUNS_MOST)
            page_sort_failure("Veldor sort error - too many temporary files", "");
        const int run = runs_.count() + 1;
        cprintf("%h%nBlocks read: %d,  Entries: %w\x06", PROGRESS_ROW << 8 | 15,
                colour_information, run, records_);
        cprintf("%h%nSorting temporary file No %d. Number of entries %d\x06",
                (PROGRESS_ROW + 1) << 8, colour_information, run, pool_.size());
        sort_run();
        cprintf("%h%nWriting temporary file No %d\x06", (PROGRESS_ROW + 1) << 8,
                colour_information, run);
        // Needs the pool sorted, and takes a read buffer from it, so the next run has less room
        // than this one.
        runs_.write_run(pool_);
    }

    void sort_run()
    {
        pool_.sort();
        cprintf("%h%n%d sorted\x06", (PROGRESS_ROW + 2) << 8, colour_information, pool_.size());
    }

    void open_page_order_output()
    {
        if (job_.text_file) {
            text_file_.emplace(job_.text_file_name, job_.prefix);
            if (!job_.include_queries)
                return;
            std::string_view query;
            // The reader stopped on opening the final batch, so these reads give that batch's
            // entries. They are written ahead of the sorted records.
            while (reader_.read_next_entry(query) == ENTRY_READ)
                if (!is_marker_record(query))
                    text_file_->write(query);
            return;
        }
        batch_ = std::make_unique<PageOrderBatch>();
        if (!batch_->open(*change_, job_.index_path, 1, job_.new_record_length))
            page_sort_write_failure("Can't open new index: %s", "Can't open new index: %s",
                                    batch_file_name(job_.index_path, 1), FileStep::create,
                                    batch_->error());
        batch_->set_prefix(job_.prefix);
    }

    PageOrderWriter& writer()
    {
        // The cast gives both branches one type. open_page_order_output must have run, as batch_
        // is dereferenced when there is no text file.
        return text_file_ ? static_cast<PageOrderWriter&>(*text_file_) : *batch_;
    }

    // The runs merged, the memory run last among equal keys; with no run file the memory run
    // alone.
    void merge()
    {
        if (runs_.count() == 0)
            cprintf("%h%nWriting to disk ...\x06", (PROGRESS_ROW + 2) << 8, colour_information);
        std::vector<RunHead> heads = runs_.first_heads(pool_, job_.rule);
        PageOrderWriter& out = writer();
        // Slots count from 1, so 0 is free to mean that every run is used up, and the vector index
        // is slot - 1.
        for (std::size_t slot = lowest_run_head(heads); slot != 0;
             slot = lowest_run_head(heads)) {
            const RunHead& head = heads[slot - 1];
            const PageKey key = key_of_weights(head.weights);
            // Records arrive in rising key order: the first one fixes the lowest key, and the last
            // one to overwrite highest leaves the right value there.
            if (result_.records_written == 0)
                result_.lowest = key;
            result_.highest = key;
            if (++result_.records_written % PROGRESS_STEP == 0) {
                cprintf("%h%n%w Entries written\x06", (PROGRESS_ROW + 3) << 8,
                        colour_information, result_.records_written);
                check_for_abandon();
            }
            // The head is a reference into heads, which advance changes, so its text must be
            // written first.
            out.write(head.text);
            runs_.advance(heads, slot, pool_, job_.rule);
        }
    }

    // Held by reference: the caller's job must outlive the sort.
    const PageSortJob& job_;
    PagePool& pool_;
    // May be null for a text file; run() and open_page_order_output dereference it for an index.
    IndexChange* change_;
    BatchReader reader_;
    PageRuns runs_;
    PageSortResult result_;
    std::int64_t records_ = 0;
    std::optional<PageOrderTextFile> text_file_;
    std::unique_ptr<PageOrderBatch> batch_;
};

}  // namespace

PageSortResult run_page_sort(const PageSortJob& job, PagePool& pool, IndexChange* change)
{
    // program_exit leaves by throwing ProgramExit, so an early end unwinds this object too, and
    // the destructor of runs_ deletes the run files.
    PageSort sort(job, pool, change);
    return sort.run();
}

}  // namespace veldor
