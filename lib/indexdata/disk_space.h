#pragma once
// Free space on the index's drive, measured when the index is opened and counted down by every
// stored entry and list-file line, so that the programs stop storing before the disk is full.

#include <cerrno>
#include <cstdint>

namespace veldor {

// Bytes kept free on the index's drive: an entry that would bring the free space below it is
// refused (in memory) or reported (on disk).
inline constexpr std::int64_t DISK_MARGIN = 2204;

inline std::int64_t free_disk_bytes = 0;

inline void reset_disk_space() { free_disk_bytes = 0; }

// Whether one more record leaves a record's room above the margin.
bool disk_room_for_record();

// Whether a failed write's errno says the disk is full: no space left, the user's quota spent,
// or a file grown past the size the system allows.
inline bool is_disk_full_error(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Measures the free space of the index's drive into free_disk_bytes.
void measure_free_disk_bytes();

// A write to a batch file failed: shows "Disk full " in a box; then, unless automatic sort
// holds the index in memory (which a save may still write out elsewhere), ends the program with
// code 1. Returns -16.
int disk_full_exit();

}  // namespace veldor
