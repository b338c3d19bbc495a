#pragma once
// What the Add only screen keeps while it runs, shared by its parts: the key loop, the storing
// of a typed entry, the placing of new entries under automatic sort, and leaving.
//
// The new entries are held in the memory pool. Without automatic sort the pool holds nothing
// else: entry n is slot n - entry_number_offset, from slot 1. Under automatic sort batches 1 to
// 10 fill the slots up to the end slot, and the new entries not yet placed (from unsorted-from
// on) follow them from the end slot, in entry order; placing the oldest moves its pointer into
// its batch, so the next one is at the end slot again.

#include "authority/listed_headings.h"

#include <cstdint>
#include <functional>
#include <string>

namespace veldor {

// The row of the first listed entry, below the header; the entry line stands there while
// nothing is listed above it.
inline constexpr int first_listing_row = 4;

struct AddScreen {
    // The first entry listed above the entry line; entries below it have scrolled off.
    std::int32_t first_listed = 0;
    // Under automatic sort: the first new entry not yet placed in its batch.
    std::int32_t unsorted_from = 0;
    // New entries written to the final batch while placing; its header counts them at the end.
    std::int32_t final_batch_additions = 0;
    // The row of the entry line.
    int entry_row = first_listing_row;
    // The editor's start code for the next edit of the line.
    int start = 0;
    // A key that ended the edit of a listed entry and is acted on before the line is edited
    // again (a click on another listed entry).
    int pending_key = 0;
    std::string line;
    // True only while the editor waits on the entry line, the one moment at which the idle
    // autosave may place the pending entries.
    bool on_entry_line = false;
    // A save listed the entries under their numbers in the store, and the entry line moved:
    // the listing is drawn again before the next edit.
    bool listing_moved = false;
    // The table of authorities (its serial) that this screen regenerated and that has taken
    // every entry stored since; 0 when none has, or a listed entry was edited since, or
    // (without automatic sort) the new entries went to their batches.
    std::uint64_t kept_table = 0;
    // Without automatic sort: the listed entries filed in that table.
    ListedHeadings listed_headings;
};

// The screen that runs; null otherwise.
inline AddScreen* active_add_screen = nullptr;

// The rows the listing leaves free below it: those the entry line may take and the status
// line.
int add_screen_reserved_rows();
// Lists the newest entries above the entry line (which moves below them) and clears the rest
// of the screen. After a save the entries it held are listed first, under their numbers in the
// store (followed_entries), until newer ones take their rows.
void redraw_add_listing(AddScreen& screen);
// The entry listed just above the entry line: the one that the line's keys take as the
// previous entry (after a save not always the one numbered before the line's).
std::int32_t previous_listed_entry();
// The line a new entry starts from: empty, or "a, " in a page-order index.
std::string initial_entry_text();

// Under automatic sort: places the new entries that scrolled off the listing, or all of them;
// those still listed are followed under their new numbers.
void place_scrolled_off_entries(AddScreen& screen);
void place_all_new_entries(AddScreen& screen);
// Without automatic sort: appends the new entries to their batches in entry order, each record
// followed by its batch's header, then writes every header and empties the pool's text. Those
// from `listed_from` on are followed under their new numbers.
void append_new_entries(std::int32_t listed_from);
// The screen's numbering after the pool changed: where entry_number_offset puts the new
// entries from unsorted-from (automatic sort) or from the first new entry (without).
void renumber_new_entries(const AddScreen& screen);

// Runs `change`, which edits an entry held in the store, with the new entries out of its way,
// and numbers the new entries after the store's entries again.
void change_stored_entries(AddScreen& screen, const std::function<void()>& change);

// Step 5: the new entries go to their batches, or are placed under automatic sort.
void leave_add_screen(AddScreen& screen);

// Steps of the key loop: a typed entry checked and stored (false when the screen must end),
// and a listed entry edited (the key to act on next, or 0).
bool store_typed_entry(AddScreen& screen);
int edit_listed_entry(AddScreen& screen, std::int32_t entry, int click_mode);

}  // namespace veldor
