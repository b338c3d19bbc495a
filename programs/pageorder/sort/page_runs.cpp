/*
 * Writes full pools out as temporary run files and later feeds their records back, one head per
 * run, for merging with what is still in memory. The pool must be sorted before write_run, as
 * records go out in its order. first_heads comes before any advance, since it rewinds the files
 * and resets the position in memory. The run files are removed with the object.
 */
#include "sort/page_runs.h"

#include "sort/buffered_file.h"
#include "state/page_order_state.h"

#include <cerrno>
#include <string>

namespace veldor {

PageRuns::~PageRuns() { remove_all(); }

void PageRuns::check_read(const Run& run)
{
    // A read that failed, or met the file's end before what was written to it.
    if (run.window.failed)
        page_sort_failure("Can't read temporary file - Disk error?", "", "Press any Key ==> ");
}

void PageRuns::write_run(PagePool& pool)
{
    auto run = std::make_unique<Run>();
    run->name = page_run_file_name(index_path_, count() + 1);
    plat::fs::File file = plat::fs::create_temporary(run->name);
    if (!file)
        page_sort_write_failure("Can't open %s", "Can't open %s", run->name, FileStep::create,
                                errno);
    BufferedFile out(std::move(file));
    // Kept in the list at once, so that a failure below still removes it.
    Run& kept = *runs_.emplace_back(std::move(run));
    bool written = true;
    for (std::int32_t i = 0; i < pool.size() && written; ++i) {
        const std::string_view text = pool.text(i);
        // The extra byte is the zero behind the text, by which the records are told apart when
        // read back.
        written = out.add({text.data(), text.size() + 1});
    }
    written = written && out.flush();
    // Handed back even after a failed write, so that remove_all can close the file before removing
    // it.
    kept.file = std::move(out.file());
    if (!written)
        page_sort_write_failure("Can't write %s - Disk full?", "Can't write %s", kept.name,
                                FileStep::write, out.error(), "Press any Key ==> ");
    kept.length = kept.file.tell();
    kept.remaining = pool.size();
    // The records are on file by now, so the pool can be emptied; a read buffer's worth is then
    // given up for the run, leaving less room for the next.
    pool.start_run();
    pool.take_from_bottom(PAGE_RUN_BUFFER);
}

std::vector<RunHead> PageRuns::first_heads(const PagePool& pool, RomanRule rule)
{
    // Memory has the last head because its records were read after those in the runs.
    std::vector<RunHead> heads(runs_.size() + 1);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        Run& run = *runs_[r];
        if (run.remaining == 0)
            continue;
        heads[r].text = rewind_run(run.file, run.window, run.length);
        check_read(run);
        set_key_weights(heads[r].weights, record_key(heads[r].text, rule));
        heads[r].live = true;
        --run.remaining;
    }
    memory_next_ = 0;
    advance(heads, heads.size(), pool, rule);
    return heads;
}

// Slots count from 1: with three runs, 1 to 3 are the files and 4 is memory. A source with nothing
// left only has its head marked as not live.
void PageRuns::advance(std::vector<RunHead>& heads, std::size_t slot, const PagePool& pool,
                       RomanRule rule)
{
    RunHead& head = heads[slot - 1];
    if (slot == heads.size()) {
        head.live = memory_next_ < pool.size();
        if (head.live) {
            head.text = pool.text(memory_next_);
            set_key_weights(head.weights, pool.key(memory_next_));
            ++memory_next_;
        }
        return;
    }
    Run& run = *runs_[slot - 1];
    head.live = run.remaining > 0;
    if (!head.live)
        return;
    head.text = next_window_record(run.file, run.window, RecordForm::terminated);
    check_read(run);
    set_key_weights(head.weights, record_key(head.text, rule));
    --run.remaining;
}

void PageRuns::remove_all()
{
    for (const std::unique_ptr<Run>& run : runs_) {
        run->file = {};
        plat::fs::remove_exact(run->name);
    }
    // With the list empty, a second call, such as the destructor's, does nothing.
    runs_.clear();
}

}  // namespace veldor
