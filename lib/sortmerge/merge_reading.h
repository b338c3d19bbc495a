#pragma once
// How the merge reads an entry. The changes a merge makes to an entry are made once, where it
// first reads the entry from its batch: the code conversions (REPLACE_PRCS, EXPAND_PRCS) and
// the changes of its references that the merge's settings ask for (renumbering of pages or
// volumes, volumes inserted or removed and their markup completed, ranges that run backwards
// tagged). Everything the merge then does with the entry, and with the records it writes of it
// (which the passes that put a batch in order merge again), works on the changed text and
// changes nothing more.

#include "indexdata/entry_page_merge.h"
#include "indexdata/page_ref_record.h"
#include "indexdata/unicode_codes.h"
#include "sortmerge/merge_screen.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// Marks a pass leaves on the records it writes, for the pass after it.
inline constexpr std::uint8_t BEGINS_GROUP = 1;
// On a group's first record: the group is to be merged again, as part of its records went
// elsewhere or as it would be joined to the group before it.
inline constexpr std::uint8_t TAKE_UP = 2;

// One entry or record, and its parts.
struct MergeEntry {
    std::string text;
    // The record as read, when the first reading changed it: the batch is in the order of its
    // records as read.
    std::string record;
    EntryParts parts;
    int kind = 0;
    bool temporary = false;
    // In a pass over merged records: set aside by the pass before and placed here; or else its
    // number in what the pass reads and the marks it was written with.
    bool placed = false;
    std::int32_t number = 0;
    std::uint8_t marks = 0;

    std::string_view as_read() const { return record.empty() ? text : std::string_view(record); }
};

// A record the merge wrote, as it stands.
MergeEntry written_entry(std::string text);

// What reading an entry for the first time works with.
struct EntryReading {
    const CodesToChars& codes_to_chars;
    MergeScreen& screen;
    // Room to read the entry's references in (lent to the reference string pool meanwhile).
    std::span<PageRef> list;
    std::span<char> reference_area;
    // The area is a worker's share of the whole.
    bool share = false;
};

// An entry read from its batch into `entry`, with the changes of one merge made; false when a
// worker's share of the area cannot hold its references (the driver merges the batch then).
// References that cannot be read otherwise stay as they are: the merge of their heading reports
// them.
bool read_entry(const EntryReading& reading, std::string_view record, MergeEntry& entry);

// Writes references 1 to `n` of `list` into the entry's page-reference part, in their order,
// each where the part stands (its heading and cross-reference as they were).
void rewrite_page_part(MergeEntry& entry, std::span<PageRef> list, int n);

}  // namespace veldor
