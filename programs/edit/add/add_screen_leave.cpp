// Leaving the Add only screen: the new entries held in the pool go to their batches, or get
// their sorted places under automatic sort; and the idle autosave does the same while the
// screen waits on its entry line.
#include "add/add_screen.h"

#include "add/add_screen_state.h"
#include "add/unsaved_entries.h"
#include "leave/leave_index.h"
#include "listing/entry_list.h"
#include "listing/screen_entries.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_store.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "indexdata/listed_entries.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"

#include <string>
#include <vector>

namespace veldor {

namespace {

// While the new entries are appended: the pool slots of those not yet in their batches.
struct Unwritten {
    std::int32_t from = 0;
    std::int32_t last = -1;
};
Unwritten unwritten;

BatchHeader& header_of(int batch) { return batch_table[static_cast<std::size_t>(batch)].header; }

// The entries the batch files hold now, plus one.
std::int32_t entries_on_disk()
{
    std::int32_t next = 1;
    for (int batch = 1; batch <= final_batch; ++batch)
        next += header_of(batch).record_count - 1;
    return next;
}

// Keeps the entries not yet written, from the pool, or `text` when no appending runs.
bool keep_unwritten_entries(std::string_view text)
{
    std::vector<std::string> texts;
    for (std::int32_t slot = unwritten.from; slot <= unwritten.last; ++slot)
        texts.emplace_back(pool_entry_text(slot));
    if (texts.empty())
        texts.emplace_back(text);
    return keep_unsaved_entries(texts);
}

}  // namespace

std::int32_t append_to_batch(int batch, std::string_view text)
{
    BatchHeader& header = header_of(batch);
    if (write_batch_record(batch, header.record_count, text) != 1) {
        const bool kept = keep_unwritten_entries(text);
        show_error(MSG_DISK_FULL, ERROR_BOX, unsaved_entries_note(kept));
        leave_index(1, 1, index_path);
        // Leaving ends the program; should it come back, nothing more is written.
        program_exit(1);
    }
    const std::int32_t number = batch_first_entry(batch) + header.record_count - 1;
    follow_insertion(number);
    ++header.record_count;
    // The header follows its record at once, so that a kill loses at most this entry.
    try {
        write_batch_header(batch, entries_on_disk());
    } catch (const ProgramExit&) {
        keep_unwritten_entries(text);
        throw;
    }
    return number;
}

void append_new_entries(std::int32_t listed_from)
{
    const std::int32_t last = entry_count - entry_number_offset - 1;
    for (std::int32_t slot = 1; slot <= last; ++slot) {
        unwritten = {slot, last};
        const std::string text(pool_entry_text(slot));
        const std::int32_t stored = append_to_batch(store_batch(text), text);
        if (slot + entry_number_offset >= listed_from)
            followed_entries.push_back(stored);
    }
    unwritten = {};
    empty_pool_text();
    pool_modified = false;
    first_new_entry = entry_count;
    entry_number_offset = entry_count - 1;
    write_all_batch_headers(entry_count);
}

namespace {

// Every new entry into its batch, or its sorted place; batch 11's header counts what went there.
void store_new_entries(AddScreen& screen)
{
    if (INSTASORT) {
        place_all_new_entries(screen);
        header_of(final_batch).record_count += screen.final_batch_additions;
        screen.final_batch_additions = 0;
    } else {
        append_new_entries(screen.first_listed);
    }
    write_batch_header(final_batch, entry_count);
}

}  // namespace

void leave_add_screen(AddScreen& screen)
{
    cprintf("%h%nReturning to main menu ...", (screen_rows - 1) << 8, colour_information);
    // The status line may hold a longer message (the free disk space runs to 40 characters).
    clear_to_eol();
    store_new_entries(screen);
}

void place_pending_entries()
{
    AddScreen* screen = active_add_screen;
    if (!screen || !screen->on_entry_line)
        return;
    store_new_entries(*screen);
    // Without automatic sort the table kept holds the regeneration of the batches as they were:
    // the next entry regenerates it from them as they are now.
    if (!INSTASORT)
        screen->kept_table = 0;
    // The entries stay listed, under their numbers in the store, so that the numbers shown
    // at once are the ones a typed number reaches.
    const int old_row = screen->entry_row;
    screen->first_listed = entry_count;
    screen->unsorted_from = entry_count;
    renumber_new_entries(*screen);
    screen->entry_row = show_entries_before(entry_count, screen->first_listed,
                                            add_screen_reserved_rows(), followed_entries);
    screen->listing_moved = screen->entry_row != old_row;
}

}  // namespace veldor
