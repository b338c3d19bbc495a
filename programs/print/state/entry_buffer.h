#pragma once
// The entry buffer: one block allocated at start for the run. Its front holds the codes of the
// printer and word-processor definitions; the free position after them is where the output's
// text pool begins.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace veldor {

// The size without -M (or with -M0).
inline constexpr std::int64_t ENTRY_BUFFER_DEFAULT = 300'000;
// The smallest block: below it the output has no room for a page of entries.
inline constexpr std::int64_t ENTRY_BUFFER_FLOOR = 50'000;
// The request shrinks by this much while an allocation fails.
inline constexpr std::int64_t ENTRY_BUFFER_STEP = 1'000;

struct OutputEntryBuffer {
    std::unique_ptr<char[]> block;
    std::int64_t size = 0;
    // Offset of the first byte not yet used.
    std::int64_t free = 0;

    char* start() const { return block.get(); }
    char* end() const { return block.get() + size; }
};

inline OutputEntryBuffer output_entry_buffer;

// The size to ask for: `requested` bytes (0: the default), at least the floor, at most
// `physical` bytes when that is known (not 0): memory is overcommitted, so asking is no test.
std::int64_t entry_buffer_size_for(std::int64_t requested, std::int64_t physical);

// Allocates the block for `requested` bytes (see entry_buffer_size_for), 1000 bytes less at a
// time while the system refuses; when not even the floor can be had the program ends with
// "Insufficient memory to run VELDOR". The block is empty.
void allocate_entry_buffer(std::int64_t requested);

inline void reset_entry_buffer() { output_entry_buffer = {}; }

}  // namespace veldor
