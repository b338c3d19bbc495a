#pragma once
// The record length an index's batch files were written with, found from the files themselves:
// a batch of n records (its header's count) is n records long, the header record included. An
// index whose definition is missing or damaged is opened with it.

#include <cstdint>
#include <optional>
#include <span>

namespace veldor {

struct BatchShape {
    std::int64_t file_size = 0;
    // The header's record count.
    std::int32_t record_count = 0;
};

// The record length most batches hold exactly their record count of, provided that every batch
// then holds at least its count (its last record may be cut short) and that it lies within the
// record lengths the system uses. Nothing when no length fits.
std::optional<int> record_length_of_batches(std::span<const BatchShape> batches);

// The same for the batch files 1 to 11 held open in batch_table (a missing one is passed over);
// each file is left at its start. Nothing when no batch is held or no length fits.
std::optional<int> record_length_of_held_batches();

}  // namespace veldor
