#pragma once
// Writing the index held in the memory pool back to its batch files, and having the batch files
// written out when the pool does not hold the index.

namespace veldor {

// The reason code of the idle autosave, which keeps the pool afterwards.
inline constexpr int SAVE_REASON_AUTOSAVE = 8;

// Writes batches 1 to 10 from the pool, each into a new file that replaces the old one when it
// is whole, then all headers with the entry count. Keys typed meanwhile are played afterwards;
// F1 offers to interrupt, which takes effect once the batch being written is whole. Unless the
// reason is the idle autosave, the pool is emptied afterwards. 0 when saved or nothing needed
// saving; 1 when the user interrupted; -1 when a write failed (the pool is kept, still
// modified, and every batch file is whole, new or old).
int save_index(int reason);

// Closes and reopens batches 1 to 11 so that what was written to them reaches the disk. A batch
// that cannot be reopened ends the program.
void flush_added_entries();

}  // namespace veldor
