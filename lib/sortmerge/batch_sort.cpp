#include "sortmerge/batch_sort.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr int MSG_DISK_FULL = -16;
constexpr int MSG_DISK_OR_DIRECTORY_FULL = -21;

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

// Every key of a batch weighed once, the weight strings packed in one arena.
class WeighedKeys {
public:
    explicit WeighedKeys(std::size_t count) { starts_.reserve(count + 1); }

    void add(std::string_view entry)
    {
        SortKey key;
        starts_.push_back(arena_.size());
        append_key_weights(key_of(entry, key), arena_);
    }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : arena_.size();
        return std::string_view(arena_).substr(starts_[i], end - starts_[i]);
    }

private:
    std::string arena_;
    std::vector<std::size_t> starts_;
};

// Puts entries 1 to n of `table` in the order the one-by-one binary insertion gives when it
// continues from a prefix of `prefix` sorted entries: each key is weighed once; the rest is
// sorted stably and merged behind its equals in the prefix. Should the prefix not really be in
// order (the settings changed since it was sorted), the insertions are replayed one by one on
// the weighed keys, so that the order is still exactly the insertion's.
void order_entries(PointerTable table, std::int32_t prefix, std::int32_t n,
                   std::string_view index_path)
{
    WeighedKeys keys(static_cast<std::size_t>(n));
    for (std::int32_t slot = 1; slot <= n; ++slot) {
        if (slot > prefix)
            check_abandon_sort(index_path);
        keys.add(text_at(table[static_cast<std::size_t>(slot)]));
    }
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
            std::rotate(order.begin() + p, order.begin() + sorted, order.begin() + sorted + 1);
        }
    }
    std::vector<std::uint32_t> offsets(table.begin() + 1, table.begin() + 1 + n);
    for (std::size_t i = 0; i < order.size(); ++i)
        table[i + 1] = offsets[order[i]];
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

std::int32_t sort_batch_in_memory(PointerTable table, std::int32_t s, std::int32_t r,
                                  std::string_view index_path, int batch)
{
    if (r > 2) {
        s = std::max(s, 0);
        set_cursor_shape(CURSOR_BLOCK);
        if (s < r - 2) {
            order_entries(table, std::min(s + 1, r - 1), r - 1, index_path);
            s = r - 2;
            cprintf(" %ld sorted\r", s);
        }
    }
    BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
    for (std::int32_t slot = r - 1; header.record_count >= 2 && slot >= 1 &&
                                    is_sorting_marker(text_at(table[static_cast<std::size_t>(slot)]));
         --slot) {
        --header.next_entry_number;
        --header.record_count;
        --s;
    }
    return std::max(s, 0);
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
    if (!rewrite.replacement.file())
        fatal_error(MSG_DISK_OR_DIRECTORY_FULL, ERROR_BOX);
    RecordWriter& writer = rewrite.writer;
    writer.file = &rewrite.replacement.file();
    writer.mode = WriteMode::fixed;
    const auto header = encode_batch_header(batch_table[static_cast<std::size_t>(batch)].header);
    std::fill_n(writer.window.bytes.begin(), RECSIZE, '\0');
    std::copy(header.begin(), header.end(), writer.window.bytes.begin());
    writer.window.position = RECSIZE;
}

void finish_batch_rewrite(BatchRewrite& rewrite)
{
    flush_record_writer(rewrite.writer);
    if (!rewrite.replacement.commit())
        fatal_error(MSG_DISK_FULL, ERROR_BOX);
}

std::int32_t sort_and_rewrite_batch(std::string_view index_path, int batch, std::int32_t s)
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
    finish_batch_rewrite(rewrite);
    if (!row.file.close())
        fatal_error(MSG_DISK_FULL, ERROR_BOX);
    forget_cached_entry();
    reset_sort_in_progress();
    return s;
}

}  // namespace veldor
