#pragma once
// What every loader of entries into the open index does with one entry: the entry checks with
// the user's corrections, and the append to its letter batch. The import and the restore of
// alphabetical order take their entries through here.

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// Free room the loaders keep on the disk beyond the records they write.
inline constexpr std::int64_t LOAD_DISK_MARGIN = 2204;

// What the checks with corrections gave: the result of correct_bad_entry, and whether the
// entry, accepted with its hypertext link kept out of the checks, is too long with it (the
// result is then minus its length, as for F4).
struct CheckedEntry {
    int result = 0;
    bool too_long_with_link = false;
};

// The checks with corrections of `entry` (changed in place) for the letters `first` to `last`;
// in a hypertext index the entry's first link is kept out of them.
CheckedEntry check_loaded_entry(std::string& entry, char first, char last, bool print, int mode);

enum class Appended { stored, no_batch, disk_full };

// Appends `entry` as the next record of its batch (the batch's record count grows by one) while
// `free_bytes`, the disk's free room tracked by the caller, holds a record beyond the margin.
// A full disk is shown in a box; an entry without a sortable letter is not stored.
Appended append_to_batch(std::string_view entry, std::int64_t& free_bytes);

}  // namespace veldor
