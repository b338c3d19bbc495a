#pragma once
// The Add only screen: new entries typed on a line below the newest ones, held in the memory
// pool and written to their letter batches (or sorted in) as the screen ends.

#include <cstdint>
#include <string_view>

namespace veldor {

// Runs the screen; an error that ends it is left in start_mode.
void add_entries_screen();
// Writes `text` as the batch's next record and counts it; a failed write leaves the index
// unsaved (code 1). The entry number it now has.
std::int32_t append_to_batch(int batch, std::string_view text);

// While the screen waits on its entry line: writes the entries it holds to their batches (or,
// under automatic sort, gives them their sorted places), so that a save takes them, and lists
// them again under their numbers in the store, where they can still be picked and edited.
// Nothing at any other moment.
void place_pending_entries();

}  // namespace veldor
