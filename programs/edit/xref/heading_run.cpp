// The keys of a main heading's run of records; see the header.
#include "xref/heading_run.h"

#include "indexdata/batch_file.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>

namespace veldor {

// Batch 0 stands for no run held, so after forget() no request matches.
bool HeadingRun::holds(int batch, std::int32_t first, std::string_view run_key) const
{
    // Keys that weigh alike ("bread," and "^Bread^,") begin the same run.
    return batch_ != 0 && batch == batch_ && first == first_ &&
           collate_compare(run_key, run_key_) == 0;
}

void HeadingRun::read(int batch, std::int32_t first, std::int32_t count, std::string_view run_key)
{
    forget();
    for (std::int32_t at = first; at < count; ++at) {
        std::string key = entry_sort_key(read_batch_record(batch, at));
        if (key_begins_with(key, run_key) != 0)
            break;
        by_key_.push_back({std::move(key), at});
    }
    // Equal keys must keep record order, which the stable sort preserves from the reading loop.
    std::stable_sort(by_key_.begin(), by_key_.end(),
                     [](const KeyedRecord& a, const KeyedRecord& b) {
                         return collate_compare(a.key, b.key) < 0;
                     });
    place_of_.resize(by_key_.size());
    // Inverts the sorted order: with first 10 and by_key_ holding records 12, 10, 11, place_of_
    // becomes 1, 2, 0.
    for (std::size_t place = 0; place < by_key_.size(); ++place)
        place_of_[static_cast<std::size_t>(by_key_[place].record - first)] = place;
    // Set only once both tables are complete, so a read that throws midway leaves no run that
    // holds() would accept.
    batch_ = batch;
    first_ = first;
    run_key_ = run_key;
}

std::vector<std::int32_t> HeadingRun::records_named(std::string_view target_key) const
{
    // The keys that begin with the target's stand together in the order of the keys.
    auto at = std::partition_point(by_key_.begin(), by_key_.end(), [&](const KeyedRecord& k) {
        // The binary search relies on by_key_ being in collating order.
        return key_begins_with(k.key, target_key) < 0;
    });
    std::vector<std::int32_t> records;
    for (; at != by_key_.end() && key_begins_with(at->key, target_key) == 0; ++at)
        records.push_back(at->record);
    // Key order gives way to record order, so callers meet the earliest matching record first.
    std::sort(records.begin(), records.end());
    return records;
}

void HeadingRun::reread(std::span<const std::int32_t> records)
{
    for (const std::int32_t record : records) {
        // A changed key empties both tables through forget(), so the next pass must stop before
        // indexing them.
        if (batch_ == 0)
            return;
        const auto offset = static_cast<std::size_t>(record - first_);
        if (record < first_ || offset >= place_of_.size())
            continue;
        const std::size_t place = place_of_[offset];
        // Compared exactly, not by collating weight: a key that changes only in spelling also
        // drops the run.
        if (entry_sort_key(read_batch_record(batch_, record)) != by_key_[place].key)
            forget();
    }
}

void HeadingRun::forget()
{
    batch_ = 0;
    first_ = 0;
    run_key_.clear();
    by_key_.clear();
    place_of_.clear();
}

}  // namespace veldor
