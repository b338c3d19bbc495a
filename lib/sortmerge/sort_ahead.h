#pragma once
// Batches sorted ahead on worker threads. While the sort driver goes through the batches in
// order, workers sort the later ones in memory, each worker in its own share of the pool's text
// area, and write each to its new file. The driver shows a batch's lines and puts its file in
// place when it comes to that batch, so the screen and the files are what sorting one batch
// after another gives. A batch that does not fit a share is left to the driver, which stops the
// workers while it sorts with the whole pool; they go on with the batches after it.

#include "indexdata/batch_file.h"
#include "sortmerge/batch_workers.h"
#include "platform/files.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

inline void reset_sort_ahead() { sort_worker_threads = 0; }

// One batch sorted ahead, its new file written but not yet in place.
struct BatchSortedAhead {
    // The header the new file holds: trailing markers dropped (from an entry batch),
    // sorted-prefix words set.
    BatchHeader header;
    // Entries were put in order (the sort shows how many).
    bool ordered = false;
    // A record of the batch could not be read: nothing was written, and the batch stays as it
    // was.
    bool read_failed = false;
    // Why the new file could not be created or written, or the old one closed (a message
    // code); 0 when the new file is whole. The replacement's file is closed when it could not
    // be created.
    int failure = 0;
    std::unique_ptr<plat::fs::Replacement> replacement;
};

// A batch to sort: its header as the sort finds it and its sorted-prefix word.
struct SortAheadJob {
    int batch = 0;
    BatchHeader header;
    std::int32_t s = 0;
};

class SortAhead {
public:
    // Starts the workers sort_worker_threads says (none when fewer than 2 would have work) on
    // `jobs`, taken in their order; the pool must be laid out for the sort.
    SortAhead(std::string_view index_path, const std::vector<SortAheadJob>& jobs);
    SortAhead(const SortAhead&) = delete;
    SortAhead& operator=(const SortAhead&) = delete;

    // The batch sorted, once its worker is done; `wait` is called every few milliseconds while
    // the driver waits (it may throw to abandon the sort). Nothing when the batch was not given
    // to the workers or did not fit a share: the workers then finish the batches they have
    // begun and take up no more until the next call, so that the driver has the pool to itself.
    // New files not put in place when the workers stop are deleted.
    std::optional<BatchSortedAhead> take(int batch, const std::function<void()>& wait)
    {
        return workers_.take(batch, wait);
    }

private:
    // Sorts one job in the pool's bytes [first, end); nothing when it does not fit.
    std::optional<BatchSortedAhead> sort_job(const SortAheadJob& job, std::uint32_t first,
                                             std::uint32_t end,
                                             const std::atomic<bool>& cancelled);

    std::string index_path_;
    std::size_t threads_;
    std::uint32_t text_start_;
    std::uint32_t share_bytes_;
    std::size_t weights_budget_;
    std::vector<SortAheadJob> jobs_;
    // Last, so that the workers stop before anything they use goes.
    BatchWorkers<BatchSortedAhead> workers_;
};

}  // namespace veldor
