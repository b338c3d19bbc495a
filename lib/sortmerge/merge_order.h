#pragma once
// Keeping a merged batch in the order the sort gave it. A merged record sorts where the entries
// it came from sorted as long as its key is theirs; a record whose heading the merge writes in
// another form (a lone see-also reference gains its comma: "X ^see also^ Y" becomes
// "X, ^see also^ Y") can sort elsewhere, among entries already written. Such a record is set
// aside and put in its sorted place, where it may join the entries of its heading: among the
// last records written, held back a while for the purpose, or, when its place lies further
// off, in a further pass over what was written.

#include "sortmerge/merge_screen.h"
#include "sortmerge/record_window.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// A record kept out of the batch until its place is found.
struct SetAsideRecord {
    std::string text;
    std::string key;
    // Records written before it: among records of equal keys it keeps its place.
    std::int32_t after = 0;
};

SetAsideRecord set_aside_record(std::string_view text, std::int32_t after);

// Whether `record`, made from the entry read as `origin`, may follow `last` (the record written
// before it; empty for none) and come before `next` (the entry read after its group; empty at
// the batch's end). A record with its origin's key stands where its origin stood.
bool keeps_sorted_place(std::string_view record, std::string_view origin, std::string_view last,
                        std::string_view next);

using RecordReader = std::function<std::string(std::int32_t number)>;

// The number, from `first` to `last` + 1, of the first of the sorted records `first` to `last`
// (read through `read`) that `record` goes before: after those of lower or equal key written
// before it was set aside, before the others. Looked for in steps that double from where it was
// set aside, then halved, so that a record that moved a little way takes a few keys.
std::int32_t sorted_place(const SetAsideRecord& record, std::int32_t first, std::int32_t last,
                          const RecordReader& read);

// The last records a merge wrote, held back from the file a while, so that a record that sorts
// a little way back can still be put in its place among them without a further pass.
class HeldRecords {
public:
    explicit HeldRecords(std::size_t most) : most_(most) {}
    std::size_t size() const { return end_ - start_; }
    const std::string& at(std::size_t i) const { return slots_[start_ + i]; }
    // Holds `record` after the others, the oldest going on to `writer` once `most` are held;
    // false when that write failed.
    bool push(std::string_view record, RecordWriter& writer);
    // Puts `records` in place of held records `first` to `end` - 1.
    void replace(std::size_t first, std::size_t end, std::vector<std::string> records);
    // Writes every record held to `writer`; false when a write failed.
    bool release(RecordWriter& writer);

private:
    std::size_t most_;
    // Records from start_ to end_; the slots keep their room for the records that follow.
    std::vector<std::string> slots_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

// The records set aside in one pass, in sorted order, each with its place among the `count`
// records written in that pass (sorted, read through `read`): the number of the first of them
// it goes before, found from where it was set aside with a few keys; and where the written
// records that may join it begin (`joins` says whether two records side by side are of one
// group).
class SetAsideQueue {
public:
    using Joins = std::function<bool(std::string_view first, std::string_view second)>;

    SetAsideQueue(std::vector<SetAsideRecord> records, std::int32_t count,
                  const RecordReader& read, const Joins& joins);
    // The next record set aside when it goes before written record `number`; none otherwise.
    const SetAsideRecord* take_before(std::int32_t number);
    // The next record set aside, whatever follows (the written records have run out).
    const SetAsideRecord* take();
    // The first written record that may join a record still to be placed: those before it
    // stay as they were.
    std::int32_t gathering_from() const
    {
        return next_ == records_.size() ? INT32_MAX : gathering_[next_];
    }

private:
    std::vector<SetAsideRecord> records_;
    std::vector<std::int32_t> places_;
    std::vector<std::int32_t> gathering_;
    std::size_t next_ = 0;
};

// What a pass that places set-aside records shows: the reports of the headings it joins anew,
// the questions and the boxes. The records it writes were counted, checked for markup and had
// their cross-references recorded when they were first written.
class PlacingScreen final : public MergeScreen {
public:
    explicit PlacingScreen(MergeScreen& screen) : screen_(screen) {}
    void record_written() override {}
    void unmatched_marker(std::string_view, char) override {}
    void report(std::string_view text1, std::string_view text2,
                std::string_view message) override
    {
        screen_.report(text1, text2, message);
    }
    bool group_end() override { return screen_.group_end(); }
    void wait_for_key() override { screen_.wait_for_key(); }
    void error(int code) override { screen_.error(code); }
    void cross_references(std::string_view, std::span<const PageRef>, int) override {}

private:
    MergeScreen& screen_;
};

}  // namespace veldor
