#include "indexdata/entry_store.h"

#include "console/error_display.h"
#include "indexdata/batch_file.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_batches.h"
#include "indexdata/final_batch_tidy.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/sort_settings.h"
#include "sortmerge/sorted_prefix.h"

#include <algorithm>

namespace veldor {

namespace {

// Where a replaced entry went under automatic sort.
constexpr int MOVED_TOWARDS_END = 1;
constexpr int MOVED_TOWARDS_START = 3;

BatchHeader& header_of(int batch) { return batch_table[static_cast<std::size_t>(batch)].header; }

// A record changed at `record` ends a sorted prefix that reached it just before it.
void end_prefix_before(std::int32_t& prefix, std::int32_t record)
{
    if (record <= prefix + 1)
        prefix = record - 2;
}

std::int32_t& slot_base(int batch) { return batch_slot_base[static_cast<std::size_t>(batch)]; }

// Moves the slot bases of the batches after `batch` by `by`.
void shift_later_bases(int batch, std::int32_t by)
{
    for (int later = batch + 1; later <= final_batch; ++later)
        slot_base(later) += by;
}

// The slot after the last entry of batch 10: the pool's count of slots in use. The entries of
// batch 11 count in entry numbers but take no slots, so the pool's operations are given this
// in place of the entry count.
std::int32_t end_slot() { return slot_base(final_batch) + 1; }

// Where an entry that left slot `from` for slot `to` went; 0 when it came back to its own slot.
int move_direction(std::int32_t from, std::int32_t to)
{
    return to > from ? MOVED_TOWARDS_END : to < from ? MOVED_TOWARDS_START : 0;
}

// The slot of the entry the last pointer insertion placed in `batch`.
std::int32_t last_stored_slot(int batch) { return slot_base(batch) + last_stored_position + 1; }

// Whether `text` sorts before (negative) or after (positive) the entry in `slot`.
int compare_with_slot(std::string_view text, std::int32_t slot)
{
    return compare_entry_order(text, pool_entry_text(slot));
}

// Takes entry `entry`'s slot out of batch `batch`'s range: the later batches' ranges move down
// one and the batch counts one entry fewer, still sorted.
void leave_batch(std::int32_t entry, int batch)
{
    shift_later_bases(batch, -1);
    BatchHeader& header = header_of(batch);
    --header.record_count;
    std::int32_t& prefix = current_sorted_prefix(header);
    if (prefix > 0)
        --prefix;
    // Taking an entry out of the other order's sorted records leaves them sorted, one fewer.
    std::int32_t& other = other_sorted_prefix(header);
    if (entry - slot_base(batch) <= other + 1)
        --other;
}

// Puts `text` in place of entry `entry`'s text; a text area too full for it takes room from the
// pointer table, as adding a text does. 0, or -8 with nothing changed.
int replace_text_making_room(std::int32_t entry, std::string_view text)
{
    std::int32_t end = end_slot();
    int result = replace_entry_text(entry, end, text);
    while (result == MSG_MEMORY_FULL && shrink_pointer_table(end) == 0)
        result = replace_entry_text(entry, end, text);
    return result;
}

// Whether every entry of `batch` (two at least) stands in its sorted place.
bool fully_sorted(int batch)
{
    BatchHeader& header = header_of(batch);
    const std::int32_t held = header.record_count - 1;
    return held >= 2 && current_sorted_prefix(header) >= held - 1;
}

// The slot of the batch's sorted entries from `first` to `last` before which `text`, placed
// after its equals, goes.
std::int32_t sorted_place(std::int32_t first, std::int32_t last, std::string_view text)
{
    const std::string order = entry_order(text);
    const PointerTable table = entry_pointers.subspan(static_cast<std::size_t>(first) - 1,
                                                      static_cast<std::size_t>(last - first) + 2);
    return first + find_insert_position(table, last - first, order);
}

// Entry `entry` takes `text` in the text area, its pointer still to be moved by the caller.
// Refused before anything changes, so that a full disk does not lose the old entry; the new
// text takes the old one's place first, so that a pool too full for it leaves the old entry as
// it was.
int take_new_text(std::int32_t entry, std::string_view text)
{
    if (!disk_room_for_record()) {
        show_error(MSG_DISK_FULL, ERROR_BOX);
        return MSG_DISK_FULL;
    }
    if (const int replaced = replace_text_making_room(entry, text); replaced != 0)
        return replaced;
    follow_departure(entry, true);
    return 0;
}

// Entry `entry` of the fully sorted `batch` takes `text` and moves to its sorted place among
// the others, later (`later`) or earlier, passing over only the entries between: as
// replace_in_memory leaves it, without moving the pointers of the whole pool.
int move_within_batch(std::int32_t entry, std::string_view text, int batch, bool later)
{
    if (const int taken = take_new_text(entry, text); taken != 0)
        return taken;
    const std::int32_t base = slot_base(batch);
    const auto at = entry_pointers.begin() + entry;
    std::int32_t placed = 0;
    if (later) {
        placed = sorted_place(entry + 1, slot_base(batch + 1), text) - 1;
        std::rotate(at, at + 1, entry_pointers.begin() + placed + 1);
    } else {
        placed = sorted_place(base + 1, entry - 1, text);
        std::rotate(entry_pointers.begin() + placed, at, at + 1);
    }
    // The headers as taking the entry out and inserting it again leave them.
    BatchHeader& header = header_of(batch);
    current_sorted_prefix(header) = header.record_count - 2;
    std::int32_t& other = other_sorted_prefix(header);
    if (entry - base <= other + 1)
        --other;
    last_stored_position = placed - base - 1;
    end_prefix_before(other, last_stored_position + 1);
    free_disk_bytes -= RECSIZE;
    follow_insertion(placed);
    return 0;
}

}  // namespace

LooseReplacements::LooseReplacements()
    : held_(INSTASORT && memory_pool.allocated() && !pool_text_loose)
{
    if (held_)
        pool_text_loose = true;
}

LooseReplacements::~LooseReplacements()
{
    if (!held_)
        return;
    pool_text_loose = false;
    pack_pool_text(end_slot());
}

int store_batch(std::string_view text)
{
    const int batch = entry_batch(text);
    return batch < 1 ? final_batch : batch;
}

int add_entry_to_batch(int batch, std::string_view text, std::int32_t& count)
{
    if (INSTASORT && batch != final_batch)
        return add_entry_to_memory(text, count);
    return append_batch_record(batch, text, count);
}

int append_batch_record(int batch, std::string_view text, std::int32_t& count)
{
    BatchHeader& header = header_of(batch);
    if (write_batch_record(batch, header.record_count, text) != 1)
        return disk_full_exit();
    follow_insertion(batch_first_entry(batch) + header.record_count - 1);
    ++header.record_count;
    ++count;
    write_batch_header(batch, count);
    free_disk_bytes -= RECSIZE;
    return free_disk_bytes < DISK_MARGIN ? MSG_DISK_FULL : 0;
}

namespace {

// add_entry_to_memory without the box.
int place_in_memory(std::string_view text, std::int32_t& count)
{
    const std::int32_t slot = end_slot();
    std::int32_t end = slot;
    if (const int result = add_entry_text(text, end, true); result != 0)
        return result;
    ++count;
    insert_entry_pointer(slot, 0);
    return 0;
}

}  // namespace

int add_entry_to_memory(std::string_view text, std::int32_t& count)
{
    const int result = place_in_memory(text, count);
    if (result != 0)
        show_error(result, ERROR_BOX);
    return result;
}

int insert_entry_pointer(std::int32_t entry, std::int32_t offset)
{
    const std::string_view text = pool_entry_text(entry);
    const int batch = store_batch(text);
    if (batch == final_batch) {
        const std::int32_t record = header_of(final_batch).record_count + offset;
        return write_batch_record(final_batch, record, text) == 1 ? batch : MSG_DISK_FULL;
    }
    const auto first = entry_pointers.begin() + slot_base(batch + 1) + 1;
    std::rotate(first, entry_pointers.begin() + entry, entry_pointers.begin() + entry + 1);
    shift_later_bases(batch, 1);
    BatchHeader& header = header_of(batch);
    ++header.record_count;
    const std::int32_t held = header.record_count - 1;
    last_stored_position = 0;
    if (held < 2) {
        follow_insertion(slot_base(batch) + 1);
        return batch;
    }
    // The new entry follows the sorted entries; it joins them at its collated place.
    std::int32_t& prefix = current_sorted_prefix(header);
    const std::int32_t sorted = std::clamp(prefix, 0, held - 2);
    const PointerTable table =
        entry_pointers.subspan(static_cast<std::size_t>(slot_base(batch)),
                               static_cast<std::size_t>(held) + 1);
    const std::uint32_t moving = table[static_cast<std::size_t>(sorted) + 2];
    insert_sorted_pointer(table, sorted);
    const auto placed = std::find(table.begin() + 1, table.begin() + sorted + 3, moving);
    last_stored_position = static_cast<std::int32_t>(placed - table.begin()) - 1;
    prefix = sorted + 1;
    // The other order no longer holds past the new entry.
    end_prefix_before(other_sorted_prefix(header), last_stored_position + 1);
    follow_insertion(slot_base(batch) + last_stored_position + 1);
    return batch;
}

namespace {

// A query edited into an entry of batches 1 to 10: the entry is added to memory, and only then
// does the query's record become the relocated marker, so that a pool or disk that cannot take
// the entry leaves the query. Should the marker not be written, the entry leaves memory again
// and the query stays the one copy.
int relocate_query(std::int32_t record, std::int32_t& count, std::string_view text)
{
    if (const int added = place_in_memory(text, count); added != 0) {
        // A full pool is the caller's to report, as for any text that does not fit.
        if (added != MSG_MEMORY_FULL)
            show_error(added, ERROR_BOX);
        return added;
    }
    const int batch = store_batch(text);
    const std::int32_t placed = slot_base(batch) + last_stored_position + 1;
    if (write_batch_record(final_batch, record, QUERY_MOVED_MARKER) == 1) {
        // Followed only now that the marker stands: the query's number, which the insertion
        // moved on, would otherwise name the marker.
        follow_move(batch_first_entry(final_batch) + record - 1, placed);
        return MOVED_TOWARDS_START;
    }
    delete_entry_in_memory(placed, count, batch);
    free_disk_bytes += RECSIZE;
    return disk_full_exit();
}

}  // namespace

int replace_entry(std::int32_t entry, std::int32_t& count, std::string& text)
{
    if (!INSTASORT)
        return replace_entry_on_disk(entry, count, text);
    pool_modified = true;
    return replace_entry_autosort(entry, count, text);
}

int replace_entry_on_disk(std::int32_t entry, std::int32_t& count, std::string& text)
{
    std::int32_t record = 0;
    const int batch = entry_to_batch_record(entry, record);
    const bool query = batch == final_batch;
    if (text.empty()) {
        text = query ? QUERY_DELETED_MARKER : DELETED_MARKER;
    } else if (const int new_batch = store_batch(text); new_batch != batch) {
        // Its marker keeps the old place.
        follow_departure(entry, false);
        add_entry_to_batch(new_batch, text, count);
        text = query ? QUERY_MOVED_MARKER : MOVED_MARKER;
    }
    if (write_batch_record(batch, record, text) != 1)
        return disk_full_exit();
    // A record within a sorted prefix ends it before the record.
    BatchHeader& header = header_of(batch);
    end_prefix_before(header.sorted_word_by_word, record);
    end_prefix_before(header.sorted_letter_by_letter, record);
    write_batch_header(batch, count);
    if (text == QUERY_DELETED_MARKER)
        tidy_final_batch(count, false);
    return 0;
}

int replace_entry_autosort(std::int32_t entry, std::int32_t& count, std::string& text)
{
    std::int32_t record = 0;
    const int batch = entry_to_batch_record(entry, record);
    if (batch == final_batch) {
        if (text.empty() || store_batch(text) == final_batch)
            return replace_entry_on_disk(entry, count, text);
        return relocate_query(record, count, text);
    }
    if (text.empty())
        return replace_in_memory(entry, count, text, batch);
    const int new_batch = store_batch(text);
    if (new_batch == final_batch) {
        // Appended first: an entry the final batch cannot take stays where it was.
        const std::int32_t records = header_of(final_batch).record_count;
        const int appended = append_batch_record(final_batch, text, count);
        if (header_of(final_batch).record_count == records)
            return appended;
        // Followed to its record, whose number then moves down with the removal below.
        follow_move(entry, batch_first_entry(final_batch) + records - 1);
        delete_entry_in_memory(entry, count, batch);
        write_batch_header(final_batch, count);
        // The final batch follows every pooled one: the entry went on past all of them.
        return appended == 0 ? MOVED_TOWARDS_END : appended;
    }
    bool after_next = false;
    if (new_batch == batch) {
        // Compared only with its neighbours in the same batch: a text that still sorts
        // between them keeps its slot.
        const bool before_previous =
            entry - 1 > slot_base(batch) && compare_with_slot(text, entry - 1) < 0;
        after_next = entry + 1 <= slot_base(batch + 1) && compare_with_slot(text, entry + 1) > 0;
        if (!before_previous && !after_next) {
            std::int32_t end = end_slot();
            return replace_entry_text(entry, end, text);
        }
    }
    // The direction is where the entry landed, not what its neighbours said: in a batch out of
    // order a text can sort before the entry above it and after the one below.
    const std::int32_t stored_before = last_stored_position;
    const int moved = new_batch == batch && fully_sorted(batch)
                          ? move_within_batch(entry, text, batch, after_next)
                          : replace_in_memory(entry, count, text, batch);
    if (moved != 0)
        return moved;
    const int direction = move_direction(entry, last_stored_slot(new_batch));
    // Back in its own slot it stands where it stood, as an entry replaced in place does.
    if (direction == 0)
        last_stored_position = stored_before;
    return direction;
}

int replace_in_memory(std::int32_t entry, std::int32_t& count, std::string_view text,
                      int old_batch)
{
    if (text.empty()) {
        delete_entry_in_memory(entry, count, old_batch);
        return 0;
    }
    if (const int taken = take_new_text(entry, text); taken != 0)
        return taken;
    const std::int32_t last = end_slot() - 1;
    std::rotate(entry_pointers.begin() + entry, entry_pointers.begin() + entry + 1,
                entry_pointers.begin() + last + 1);
    leave_batch(entry, old_batch);
    // Counted as the entry stored anew that it is.
    free_disk_bytes -= RECSIZE;
    insert_entry_pointer(last, 0);
    return 0;
}

void delete_entry_in_memory(std::int32_t entry, std::int32_t& count, int batch)
{
    std::int32_t end = end_slot();
    replace_entry_text(entry, end, {});
    --count;
    leave_batch(entry, batch);
    follow_removal(entry);
}

}  // namespace veldor
