#pragma once
// The merge of one group: consecutive entries whose headings are equal are merged into the
// records of one entry that carries all their page references and cross-references, ordered,
// joined and squashed. A group is of entries read from a batch (the merge's own pass: it checks,
// tags, records and reports what it merges) or of records the merge wrote (a pass that puts a
// batch in order merges them again as they stand, silently: whatever the merge changes or
// counts was changed and counted when it first merged them).

#include "sortmerge/merge_reading.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veldor {

// Whether the merge takes two headings for one: equal, in case too under RESPECT_CASE.
bool headings_equal(std::string_view a, std::string_view b);
// The form two headings share exactly when headings_equal takes them for one: for finding a
// heading among many, as the merge would group it.
std::string heading_identity(std::string_view heading);
// Whether the merge would join `entry` to `group`: their headings are equal, whatever
// cross-references they carry.
bool joins_group(std::span<const MergeEntry> group, const MergeEntry& entry);
// Headings equal but for case.
bool differ_in_case_only(const MergeEntry& a, const MergeEntry& b);

enum class GroupOf { entries_read, merged_records };

enum class GroupMerged {
    merged,
    // The references would not all be kept: each entry is written as it stands.
    left_as_they_were,
    // A worker's share of the reference area cannot hold the group's texts.
    share_too_small,
};

// What merging a group works with.
struct GroupWork {
    MergeScreen& screen;
    std::span<PageRef> list;
    std::span<char> reference_area;
    // The area is a worker's share of the whole: a group whose texts do not fit it goes back to
    // the driver, which has the whole area, rather than being reported.
    bool share = false;
    // Headings tagged for pages out of range.
    std::int32_t out_of_range = 0;
};

// The records of `group` merged, in the order the sort gives them, into `records`; or each
// entry's text as it stands when they are left unmerged. `orders` receives beside each record
// its order (entry_order.h) where merging it made one, else an empty text.
GroupMerged merge_group(GroupWork& work, std::span<const MergeEntry> group, GroupOf of,
                        std::vector<std::string>& records, std::vector<std::string>& orders);

}  // namespace veldor
