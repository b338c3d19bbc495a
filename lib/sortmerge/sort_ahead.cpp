/*
 * Sorts whole batches on worker threads, each inside its own slice of the memory pool. A job's
 * records are read from the batch file into the slice, put in order through a table of offsets,
 * and written to a replacement file that is synced but not put in place here. An empty result
 * means the batch was not handled, while read and write failures travel inside the result for the
 * driver to report. The slices do not overlap, so workers write to the pool without locking.
 */
#include "sortmerge/sort_ahead.h"

#include "indexdata/file_failure.h"
#include "indexdata/memory_pool.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/record_window.h"
#include "sortmerge/sorted_prefix.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace veldor {

namespace {

// The jobs' batches, the largest first.
std::vector<int> batches_of(const std::vector<SortAheadJob>& jobs)
{
    std::vector<int> batches;
    for (const SortAheadJob& job : jobs)
        batches.push_back(job.batch);
    // Size here is the record count, not bytes. The search finds a job for each batch, since the
    // numbers were taken from the same jobs.
    return largest_first(batches, [&jobs](int batch) {
        return std::find_if(jobs.begin(), jobs.end(), [batch](const SortAheadJob& job) {
                   return job.batch == batch;
               })->header.record_count;
    });
}

}  // namespace

// The initialisers run in the order the members are declared, so threads_ must stay ahead of the
// share and budget worked out from it. With 4 threads and 100000 bytes of text area each share is
// 25000 bytes, and share 2 starts 50000 bytes in. With fewer than two threads the share is 0, and
// the inner max keeps the budget from dividing by zero.
SortAhead::SortAhead(std::string_view index_path, const std::vector<SortAheadJob>& jobs)
    : index_path_(index_path),
      threads_(batch_worker_count(jobs.size())),
      text_start_(pool_text_start),
      share_bytes_(threads_ > 1 && pool_end > pool_text_start
                       ? static_cast<std::uint32_t>((pool_end - pool_text_start) / threads_)
                       : 0),
      // The workers together hold no more weights than one sort does.
      weights_budget_(std::max<std::size_t>(sort_weights_budget / std::max<std::size_t>(threads_, 1), 1)),
      jobs_(jobs),
      workers_(threads_, batches_of(jobs),
               [this](int batch, std::size_t share, const std::atomic<bool>& cancelled) {
                   const auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                                 [batch](const SortAheadJob& j) { return j.batch == batch; });
                   const std::uint32_t first =
                       text_start_ + static_cast<std::uint32_t>(share) * share_bytes_;
                   return sort_job(*job, first, first + share_bytes_, cancelled);
               })
{
}

std::optional<BatchSortedAhead> SortAhead::sort_job(const SortAheadJob& job, std::uint32_t first,
                                                    std::uint32_t end,
                                                    const std::atomic<bool>& cancelled)
{
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read;
    flags.share = plat::fs::Share::deny_all;
    plat::fs::File file = plat::fs::open(batch_file_name(index_path_, job.batch), flags);
    if (!file)
        return std::nullopt;
    // Called before each record and handed to the ordering as well, so a cancelled worker leaves
    // by exception at the next check.
    const auto stop_point = [&cancelled] {
        if (cancelled)
            throw BatchWorkStopped{};
    };
    // The batch's texts in this worker's share, as the driver would load them into the pool.
    const std::int32_t r = job.header.record_count;
    // Slots count from 1 and slot 0 stays unused. The table holds offsets from the pool's base,
    // not pointers.
    std::vector<std::uint32_t> table(static_cast<std::size_t>(r) + 1);
    std::vector<std::uint32_t> lengths(static_cast<std::size_t>(r) + 1, 0);
    char* const base = memory_pool.data();
    RecordWindow window;
    place_window(file, window, 1, r);
    std::uint32_t at = first;
    for (std::int32_t slot = 1; slot < r; ++slot) {
        stop_point();
        const std::string_view text = read_window_record(file, window);
        if (window.failed) {
            // Unlike an empty result, this one tells the driver that the batch was tried and could
            // not be read.
            BatchSortedAhead unread;
            unread.header = job.header;
            unread.read_failed = true;
            return unread;
        }
        // The extra byte is the closing NUL: with 10 bytes left a text of 9 fits and one of 10
        // does not. The test also keeps at from passing end, so the unsigned subtraction cannot
        // wrap.
        if (text.size() + 1 > end - at)
            return std::nullopt;
        std::memcpy(base + at, text.data(), text.size());
        base[at + text.size()] = '\0';
        table[static_cast<std::size_t>(slot)] = at;
        lengths[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(text.size());
        at += static_cast<std::uint32_t>(text.size() + 1);
    }

    OrderScope scope;
    scope.check_abandon = stop_point;
    scope.weights_budget = weights_budget_;
    // The share's bytes behind the texts.
    scope.spare_room = std::span<char>(base + at, end - at);
    scope.pool_spare = false;
    scope.drops_markers = drops_trailing_markers(job.batch);
    BatchSortedAhead result;
    result.header = job.header;
    // Ordering works on the table, the lengths and the result's header, so the writing loop below
    // takes its bound from that header and not from r.
    const OrderedBatch ordered = order_batch_entries(table, lengths, job.s, r, result.header, scope);
    result.ordered = ordered.ordered;
    // Must come before start_batch_records, which is given this header for the new file.
    set_sorted_prefix_words(result.header, ordered.sorted_prefix);

    result.replacement =
        std::make_unique<plat::fs::Replacement>(batch_file_name(index_path_, job.batch));
    if (!result.replacement->file()) {
        result.failure = file_failure_message(errno, FileStep::create);
    } else {
        RecordWriter writer;
        writer.file = &result.replacement->file();
        // Failures are told, not shown: the driver shows them when it comes to the batch.
        writer.mode = WriteMode::merge;
        start_batch_records(writer, result.header);
        // The first record that fails ends the loop, and the flush is then skipped, so
        // writer.error still tells of that record.
        bool written = true;
        for (std::int32_t slot = 1; written && slot < result.header.record_count; ++slot)
            written = write_buffered_record(
                          writer, std::string_view(base + table[static_cast<std::size_t>(slot)],
                                                   lengths[static_cast<std::size_t>(slot)])) ==
                      RECORD_WRITTEN;
        // Flushed to disk here, beside the other workers, rather than one batch after another
        // when the driver puts it in place.
        if (!written || !flush_record_writer(writer))
            result.failure = file_failure_message(writer.error, FileStep::write);
        else if (!result.replacement->sync())
            result.failure = file_failure_message(errno, FileStep::write);
    }
    // The old file is closed whatever happened before, but an earlier failure code is kept over
    // one from closing.
    if (!file.close() && result.failure == 0)
        result.failure = file_failure_message(errno, FileStep::write);
    return result;
}

}  // namespace veldor
