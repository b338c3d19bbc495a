// Under automatic sort, the Add only screen's new entries get their sorted places in the pool
// as they scroll off the listing and when the screen ends: the oldest one's pointer goes into
// its batch, merged with the entry before it when automatic merge is on; a query is written to
// the final batch and leaves the pool (or, when the final batch cannot take it, goes to the
// unsaved file).
#include "add/add_screen_state.h"

#include "add/unsaved_entries.h"
#include "entries/auto_merge.h"
#include "listing/screen_entries.h"

#include "console/error_display.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_store.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The slot after batch 10's last entry, where the oldest new entry waits.
std::int32_t end_slot() { return batch_slot_base[final_batch] + 1; }

// The texts of the new entries after `kept` new entries, taken out of the pool: the merge and
// the storing of batches work on the slots up to the end slot and would not carry them along.
std::vector<std::string> take_out_later_entries(std::int32_t kept = 1)
{
    std::vector<std::string> later;
    const std::int32_t oldest = end_slot() + kept - 1;
    // From the last, so that each removal leaves the slots before it where they are.
    for (std::int32_t slot = entry_count - entry_number_offset - 1; slot > oldest; --slot) {
        later.emplace_back(pool_entry_text(slot));
        std::int32_t slots = slot + 1;
        replace_entry_text(slot, slots, {});
    }
    std::reverse(later.begin(), later.end());
    return later;
}

// Puts them back behind the end slot, in their order. Texts that no longer fit are kept in the
// unsaved file and leave the index.
void put_back_later_entries(const std::vector<std::string>& later)
{
    std::int32_t slots = end_slot();
    for (std::size_t i = 0; i < later.size(); ++i) {
        if (const int added = add_entry_text(later[i], slots, false); added != 0) {
            const std::vector<std::string> lost(later.begin() + static_cast<std::ptrdiff_t>(i),
                                                later.end());
            entry_count -= static_cast<std::int32_t>(lost.size());
            show_error(added, ERROR_BOX, unsaved_entries_note(keep_unsaved_entries(lost)));
            return;
        }
    }
}

// The oldest new entry's text leaves the pool.
void drop_oldest_text()
{
    std::int32_t slots = end_slot() + 1;
    replace_entry_text(end_slot(), slots, {});
}

// A query the final batch could not take: kept in the unsaved file and taken out of the index,
// so that the final batch counts only the records its file holds.
void keep_query_aside(AddScreen& screen)
{
    const std::string query(pool_entry_text(end_slot()));
    drop_oldest_text();
    --entry_count;
    --screen.first_listed;
    const std::vector<std::string> texts{query};
    show_error(MSG_DISK_FULL, ERROR_BOX, unsaved_entries_note(keep_unsaved_entries(texts)));
}

// The number the final batch's next record has once the records written while placing count.
std::int32_t next_final_batch_entry(const AddScreen& screen)
{
    return batch_first_entry(final_batch) + batch_table[static_cast<std::size_t>(final_batch)].header.record_count - 1 +
           screen.final_batch_additions;
}

void place_oldest(AddScreen& screen)
{
    const bool listed = screen.unsorted_from >= screen.first_listed;
    const std::vector<std::string> later = take_out_later_entries();
    last_stored_position = 0;
    const int batch = insert_entry_pointer(end_slot(), screen.final_batch_additions);
    if (batch == final_batch) {
        // Written to the final batch; its text leaves the pool.
        if (listed)
            followed_entries.push_back(next_final_batch_entry(screen));
        ++screen.final_batch_additions;
        drop_oldest_text();
        ++screen.unsorted_from;
    } else if (batch < 0) {
        keep_query_aside(screen);
    } else {
        last_stored_position += batch_first_entry(batch) - 1;
        const std::int32_t position = last_stored_position;
        // Followed before the merge, which may join it to the entry before it.
        if (listed)
            followed_entries.push_back(position + 1);
        if (INSTAMERGE && auto_merge_pair(position, entry_count) < position)
            --screen.first_listed;
        else
            ++screen.unsorted_from;
    }
    // Placing moves pointers only; a save must still write the pool.
    pool_modified = true;
    put_back_later_entries(later);
    renumber_new_entries(screen);
}

}  // namespace

void renumber_new_entries(const AddScreen& screen)
{
    if (INSTASORT) {
        first_new_entry = screen.unsorted_from;
        entry_number_offset = screen.unsorted_from - end_slot();
    } else {
        entry_number_offset = first_new_entry - 1;
    }
}

void change_stored_entries(AddScreen& screen, const std::function<void()>& change)
{
    const std::vector<std::string> waiting =
        INSTASORT ? take_out_later_entries(0) : std::vector<std::string>{};
    const std::int32_t count_before = entry_count;
    change();
    // The new entries are numbered after the stored ones, however many those became.
    const std::int32_t moved = entry_count - count_before;
    screen.first_listed += moved;
    if (INSTASORT) {
        screen.unsorted_from += moved;
        put_back_later_entries(waiting);
    } else {
        first_new_entry += moved;
    }
    renumber_new_entries(screen);
}

void place_scrolled_off_entries(AddScreen& screen)
{
    while (screen.unsorted_from < screen.first_listed && screen.unsorted_from < entry_count)
        place_oldest(screen);
}

void place_all_new_entries(AddScreen& screen)
{
    while (screen.unsorted_from < entry_count)
        place_oldest(screen);
}

}  // namespace veldor
