#pragma once
// Un-merging: an entry with several page references becomes one record per reference, each
// its heading part, a space and the reference as it stood (markup, braces and range end
// included), keyed by that reference. The page references are those the merge reads
// (page_part_span_as_read): a see-also reference written after them follows each reference
// in its record, as a cross-reference written before them stands in each heading part, so that
// every record reads as the entry does with the one page. An entry without page references is
// one record, the whole entry, keyed zero.

#include "keys/page_key.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

namespace veldor {

inline constexpr std::uint64_t HIGHEST_SELECTION_LIMIT = std::numeric_limits<std::int64_t>::max();

// The volumes and pages a text file is made of. Off, every record is kept.
struct SelectionLimits {
    bool on = true;
    std::uint64_t lowest_page = 0;
    std::uint64_t highest_page = HIGHEST_SELECTION_LIMIT;
    std::uint64_t lowest_volume = 0;
    std::uint64_t highest_volume = HIGHEST_SELECTION_LIMIT;

    // Whether the four limits hold the values that select everything.
    bool at_defaults() const;
    // Whether a record of `key` is kept; its page is compared without the roman flag.
    bool keeps(const PageKey& key) const;
    // Whether an entry without page references is kept.
    bool keeps_unreferenced() const;
};

// Receives one record: its text (valid for the call only) and key. False stops the
// un-merging of the entry (no room).
using RecordSink = std::function<bool(std::string_view text, const PageKey& key)>;

// Hands `entry`'s records that `limits` keep to `sink`, in reference order. False when the
// sink refused one.
bool unmerge_entry(std::string_view entry, const SelectionLimits& limits, RomanRule rule,
                   const RecordSink& sink);

}  // namespace veldor
