#pragma once
// The statistics reports' way through the batch files: every entry record of a range of
// batches in record order, with F1 between records asking whether to stop.

#include <cstdint>
#include <functional>
#include <string>

namespace veldor {

struct BatchVisitor {
    // Before the records of a batch, with its number of entries.
    std::function<void(int batch, std::int32_t entries)> start;
    // Each record that holds an entry; markers of deleted or moved entries are passed over.
    std::function<void(int batch, std::int32_t record, const std::string& text)> record;
    // After the last record of a batch, once the batch is closed.
    std::function<void(int batch)> end;
};

// Visits batches `first` to `last`. False when the user stopped at "Interrupt (Y or N)? ". A
// batch that cannot be opened or read ends the program with 1.
bool walk_batches(int first, int last, const BatchVisitor& visitor);

// Adds `n` (not negative) to `counter` without passing the largest value.
void add_saturating(std::int64_t& counter, std::int64_t n);

// The pages from `first` to `last` (0 <= first <= last), both counted, without passing the
// largest value: a reference may name a page as large as a number can be.
std::int64_t pages_from_to(std::int64_t first, std::int64_t last);

}  // namespace veldor
