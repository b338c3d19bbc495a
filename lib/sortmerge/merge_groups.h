#pragma once
// The merge of one batch's entries: consecutive entries whose headings are equal are collected
// into a group, and each group is written as the records of one merged entry, all its page
// references and cross-references ordered, joined and squashed. The passes that put a merged
// batch in order (merge_order.h) collect and write the batch's records the same way.

#include "indexdata/entry_page_merge.h"
#include "indexdata/page_ref_record.h"
#include "indexdata/unicode_codes.h"
#include "sortmerge/merge_order.h"
#include "sortmerge/merge_screen.h"
#include "sortmerge/record_window.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// One entry as read: its text after the code conversions, and its parts.
struct MergeEntry {
    std::string text;
    // The record as read when the conversions changed it: the batch is in the order of its
    // records as read.
    std::string record;
    EntryParts parts;
    int kind = 0;
    bool temporary = false;
    // In a pass that puts a merged batch in order: set aside by the pass before and placed
    // here; or else the number of the record in the pass before's file, and whether it begins
    // the records of a group there.
    bool placed = false;
    std::int32_t number = 0;
    bool begins_group = false;

    std::string_view as_read() const { return record.empty() ? text : std::string_view(record); }
};

// A record as the merge wrote it.
MergeEntry written_entry(std::string text);

// The group of records written last, to tell whether a further merge would join the next
// group's records to it (their headings equal and no see beside a see also).
class LastGroup {
public:
    // Notes `record` as written, after the others of its group or (`begins`) as the first of a
    // new group; true when that new group would be joined to the one before. `entry`, when
    // given, is the record as an entry already read.
    bool note(std::string_view record, bool begins, const MergeEntry* entry = nullptr);
    // The group written last is made of `records` (copied as they were).
    void take(const std::vector<std::string>& records);

private:
    // The first record's heading, and the cross-reference kinds of the records, as far as
    // they are known: those of the records after the first are worked out when asked for.
    std::string heading_;
    int first_kind_ = 0;
    std::vector<std::string> rest_;
    std::size_t rest_count_ = 0;
    bool any_ = false;
};

// Records held back, oldest first, their texts one after another in one buffer.
class HeldRecords {
public:
    std::size_t size() const { return ends_.size() - first_; }
    // Record `i`, counted from the oldest.
    std::string_view at(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? start_ : ends_[first_ + i - 1];
        return std::string_view(texts_).substr(begin, ends_[first_ + i] - begin);
    }
    void push(std::string_view record)
    {
        texts_ += record;
        ends_.push_back(texts_.size());
    }
    void pop_front();

private:
    std::string texts_;
    std::vector<std::size_t> ends_;
    // The oldest record's place among the ends, and where its text begins.
    std::size_t first_ = 0;
    std::size_t start_ = 0;
};

// What the writing of a batch's records tells the pass after it of their order.
struct WrittenOrder {
    // Per record written (from 1; [0] is unused): whether it begins a group's records.
    std::vector<bool> begins_group{false};
    // Records whose group a further merge would join to the group written before it.
    std::vector<std::int32_t> joins_before;
    // Records kept out of the batch until their place is found.
    std::vector<SetAsideRecord> set_aside;
    // The first record written out of its sorted place (0 for none).
    std::int32_t first_out_of_order = 0;
};

// What the merge of one batch works with: the driver's own areas, or a worker's.
struct BatchWork {
    const CodesToChars& codes_to_chars;
    MergeScreen& screen;
    std::span<PageRef> list;
    std::span<char> reference_area;
    // The area is a worker's share of the whole: a group whose texts do not fit it goes back
    // to the driver, which has the whole area, rather than being reported.
    bool share = false;
    std::vector<MergeEntry> group = {};
    std::vector<std::string> records = {};
    // The records' sort keys, when the merged heading took several.
    std::vector<std::string> record_keys = {};
    std::int32_t written = 0;
    std::int32_t temporary_count = 0;
    std::int32_t out_of_range = 0;
    // The batch was in order: its records are kept in order, a record that would not be in its
    // place being set aside to be placed by the pass after.
    bool keeps_order = false;
    bool sets_aside = false;
    // A pass over merged records that puts them in order: what it reads was written by the
    // merge, and only the groups it makes anew are merged again. `input_begins` says which
    // records of what it reads begin a group there.
    bool ordering = false;
    const std::vector<bool>* input_begins = nullptr;
    // Where the records go when not to the writer: held for the pass that puts them in order.
    HeldRecords* held = nullptr;
    WrittenOrder order = {};
    // Where a record set aside to go after the entry read next goes, when the pass places it
    // further on itself; else it waits with the others for the pass after.
    std::vector<SetAsideRecord>* ahead = nullptr;
    LastGroup last_group = {};
    std::string last_written = {};
};

enum class RecordsMerged { whole, abandoned, write_failed, share_too_small };

// The entry of a record read from the batch (converted unless it was written by the merge).
MergeEntry read_entry(BatchWork& work, std::string_view record);

// Adds `entry` to the group being collected, or writes that group and begins the next with it.
RecordsMerged collect(BatchWork& work, MergeEntry entry, RecordWriter& writer);
// Writes the group collected, `next` the entry read after it (none at the batch's end).
RecordsMerged end_group(BatchWork& work, RecordWriter& writer, std::string_view next);
// Writes the last group and flushes the writer.
RecordsMerged finish_groups(BatchWork& work, RecordWriter& writer);

// Notes `record` as written: counted, its group's start and joins noted. `entry`, when given,
// is the record as an entry already read.
void note_written(BatchWork& work, std::string_view record, bool begins,
                  const MergeEntry* entry = nullptr);

}  // namespace veldor
