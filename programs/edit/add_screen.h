#pragma once
// The Add only screen: new entries typed on a line below the newest ones, held in the memory
// pool and written to their letter batches (or sorted in) as the screen ends.

#include <string_view>

namespace veldor {

// Runs the screen; an error that ends it is left in start_mode.
void add_entries_screen();
// Writes `text` as the batch's next record and counts it; a failed write leaves the index
// unsaved (code 1).
void append_to_batch(int batch, std::string_view text);

// While the screen waits on its entry line: writes the entries it holds to their batches (or,
// under automatic sort, gives them their sorted places), so that a save takes them, and starts
// its listing afresh. Nothing at any other moment.
void place_pending_entries();

}  // namespace veldor
