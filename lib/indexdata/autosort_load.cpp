/*
 * Moves the whole index from its batch files into the memory pool and puts each batch in the
 * current order there. The entry point first remembers the counts, headers and pool end, then
 * loads and sorts one batch at a time. Any step that fails returns a message code, which stops the
 * load at once and has the remembered state put back. The files are only read here, so the old
 * headers still fit them.
 */
#include "indexdata/autosort_load.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/recovery_jump.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/record_window.h"
#include "sortmerge/sort_settings.h"
#include "sortmerge/sorted_prefix.h"

#include <array>

namespace veldor {

namespace {

constexpr int last_letter_batch = 10;

BatchHeader& header_of(int batch) { return batch_table[static_cast<std::size_t>(batch)].header; }


// What a load that gives up puts back: the index as it stands on disk.
struct Remembered {
    std::int32_t entry_count = 0;
    std::array<BatchHeader, last_letter_batch + 1> headers{};
    std::uint32_t pool_end = 0;
    std::int32_t save_interval = 0;
};

// Reads the batch's records into the pool from `slot` on, leaving out markers. A marker within
// a sorted prefix shortens it, so that the prefix still counts only entries in order.
int load_records(int batch, std::int32_t& slot)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    // The loop needs the counts as they are on disk, while the row's own header shrinks with each
    // marker left out.
    const BatchHeader before = row.header;
    RecordWindow window;
    place_window(row.file, window, 1, before.record_count);
    for (std::int32_t record = 1; record < before.record_count; ++record) {
        // key_waiting comes first so that get_key does not hold up the load when no key was
        // pressed.
        if (key_waiting() && get_key(0, 0) == KEY_ABANDON)
            return MSG_AUTOSORT_LOADING_INTERRUPTED;
        const std::string_view text = read_window_record(row.file, window);
        // Held in the pool, the batch would be saved from it: a record not read would be lost.
        if (window.failed)
            return MSG_ERROR_READING_FILE;
        if (!is_sorting_marker(text)) {
            if (add_entry_text(text, slot, false) != 0)
                return MSG_TOO_BIG_FOR_AUTOSORT;
            continue;
        }
        --row.header.record_count;
        --entry_count;
        // A prefix of p means that records 1 to p + 1 are in order. The test uses the prefix from
        // disk: with p = 2 and markers at 2 and 3, both count and leave 0, while the shrunken
        // value would miss the second.
        if (record <= before.sorted_word_by_word + 1)
            --row.header.sorted_word_by_word;
        if (record <= before.sorted_letter_by_letter + 1)
            --row.header.sorted_letter_by_letter;
    }
    return 0;
}

// Sorts the batch's slots when its prefix in the current order is not complete.
int sort_loaded_batch(int batch)
{
    BatchHeader& header = header_of(batch);
    const std::int32_t held = header.record_count - 1;
    // With four entries record_count is 5, held is 4 and a complete prefix is 3. Fewer than two
    // entries need no sorting.
    if (held < 2 || current_sorted_prefix(header) == held - 1)
        return 0;
    cprintf("Sorting batch: %d. Number of entries: %ld\n", batch, held);
    sort_in_progress = {nullptr, pool_end, INSTASORT};
    // The base is one less than the batch's first slot, so its entries start at index 1 of the
    // subspan: after four entries in batch 1, batch 2 has base 4 and starts in slot 5.
    const std::int32_t base = batch_slot_base[static_cast<std::size_t>(batch)];
    std::int32_t sorted = 0;
    try {
        sorted = sort_batch_in_memory(entry_pointers.subspan(static_cast<std::size_t>(base)),
                                      current_sorted_prefix(header), header.record_count,
                                      index_path, batch);
    } catch (const RecoveryJump&) {
        return MSG_AUTOSORT_LOADING_INTERRUPTED;
    }
    reset_sort_in_progress();
    current_sorted_prefix(header) = sorted;
    // The sort has moved the entries, so what was known of the other order no longer holds.
    other_sorted_prefix(header) = 0;
    cprintf("\n");
    return 0;
}

int load_batches()
{
    std::int32_t slot = 1;
    for (int batch = 1; batch <= last_letter_batch; ++batch) {
        batch_slot_base[static_cast<std::size_t>(batch)] = slot - 1;
        cprintf("Reading batch: %d\n", batch);
        if (const int result = load_records(batch, slot); result != 0)
            return result;
        // Marks where this batch ends before it is sorted; after batch 10 no later turn would set
        // it.
        batch_slot_base[static_cast<std::size_t>(batch) + 1] = slot - 1;
        if (const int result = sort_loaded_batch(batch); result != 0)
            return result;
    }
    return 0;
}

void give_up(const Remembered& remembered)
{
    INSTASORT = 0;
    // Leaving out markers lowered this count and the headers, but the markers are still in the
    // files.
    entry_count = remembered.entry_count;
    for (int batch = 1; batch <= last_letter_batch; ++batch)
        header_of(batch) = remembered.headers[static_cast<std::size_t>(batch)];
    pool_end = remembered.pool_end;
    empty_pool_text();
    batch_slot_base = {};
}

}  // namespace

void sort_batch()
{
    Remembered remembered{entry_count, {}, pool_end, SAVE_INTERVAL};
    for (int batch = 1; batch <= last_letter_batch; ++batch)
        remembered.headers[static_cast<std::size_t>(batch)] = header_of(batch);
    SAVE_INTERVAL = 0;
    clear_screen();
    cprintf("%nLoading index: \x02%s\x01 into memory for automatic sort\n", colour_information,
            index_path);
    empty_pool_text();
    const int result = load_batches();
    if (result != 0)
        give_up(remembered);
    else
        pool_modified = true;
    SAVE_INTERVAL = remembered.save_interval;
    // Comes last because the box waits for a key: by then the index and SAVE_INTERVAL are already
    // as they were.
    if (result != 0)
        show_error(result, ERROR_BOX);
}

}  // namespace veldor
