#include "sortmerge/batch_sort.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/run_heads.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace veldor {

namespace {

std::string_view text_at(std::uint32_t offset) { return memory_pool.data() + offset; }

std::string_view key_of(std::string_view entry, SortKey& key) { return sort_key_fn(entry, key); }

// The binary search of an insertion: with slots 1 to n + 1 in order, how many of them the new
// key sorts after or equal to. `sorts_before(slot)` says whether the new key sorts strictly
// before the entry in that slot. Equal keys send the search right, so an insertion goes behind
// its equals and the sort stays stable.
template <typename SortsBefore>
std::int32_t insert_position(std::int32_t n, SortsBefore sorts_before)
{
    std::int32_t lo = 0;
    std::int32_t hi = n + 1;
    bool before = false;
    for (;;) {
        const std::int32_t mid = (lo + hi) / 2;
        before = sorts_before(mid + 1);
        if (lo + 1 == hi)
            break;
        if (before)
            hi = mid;
        else
            lo = mid;
    }
    if (hi == 1 && before)
        hi = 0;
    return hi;
}

// Keys weighed once each, their weights packed in one arena that holds at most
// sort_weights_budget bytes.
class WeighedKeys {
public:
    WeighedKeys(std::size_t count, const OrderScope& scope) : budget_(scope.weights_budget)
    {
        starts_.reserve(count + 1);
        // As much as the texts could need, within the budget: the arena then seldom moves while
        // it fills.
        arena_.reserve(std::min(scope.text_bytes, budget_));
    }

    // Weighs the key of `entry`; false, with nothing added, when its weights might not fit in
    // the budget (the first key always fits).
    bool add(std::string_view entry)
    {
        const std::string_view key = key_of(entry, key_);
        if (!starts_.empty() && arena_.size() + key.size() > budget_)
            return false;
        starts_.push_back(static_cast<std::uint32_t>(arena_.size()));
        append_key_weights(key, arena_);
        return true;
    }
    std::size_t size() const { return starts_.size(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : arena_.size();
        return std::string_view(arena_).substr(starts_[i], end - starts_[i]);
    }
    void clear()
    {
        arena_.clear();
        starts_.clear();
    }

private:
    std::size_t budget_;
    SortKey key_;
    std::string arena_;
    std::vector<std::uint32_t> starts_;
};

// The order a stable sort by the weighed keys gives, as their numbers from 0.
std::vector<std::uint32_t> stable_order(const WeighedKeys& keys)
{
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

// Puts slots `first` on of `table` in the order `order` gives (numbers from 0).
void apply_order(PointerTable table, std::size_t first, const std::vector<std::uint32_t>& order)
{
    const std::vector<std::uint32_t> offsets(table.begin() + static_cast<std::ptrdiff_t>(first),
                                             table.begin() +
                                                 static_cast<std::ptrdiff_t>(first + order.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        table[first + i] = offsets[order[i]];
}

// Whether entries 1 to `prefix` of `table` are in order, each key weighed once.
bool prefix_in_order(PointerTable table, std::int32_t prefix)
{
    SortKey key;
    std::string previous;
    std::string current;
    for (std::int32_t slot = 1; slot <= prefix; ++slot) {
        current.clear();
        append_key_weights(key_of(text_at(table[static_cast<std::size_t>(slot)]), key), current);
        if (slot > 1 && current < previous)
            return false;
        previous.swap(current);
    }
    return true;
}

// Where the chunks' merge puts the slots in their new order: the pool's free text area when it
// is large enough, so that a pool with room to spare needs no more memory.
struct MergedOrder {
    MergedOrder(std::size_t count, const OrderScope& scope)
    {
        const std::uint32_t first_word = (pool_text_end + 3) / 4;
        const std::uint32_t end_word = pool_end / 4;
        if (scope.pool_spare && end_word >= first_word && end_word - first_word >= count) {
            words = memory_pool.words(first_word * 4, count);
        } else {
            heap.resize(count);
            words = heap;
        }
    }
    std::span<std::uint32_t> words;
    std::vector<std::uint32_t> heap;
};

// Slots 1 to n sorted stably when their weights are too many to hold at once: chunk after chunk
// of weights that fit is sorted in place, then the chunks are merged, the earlier chunk first
// among equal keys.
void sort_in_chunks(PointerTable table, std::int32_t prefix, std::int32_t n,
                    const OrderScope& scope)
{
    WeighedKeys keys(static_cast<std::size_t>(n), scope);
    std::vector<std::size_t> chunk_starts;
    for (std::int32_t slot = 1; slot <= n;) {
        keys.clear();
        chunk_starts.push_back(static_cast<std::size_t>(slot));
        for (; slot <= n; ++slot) {
            if (slot > prefix)
                scope.check_abandon();
            if (!keys.add(text_at(table[static_cast<std::size_t>(slot)])))
                break;
        }
        apply_order(table, chunk_starts.back(), stable_order(keys));
    }
    chunk_starts.push_back(static_cast<std::size_t>(n) + 1);

    std::vector<RunHead> heads(chunk_starts.size() - 1);
    std::vector<std::size_t> next(chunk_starts.begin(), chunk_starts.end() - 1);
    SortKey key;
    const auto take = [&](std::size_t chunk) {
        RunHead& head = heads[chunk];
        head.live = next[chunk] < chunk_starts[chunk + 1];
        if (!head.live)
            return;
        head.text = text_at(table[next[chunk]]);
        head.weights.clear();
        append_key_weights(key_of(head.text, key), head.weights);
    };
    for (std::size_t chunk = 0; chunk < heads.size(); ++chunk)
        take(chunk);
    MergedOrder merged(static_cast<std::size_t>(n), scope);
    std::size_t written = 0;
    for (std::size_t source; (source = lowest_run_head(heads)) != 0;) {
        merged.words[written++] = table[next[source - 1]++];
        take(source - 1);
    }
    std::copy(merged.words.begin(), merged.words.end(), table.begin() + 1);
}

// Weighs the keys of entries 1 to n of `table`; false when they are too many to hold at once.
bool weigh_entries(WeighedKeys& keys, PointerTable table, std::int32_t prefix, std::int32_t n,
                   const OrderScope& scope)
{
    for (std::int32_t slot = 1; slot <= n; ++slot) {
        if (slot > prefix)
            scope.check_abandon();
        if (!keys.add(text_at(table[static_cast<std::size_t>(slot)])))
            return false;
    }
    return true;
}

// Puts entries 1 to n of `table` in the order the one-by-one binary insertion gives when it
// continues from a prefix of `prefix` sorted entries: each key is weighed once; the rest is
// sorted stably and merged behind its equals in the prefix, which is what a stable sort of the
// whole gives. Should the prefix not really be in order (the settings changed since it was
// sorted), the insertions are replayed one by one, so that the order is still exactly the
// insertion's.
void order_entries(PointerTable table, std::int32_t prefix, std::int32_t n,
                   const OrderScope& scope)
{
    {
        WeighedKeys keys(static_cast<std::size_t>(n), scope);
        if (weigh_entries(keys, table, prefix, n, scope)) {
            std::vector<std::uint32_t> order(static_cast<std::size_t>(n));
            std::iota(order.begin(), order.end(), 0u);
            const auto less = [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; };
            const auto middle = order.begin() + prefix;
            if (std::is_sorted(order.begin(), middle, less)) {
                std::stable_sort(middle, order.end(), less);
                std::inplace_merge(order.begin(), middle, order.end(), less);
            } else {
                for (std::int32_t sorted = prefix; sorted < n; ++sorted) {
                    const std::string_view key = keys[order[static_cast<std::size_t>(sorted)]];
                    const std::int32_t p = insert_position(sorted - 1, [&](std::int32_t slot) {
                        return key < keys[order[static_cast<std::size_t>(slot - 1)]];
                    });
                    std::rotate(order.begin() + p, order.begin() + sorted,
                                order.begin() + sorted + 1);
                }
            }
            apply_order(table, 1, order);
            return;
        }
    }
    // Too many weights to hold at once: the same order, the keys weighed again as needed.
    if (prefix_in_order(table, prefix)) {
        sort_in_chunks(table, prefix, n, scope);
        return;
    }
    for (std::int32_t sorted = prefix - 1; sorted < n - 1; ++sorted) {
        scope.check_abandon();
        insert_sorted_pointer(table, sorted);
    }
}

}  // namespace

std::int32_t find_insert_position(PointerTable table, std::int32_t n, std::string_view key)
{
    return insert_position(n, [&](std::int32_t slot) {
        SortKey probe;
        return collate_compare(key, key_of(text_at(table[static_cast<std::size_t>(slot)]),
                                           probe)) < 0;
    });
}

void insert_sorted_pointer(PointerTable table, std::int32_t n)
{
    const auto moving = static_cast<std::size_t>(n) + 2;
    SortKey key;
    const std::string_view moving_key = key_of(text_at(table[moving]), key);
    const auto place = static_cast<std::size_t>(find_insert_position(table, n, moving_key)) + 1;
    std::rotate(table.begin() + static_cast<std::ptrdiff_t>(place),
                table.begin() + static_cast<std::ptrdiff_t>(moving),
                table.begin() + static_cast<std::ptrdiff_t>(moving) + 1);
}

OrderedBatch order_batch_entries(PointerTable table, std::int32_t s, std::int32_t r,
                                 BatchHeader& header, const OrderScope& scope)
{
    OrderedBatch result;
    if (r > 2) {
        s = std::max(s, 0);
        if (s < r - 2) {
            order_entries(table, std::min(s + 1, r - 1), r - 1, scope);
            s = r - 2;
            result.ordered = true;
        }
    }
    for (std::int32_t slot = r - 1; header.record_count >= 2 && slot >= 1 &&
                                    is_sorting_marker(text_at(table[static_cast<std::size_t>(slot)]));
         --slot) {
        --header.next_entry_number;
        --header.record_count;
        --s;
    }
    result.sorted_prefix = std::max(s, 0);
    return result;
}

std::int32_t sort_batch_in_memory(PointerTable table, std::int32_t s, std::int32_t r,
                                  std::string_view index_path, int batch)
{
    if (r > 2)
        set_cursor_shape(CURSOR_BLOCK);
    OrderScope scope;
    scope.check_abandon = [index_path] { check_abandon_sort(index_path); };
    scope.text_bytes = pool_text_end - std::min(pool_text_start, pool_text_end);
    const OrderedBatch ordered = order_batch_entries(
        table, s, r, batch_table[static_cast<std::size_t>(batch)].header, scope);
    if (ordered.ordered)
        cprintf(" %ld sorted\r", r - 2);
    return ordered.sorted_prefix;
}

std::int32_t load_batch_for_sort(plat::fs::File& file, std::int32_t first,
                                 std::int32_t record_count, RecordWindow& window,
                                 std::string_view index_path)
{
    empty_pool_text();
    place_window(file, window, first);
    // The pool's own insertion must not keep the batch sorted while it is loaded.
    struct KeepInstasort {
        std::int16_t value = INSTASORT;
        ~KeepInstasort() { INSTASORT = value; }
    } keep;
    INSTASORT = 0;
    std::int32_t slot = 1;
    std::int32_t last = first - 1;
    for (std::int32_t record = first; record < record_count; ++record) {
        check_abandon_sort(index_path);
        if (add_entry_text(read_window_record(file, window), slot, false) != 0)
            break;
        last = record;
    }
    return last;
}

void begin_batch_rewrite(BatchRewrite& rewrite, int batch)
{
    if (!rewrite.replacement->file())
        fatal_error(MSG_DISK_OR_DIRECTORY_FULL, ERROR_BOX);
    rewrite.writer.file = &rewrite.replacement->file();
    rewrite.writer.mode = WriteMode::fixed;
    start_batch_records(rewrite.writer, batch_table[static_cast<std::size_t>(batch)].header);
}

void start_batch_records(RecordWriter& writer, const BatchHeader& header)
{
    const auto bytes = encode_batch_header(header);
    std::fill_n(writer.window.bytes.begin(), RECSIZE, '\0');
    std::copy(bytes.begin(), bytes.end(), writer.window.bytes.begin());
    writer.window.position = RECSIZE;
}

void finish_batch_rewrite(BatchRewrite& rewrite, plat::fs::BackgroundCommits* commits)
{
    flush_record_writer(rewrite.writer);
    rewrite.writer.file = nullptr;
    const bool committed = commits ? commits->start(std::move(rewrite.replacement))
                                   : rewrite.replacement->commit();
    if (!committed)
        fatal_error(MSG_DISK_FULL, ERROR_BOX);
}

void wait_for_batch_commits(plat::fs::BackgroundCommits& commits)
{
    if (!commits.wait())
        fatal_error(MSG_DISK_FULL, ERROR_BOX);
}

std::int32_t sort_and_rewrite_batch(std::string_view index_path, int batch, std::int32_t s,
                                    plat::fs::BackgroundCommits* commits)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    sort_in_progress = {&row.file, pool_end, INSTASORT};
    RecordWindow window;
    const std::int32_t last =
        load_batch_for_sort(row.file, 1, row.header.record_count, window, index_path);
    if (last < row.header.record_count - 1) {
        reset_sort_in_progress();
        return -1;
    }
    const PointerTable table(entry_pointers);
    s = sort_batch_in_memory(table, s, row.header.record_count, index_path, batch);
    set_sorted_prefix_words(row.header, s);

    BatchRewrite rewrite(batch_file_name(index_path, batch));
    begin_batch_rewrite(rewrite, batch);
    cprintf(" %ld Writing to disk\r", row.header.record_count - 2);
    for (std::int32_t slot = 1; slot < row.header.record_count; ++slot)
        write_buffered_record(rewrite.writer, text_at(table[static_cast<std::size_t>(slot)]));
    finish_batch_rewrite(rewrite, commits);
    if (!row.file.close())
        fatal_error(MSG_DISK_FULL, ERROR_BOX);
    forget_cached_entry();
    reset_sort_in_progress();
    return s;
}

}  // namespace veldor
