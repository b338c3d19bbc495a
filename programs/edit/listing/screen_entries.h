#pragma once
// How the editing screens reach an entry's text by its number. While an add screen holds its
// new entries in the memory pool (batch addressing off), the entries from first_new_entry on are
// read from the pool, entry n from slot n - entry_number_offset; all others, and every entry
// while batch addressing is on, through the batches.

#include <cstdint>
#include <string>

namespace veldor {

// Subtracted from an entry's number to find its pool slot while an add screen lists its new
// entries; 0 elsewhere.
inline std::int32_t entry_number_offset = 0;
// The first entry the add screen holds in the pool; entries before it are read from the
// batches.
inline std::int32_t first_new_entry = 0;

// A copy of the text of entry `entry`; empty for a number outside the index.
std::string screen_entry_text(std::int32_t entry);

}  // namespace veldor
