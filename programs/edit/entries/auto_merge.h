#pragma once
// Automatic merge: an entry held in memory is joined with its neighbour when their headings are
// identical, their page references ordered and compressed.
//
// The merge works on the pool while automatic sort holds batches 1 to 10 there: pointer slot n
// is entry n, and no slot lies beyond the last entry of batch 10 (as the store operations
// assume).

#include "indexdata/page_ref_record.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace veldor {

// Merges the entry stored at position `position` (entry position + 1) with the entries after
// and before it: the result of the second merge.
int auto_merge_stored_entry(std::int32_t position, std::int32_t& count);
// Merges entry `a` + 1 into entry `a`: below `a` when they became one entry.
int auto_merge_pair(std::int32_t a, std::int32_t& count);

// An entry taken apart for the merge.
struct MergeSplit {
    std::string heading;  // without its page references and the comma before them
    std::string page_part;  // empty for none
    std::string cross_reference;  // empty for none
    int see = 0;  // the kind of cross-reference (SEE_KIND_...)
    bool comma = false;  // a comma stood before the page references
};

// Takes the entry of pointer slot `slot` apart. With SEE_TYPE 0 a number beside a
// cross-reference is kept in the text behind "~!~" once the user has pressed Esc: the blocker
// goes where with_page_blocker puts it and is written into the entry. False when that would
// make the entry longer than the record length (or the pool cannot take it): the entry is then
// left alone.
bool split_for_merge(std::int32_t slot, MergeSplit& split);

// Stores a rebuilt text as entry `entry`: 0, or an error already shown.
using MergeStore = std::function<int(std::int32_t entry, std::int32_t& count, std::string& text)>;

// Appends references `last_placed` + 1 to `record_count` of `list` to `heading` (with ", " or
// " " before page references, as `comma` says) as far as they fit, and stores the text as entry
// `entry`. The last record placed; -50 when not even the first fits; or the store's error.
int store_with_page_refs(std::int32_t entry, int last_placed, int record_count,
                         std::string& heading, bool comma, std::int32_t& count, int& fit,
                         const MergeStore& store, std::span<PageRef> list);

}  // namespace veldor
