#pragma once
// The memory pool: one block allocated at start that holds entry texts packed one after another
// (the text area) and a table of 32-bit offsets to them, one slot an entry, used from slot 1.
// The sort loads one batch at a time into it; while automatic sort is on, batches 1 to 10 live
// in it.
//
// This is the simple form the sort needs: a fixed pointer table and text area. Growing and
// shrinking the table, disk accounting and automatic sort come with the pool's own work.

#include <cstdint>
#include <string_view>
#include <vector>

namespace veldor {

// Automatic sort: batches 1 to 10 are held sorted in the pool.
inline std::int16_t INSTASORT = 0;

inline std::vector<char> memory_pool;
// Slot n holds the offset of entry n's text in memory_pool; slot 0 is not used.
inline std::vector<std::uint32_t> entry_pointers;
inline std::int32_t entry_capacity = 0;
inline std::uint32_t pool_text_start = 0;
inline std::uint32_t pool_text_end = 0;
inline std::uint32_t pool_end = 0;
// The pool holds entries not yet written to the batch files.
inline bool pool_modified = false;

// A pool of `bytes` with a table of `capacity` slots; the text area empty.
void allocate_memory_pool(std::size_t bytes, std::int32_t capacity);
// Empties the text area: its end back at its start, slot 1 pointing there.
void empty_pool_text();
// Copies `text` to the end of the text area and points slot `count` at it; `count` then goes up
// by one. 0; -52 (under automatic sort) or -24 when the table is full; -8 when the text area is.
int add_entry_text(std::string_view text, std::int32_t& count, bool count_disk_space);
// The text of slot `slot`.
std::string_view pool_entry_text(std::int32_t slot);
// Frees the pool.
void reset_memory_pool();

}  // namespace veldor
