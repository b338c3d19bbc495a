#pragma once
// Sorting one batch in the memory pool. The batch's records are loaded into the pool's text area
// with one pointer each, the pointers are put in the sort's order (entry_order.h; stable:
// entries of equal order keep their record order; the batch's sorted prefix is kept and the rest
// merged into it), trailing
// deletion markers are dropped from an entry batch, and the batch is written anew from the
// pointer order.
//
// A pointer table here is a range of the pool's slots used from 1: table[1] is the first entry.

#include "indexdata/batch_file.h"
#include "platform/background_commit.h"
#include "sortmerge/record_window.h"
#include "sortmerge/sorted_prefix.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace veldor {

using PointerTable = std::span<std::uint32_t>;

// The most bytes of key weights a sort holds at once, beside the pool: a batch whose weights
// need more is sorted in chunks that fit, which are then merged, so that a sort's memory stays
// bounded however many entries the pool holds.
inline constexpr std::size_t SORT_WEIGHTS_BYTES = std::size_t{8} << 20;
inline std::size_t sort_weights_budget = SORT_WEIGHTS_BYTES;

// With slots 1 to n + 1 in order: how many of them go before or with an entry of order `order`
// (entry_order.h), so that a new entry of that order belongs in the slot after them, behind its
// equals.
std::int32_t find_insert_position(PointerTable table, std::int32_t n, std::string_view order);
// With slots 1 to n + 1 in order: how many of them sort before the sort key `key`, compared with
// the entries' keys alone. In the sort's order the keys rise from one main heading's run of
// records to the next (main_heading_run_key): where such a run begins.
std::int32_t find_key_position(PointerTable table, std::int32_t n, std::string_view key);
// With slots 1 to n + 1 in order, moves the entry of slot n + 2 into its place among them.
void insert_sorted_pointer(PointerTable table, std::int32_t n);

// How the entries of one batch are put in order: the check that lets the user abandon (it
// throws to do so), the bytes of key weights held beside the pool, the pool's free bytes the
// weights may use instead when there are at least as many, whether the merge of chunks may use
// the pool's free area behind the texts, the threads that may weigh and sort, and whether the
// deleted-entry markers sorted to the batch's end are dropped (not in the cross-reference batch,
// whose records are references, whatever their targets begin with).
struct OrderScope {
    std::function<void()> check_abandon;
    std::size_t weights_budget = sort_weights_budget;
    std::span<char> spare_room;
    bool pool_spare = true;
    std::size_t threads = 1;
    bool drops_markers = true;
};

// Entry batches lose their trailing markers; the cross-reference batch keeps every record.
inline bool drops_trailing_markers(int batch) { return batch != cross_reference_batch; }

// A batch of fewer entries is sorted on one thread: threads would cost more than they gain.
inline constexpr std::size_t PARALLEL_SORT_MIN_ENTRIES = 4096;
inline std::size_t parallel_sort_min_entries = PARALLEL_SORT_MIN_ENTRIES;

inline void reset_batch_sort()
{
    sort_weights_budget = SORT_WEIGHTS_BYTES;
    parallel_sort_min_entries = PARALLEL_SORT_MIN_ENTRIES;
}

struct OrderedBatch {
    // The new sorted-prefix word.
    std::int32_t sorted_prefix = 0;
    // Entries had to be put in order (the sort then shows how many it sorted: r - 2).
    bool ordered = false;
};

// Puts slots 1 to n of `table` (and their lengths, slot-indexed) in the order that binary
// insertion gives, one entry at a time, continuing from slots 1 to `prefix` taken as in order:
// a stable sort of the rest merged behind its equals in the prefix.
void order_after_sorted_prefix(PointerTable table, std::span<std::uint32_t> lengths,
                               std::int32_t prefix, std::int32_t n, const OrderScope& scope);

// The work of sort_batch_in_memory without the screen: orders the slots with `scope`, and their
// texts' lengths (slot-indexed, slots 1 to r - 1) with them, and drops trailing deletion markers
// from `header` when `scope` says so.
OrderedBatch order_batch_entries(PointerTable table, std::span<std::uint32_t> lengths,
                                 std::int32_t s, std::int32_t r, BatchHeader& header,
                                 const OrderScope& scope);

// Puts slots 1 to r - 1 (a batch of record count r, loaded in record order) in order, taking
// records 1 to s + 1 as sorted already (`s` the batch's sorted-prefix word; negative counts as
// 0), then drops trailing deletion markers from an entry batch's header. Returns the new
// sorted-prefix word. With `lengths` (the texts' lengths, slot-indexed), they are put in the
// same order; without, the texts are measured once each.
std::int32_t sort_batch_in_memory(PointerTable table, std::int32_t s, std::int32_t r,
                                  std::string_view index_path, int batch,
                                  std::span<std::uint32_t> lengths = {});

// Loads records from `first` on (to the batch's last, record_count - 1) into the pool, slot 1
// upward, until the batch ends, the pool is full, or a record cannot be read (`window.failed`
// then tells). Returns the number of the last record loaded (first - 1 when none). The texts
// lie one after another in slot order, each with its NUL, the slot after the last holding the
// end: a text's length is the next slot's offset less its own, less 1.
std::int32_t load_batch_for_sort(plat::fs::File& file, std::int32_t first,
                                 std::int32_t record_count, RecordWindow& window,
                                 std::string_view index_path);

// Writing a sorted batch: into a new file beside the batch file, which replaces it when
// finished, so that an interrupted write leaves the old batch whole. Record 0 is the batch's
// header row and zeros.
struct BatchRewrite {
    explicit BatchRewrite(std::string_view path)
        : replacement(std::make_unique<plat::fs::Replacement>(path))
    {
    }
    // The new file under a given name, created exclusively.
    BatchRewrite(std::string_view path, std::string_view temp_path)
        : replacement(std::make_unique<plat::fs::Replacement>(path, temp_path))
    {
    }
    std::unique_ptr<plat::fs::Replacement> replacement;
    RecordWriter writer;
};
// Starts the new file (a failure to create it ends the program with the cause met).
void begin_batch_rewrite(BatchRewrite& rewrite, int batch);
// Puts record 0, the header row and zeros, into the writer's window.
void start_batch_records(RecordWriter& writer, const BatchHeader& header);
// Writes the rest, and puts the new file in the old one's place; any failure ends the program
// with the cause met, the old batch file left as it was. With `commits`, the new file is put in
// place on their worker while the caller goes on; a failure then ends the program at the next
// batch handed over, or when the caller waits for them (which the sort does however it ends).
void finish_batch_rewrite(BatchRewrite& rewrite, plat::fs::BackgroundCommits* commits = nullptr);
// Waits until every sorted batch handed to `commits` is in its place; a failure ends the
// program with the cause met, that batch's old file left as it was.
void wait_for_batch_commits(plat::fs::BackgroundCommits& commits);

// sort_and_rewrite_batch's results besides a sorted-prefix word: nothing was changed because
// the pool cannot hold the whole batch, or because a record of it could not be read.
inline constexpr std::int32_t BATCH_TOO_LARGE = -1;
inline constexpr std::int32_t BATCH_UNREADABLE = -2;

// The in-memory sort of one whole batch: loads it, sorts it, sets the sorted-prefix words
// (current order s, the other 0) and rewrites the file, which is left closed (the batches are
// opened again after a sort). Returns the new sorted-prefix word, or BATCH_TOO_LARGE or
// BATCH_UNREADABLE with nothing changed.
// With `commits`, the rewritten file is put in place as finish_batch_rewrite does with them.
std::int32_t sort_and_rewrite_batch(std::string_view index_path, int batch, std::int32_t s,
                                    plat::fs::BackgroundCommits* commits = nullptr);

}  // namespace veldor
