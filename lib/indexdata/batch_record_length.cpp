/*
 * Tries each batch's own quotient, file size over record count, as a length for the whole set, and
 * keeps the one that the largest number of batches match exactly. The version for held batches
 * only gathers sizes and header counts from the open files, then passes them on to the version
 * that takes a span and reads no file.
 */
#include "indexdata/batch_record_length.h"

#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"

#include <vector>

namespace veldor {

namespace {

// The division rounds up, so a last record cut short counts as one: 158 bytes at length 99 give
// (158 + 98) / 99 = 2 records.
bool holds_its_records(const BatchShape& batch, std::int64_t length)
{
    return batch.record_count >= 1 &&
           (batch.file_size + length - 1) / length >= batch.record_count;
}

}  // namespace

std::optional<int> record_length_of_batches(std::span<const BatchShape> batches)
{
    std::optional<int> best;
    int best_exact = 0;
    for (const BatchShape& candidate : batches) {
        if (candidate.record_count < 1 || candidate.file_size % candidate.record_count != 0)
            continue;
        const std::int64_t length = candidate.file_size / candidate.record_count;
        if (length < SMALLEST_RECSIZE || length > LARGEST_RECSIZE)
            continue;
        int exact = 0;
        bool fits_all = true;
        for (const BatchShape& batch : batches) {
            fits_all = fits_all && holds_its_records(batch, length);
            if (batch.file_size == length * batch.record_count)
                ++exact;
        }
        // Only a strictly higher tally replaces the best, so between equal tallies the length of
        // the earlier batch stays.
        if (fits_all && exact > best_exact) {
            best = static_cast<int>(length);
            best_exact = exact;
        }
    }
    return best;
}

std::optional<int> record_length_of_held_batches()
{
    std::vector<BatchShape> shapes;
    for (int batch = 1; batch <= final_batch; ++batch) {
        plat::fs::File& file = batch_table[static_cast<std::size_t>(batch)].file;
        if (!file)
            continue;
        std::array<char, BATCH_HEADER_SIZE> bytes{};
        const bool whole = file.seek(0, plat::fs::Origin::begin) == 0 &&
                           file.read(bytes.data(), bytes.size()) ==
                               static_cast<long>(bytes.size());
        // A header that can't be read whole counts 0 records, which no length satisfies, so one
        // such batch makes the whole result nothing.
        shapes.push_back({file.size(), whole ? decode_batch_header(bytes).record_count : 0});
        file.seek(0, plat::fs::Origin::begin);
    }
    return record_length_of_batches(shapes);
}

}  // namespace veldor
