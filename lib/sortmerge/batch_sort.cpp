#include "sortmerge/batch_sort.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/entry_batches.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/job_layout.h"
#include "sortmerge/parallel_order.h"
#include "sortmerge/run_heads.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"
#include "sortmerge/weighed_keys.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace veldor {

namespace {

std::string_view text_at(std::uint32_t offset) { return memory_pool.data() + offset; }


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

// The length of each slot's text, slot-indexed, each text measured once.
std::vector<std::uint32_t> text_lengths(PointerTable table, std::int32_t n)
{
    std::vector<std::uint32_t> lengths(static_cast<std::size_t>(n) + 1, 0);
    for (std::size_t slot = 1; slot <= static_cast<std::size_t>(n); ++slot)
        lengths[slot] = static_cast<std::uint32_t>(text_at(table[slot]).size());
    return lengths;
}

// Where the weights go: the pool's free bytes behind the texts when the scope lets the sort use
// them and they are at least the budget, else a buffer of the budget (with room for one key of
// any length), whose pages cost nothing until written.
struct WeightsRoom {
    explicit WeightsRoom(const OrderScope& scope) : limit(scope.weights_budget)
    {
        if (scope.spare_room.size() >= limit) {
            room = scope.spare_room;
            limit = room.size();
            return;
        }
        const std::size_t size = std::max<std::size_t>(limit, ENTRY_ORDER_ROOM);
        heap.reset(new char[size]);
        room = std::span<char>(heap.get(), size);
    }
    std::unique_ptr<char[]> heap;
    std::span<char> room;
    std::size_t limit;
};

// Puts slots `first` on of `table`, and their lengths, in the order `order` gives (numbers
// from 0).
void apply_order(PointerTable table, std::span<std::uint32_t> lengths, std::size_t first,
                 const std::vector<std::uint32_t>& order)
{
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(first + order.size());
    const std::vector<std::uint32_t> offsets(table.begin() + from, table.begin() + to);
    const std::vector<std::uint32_t> sizes(lengths.begin() + from, lengths.begin() + to);
    for (std::size_t i = 0; i < order.size(); ++i) {
        table[first + i] = offsets[order[i]];
        lengths[first + i] = sizes[order[i]];
    }
}

// Whether entries 1 to `prefix` of `table` are in order, each weighed once.
bool prefix_in_order(const EntryTexts& texts, std::int32_t prefix)
{
    std::string previous;
    std::string current;
    for (std::int32_t slot = 1; slot <= prefix; ++slot) {
        current = entry_order(texts.text(static_cast<std::size_t>(slot)));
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

// The abandon check for the key of slot key + 1: only the entries after the sorted prefix are
// checked, as the insertion checks them.
std::function<void(std::size_t)> check_after(std::int32_t prefix, const OrderScope& scope)
{
    return [prefix, &scope](std::size_t key) {
        if (static_cast<std::int32_t>(key) >= prefix)
            scope.check_abandon();
    };
}

// Slots 1 to n sorted stably when their weights are too many to hold at once: chunk after chunk
// of weights that fit the budget is sorted in place, then the chunks are merged, the earlier
// chunk first among equal keys.
void sort_in_chunks(PointerTable table, const EntryTexts& texts, std::int32_t prefix,
                    std::int32_t n, const OrderScope& scope)
{
    OrderScope heap_scope = scope;
    heap_scope.spare_room = {};
    const WeightsRoom room(heap_scope);
    WeighedKeys keys(static_cast<std::size_t>(n), room.room);
    const auto count = static_cast<std::size_t>(n);
    const auto check = check_after(prefix, scope);
    std::vector<std::size_t> chunk_starts;
    std::vector<std::uint32_t> chunk_table(table.begin(), table.begin() + n + 1);
    for (std::size_t key = 0; key < count;) {
        chunk_starts.push_back(key + 1);
        const std::size_t end = keys.weigh(texts, key, count, 0, room.room.size(), room.limit, check);
        std::vector<std::uint32_t> order(end - key);
        std::iota(order.begin(), order.end(), static_cast<std::uint32_t>(key));
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return keys.less(a, b); });
        for (std::size_t i = 0; i < order.size(); ++i)
            table[key + 1 + i] = chunk_table[order[i] + 1];
        key = end;
    }
    chunk_starts.push_back(count + 1);

    std::vector<RunHead> heads(chunk_starts.size() - 1);
    std::vector<std::size_t> next(chunk_starts.begin(), chunk_starts.end() - 1);
    const auto take = [&](std::size_t chunk) {
        RunHead& head = heads[chunk];
        head.live = next[chunk] < chunk_starts[chunk + 1];
        if (!head.live)
            return;
        head.text = text_at(table[next[chunk]]);
        assign_entry_order(head.text, head.weights);
    };
    for (std::size_t chunk = 0; chunk < heads.size(); ++chunk)
        take(chunk);
    MergedOrder merged(count, scope);
    std::size_t written = 0;
    for (std::size_t source; (source = lowest_run_head(heads)) != 0;) {
        merged.words[written++] = table[next[source - 1]++];
        take(source - 1);
    }
    std::copy(merged.words.begin(), merged.words.end(), table.begin() + 1);
}

// Puts entries 1 to n of `table` (and their lengths) in the order the one-by-one binary
// insertion gives when it continues from a prefix of `prefix` sorted entries: each key is
// weighed once; the rest is sorted stably and merged behind its equals in the prefix, which is
// what a stable sort of the whole gives. Should the prefix not really be in order (the settings
// changed since it was sorted), the insertions are replayed one by one, so that the order is
// still exactly the insertion's.
void order_entries(PointerTable table, std::span<std::uint32_t> lengths, std::int32_t prefix,
                   std::int32_t n, const OrderScope& scope)
{
    const EntryTexts texts{memory_pool.data(), table, lengths};
    const auto count = static_cast<std::size_t>(n);
    const auto check = check_after(prefix, scope);
    {
        const WeightsRoom room(scope);
        WeighedKeys keys(count, room.room);
        const bool in_parts = scope.threads > 1 && count >= parallel_sort_min_entries;
        if ((in_parts && weigh_keys(keys, texts, count, scope.threads, room.limit, check)) ||
            weigh_keys(keys, texts, count, 1, room.limit, check)) {
            const auto less = [&](std::uint32_t a, std::uint32_t b) { return keys.less(a, b); };
            std::vector<std::uint32_t> order(count);
            std::iota(order.begin(), order.end(), 0u);
            const auto middle = order.begin() + prefix;
            if (std::is_sorted(order.begin(), middle, less)) {
                order = stable_key_order(keys, count, static_cast<std::size_t>(prefix),
                                         in_parts ? scope.threads : 1);
            } else {
                for (std::int32_t sorted = prefix; sorted < n; ++sorted) {
                    const std::uint32_t key = order[static_cast<std::size_t>(sorted)];
                    const std::int32_t p = insert_position(sorted - 1, [&](std::int32_t slot) {
                        return keys.less(key, order[static_cast<std::size_t>(slot - 1)]);
                    });
                    std::rotate(order.begin() + p, order.begin() + sorted,
                                order.begin() + sorted + 1);
                }
            }
            apply_order(table, lengths, 1, order);
            return;
        }
    }
    // Too many weights to hold at once: the same order, the keys weighed again as needed.
    if (prefix_in_order(texts, prefix)) {
        sort_in_chunks(table, texts, prefix, n, scope);
    } else {
        for (std::int32_t sorted = prefix - 1; sorted < n - 1; ++sorted) {
            scope.check_abandon();
            insert_sorted_pointer(table, sorted);
        }
    }
    for (std::size_t slot = 1; slot <= count; ++slot)
        lengths[slot] = static_cast<std::uint32_t>(text_at(table[slot]).size());
}

}  // namespace

std::int32_t find_insert_position(PointerTable table, std::int32_t n, std::string_view order)
{
    return insert_position(n, [&](std::int32_t slot) {
        return order < entry_order(text_at(table[static_cast<std::size_t>(slot)]));
    });
}

std::int32_t find_key_position(PointerTable table, std::int32_t n, std::string_view key)
{
    std::int32_t low = 0;
    std::int32_t high = n + 1;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        SortKey probe;
        const std::string_view text = text_at(table[static_cast<std::size_t>(middle) + 1]);
        if (collate_compare(sort_key_fn(text, probe), key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void insert_sorted_pointer(PointerTable table, std::int32_t n)
{
    const auto moving = static_cast<std::size_t>(n) + 2;
    const std::string moving_order = entry_order(text_at(table[moving]));
    const auto place = static_cast<std::size_t>(find_insert_position(table, n, moving_order)) + 1;
    std::rotate(table.begin() + static_cast<std::ptrdiff_t>(place),
                table.begin() + static_cast<std::ptrdiff_t>(moving),
                table.begin() + static_cast<std::ptrdiff_t>(moving) + 1);
}

void order_after_sorted_prefix(PointerTable table, std::span<std::uint32_t> lengths,
                               std::int32_t prefix, std::int32_t n, const OrderScope& scope)
{
    order_entries(table, lengths, prefix, n, scope);
}

OrderedBatch order_batch_entries(PointerTable table, std::span<std::uint32_t> lengths,
                                 std::int32_t s, std::int32_t r, BatchHeader& header,
                                 const OrderScope& scope)
{
    OrderedBatch result;
    if (r > 2) {
        s = std::max(s, 0);
        if (s < r - 2) {
            order_entries(table, lengths, std::min(s + 1, r - 1), r - 1, scope);
            s = r - 2;
            result.ordered = true;
        }
    }
    for (std::int32_t slot = r - 1;
         scope.drops_markers && header.record_count >= 2 && slot >= 1 &&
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
                                  std::string_view index_path, int batch,
                                  std::span<std::uint32_t> lengths)
{
    if (r > 2)
        set_cursor_shape(CURSOR_BLOCK);
    OrderScope scope;
    scope.check_abandon = [check = AbandonCheck(index_path)]() mutable { check(); };
    if (pool_end > pool_text_end)
        scope.spare_room = std::span<char>(memory_pool.data() + pool_text_end, pool_end - pool_text_end);
    scope.threads = batch_worker_count(SIZE_MAX);
    scope.drops_markers = drops_trailing_markers(batch);
    std::vector<std::uint32_t> measured;
    if (lengths.empty() && r > 2) {
        measured = text_lengths(table, r - 1);
        lengths = measured;
    }
    const OrderedBatch ordered = order_batch_entries(
        table, lengths, s, r, batch_table[static_cast<std::size_t>(batch)].header, scope);
    job_line_room(1);
    if (ordered.ordered)
        cprintf(" %ld sorted\r", r - 2);
    return ordered.sorted_prefix;
}

std::int32_t load_batch_for_sort(plat::fs::File& file, std::int32_t first,
                                 std::int32_t record_count, RecordWindow& window,
                                 std::string_view index_path)
{
    empty_pool_text();
    place_window(file, window, first, record_count);
    // The pool's own insertion must not keep the batch sorted while it is loaded.
    struct KeepInstasort {
        std::int16_t value = INSTASORT;
        ~KeepInstasort() { INSTASORT = value; }
    } keep;
    INSTASORT = 0;
    std::int32_t slot = 1;
    std::int32_t last = first - 1;
    AbandonCheck check_abandon(index_path);
    for (std::int32_t record = first; record < record_count; ++record) {
        check_abandon();
        const std::string_view text = read_window_record(file, window);
        if (window.failed || add_entry_text(text, slot, false) != 0)
            break;
        last = record;
    }
    return last;
}

void begin_batch_rewrite(BatchRewrite& rewrite, int batch)
{
    if (!rewrite.replacement->file())
        fatal_error(file_failure_message(errno, FileStep::create), ERROR_BOX);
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
        fatal_error(file_failure_message(commits ? commits->error() : errno, FileStep::replace),
                    ERROR_BOX);
}

void wait_for_batch_commits(plat::fs::BackgroundCommits& commits)
{
    if (!commits.wait())
        fatal_error(file_failure_message(commits.error(), FileStep::replace), ERROR_BOX);
}

std::int32_t sort_and_rewrite_batch(std::string_view index_path, int batch, std::int32_t s,
                                    plat::fs::BackgroundCommits* commits)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    sort_in_progress = {&row.file, pool_end, INSTASORT};
    RecordWindow window;
    const std::int32_t last =
        load_batch_for_sort(row.file, 1, row.header.record_count, window, index_path);
    if (window.failed || last < row.header.record_count - 1) {
        reset_sort_in_progress();
        return window.failed ? BATCH_UNREADABLE : BATCH_TOO_LARGE;
    }
    const PointerTable table(entry_pointers);
    // The texts were loaded one after another: their lengths come from the offsets.
    const auto r = static_cast<std::size_t>(row.header.record_count);
    std::vector<std::uint32_t> lengths(r, 0);
    for (std::size_t slot = 1; slot < r; ++slot)
        lengths[slot] = table[slot + 1] - table[slot] - 1;
    s = sort_batch_in_memory(table, s, row.header.record_count, index_path, batch, lengths);
    set_sorted_prefix_words(row.header, s);

    BatchRewrite rewrite(batch_file_name(index_path, batch));
    begin_batch_rewrite(rewrite, batch);
    job_line_room(1);
    cprintf(" %ld Writing to disk\r", row.header.record_count - 2);
    for (std::size_t slot = 1; slot < static_cast<std::size_t>(row.header.record_count); ++slot)
        write_buffered_record(rewrite.writer,
                              std::string_view(memory_pool.data() + table[slot], lengths[slot]));
    finish_batch_rewrite(rewrite, commits);
    if (!row.file.close())
        fatal_error(file_failure_message(errno, FileStep::write), ERROR_BOX);
    forget_cached_entry();
    reset_sort_in_progress();
    return s;
}

}  // namespace veldor
