#include "sortmerge/merge_passes.h"

#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/merge_pass_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace veldor {

namespace {

// The texts of a group's entries as they stand.
std::vector<std::string> texts_of(std::span<const MergeEntry> group)
{
    std::vector<std::string> texts;
    texts.reserve(group.size());
    for (const MergeEntry& entry : group)
        texts.push_back(entry.text);
    return texts;
}

// The merge's own pass: entries read from the batch are collected into groups of equal
// headings, and each group's merged records are written where the group stood; those whose
// orders put them elsewhere are set aside for the pass after.
class MergePass {
public:
    MergePass(BatchWork& work, PassOutput& out) : work_(work), out_(out) {}

    RecordsMerged collect(MergeEntry entry)
    {
        if (!group_.empty()) {
            if (differ_in_case_only(group_.front(), entry))
                work_.groups.screen.report(group_.front().parts.heading, entry.parts.heading,
                                           "These entries are the same except for case");
            if (joins_group(group_, entry)) {
                group_.push_back(std::move(entry));
                return RecordsMerged::whole;
            }
            if (const RecordsMerged closed = close_group(entry.as_read());
                closed != RecordsMerged::whole)
                return closed;
        }
        group_.push_back(std::move(entry));
        return RecordsMerged::whole;
    }

    RecordsMerged finish() { return group_.empty() ? RecordsMerged::whole : close_group({}); }

    // The records set aside so far, taken by the pass after.
    std::vector<SetAsideRecord>& set_aside() { return set_aside_; }

private:
    // Writes the group's merged records, `next` the entry read after it (empty at the end).
    RecordsMerged close_group(std::string_view next)
    {
        if (work_.groups.screen.group_end())
            return RecordsMerged::abandoned;
        if (merge_group(work_.groups, group_, GroupOf::entries_read, records_, orders_) ==
            GroupMerged::share_too_small)
            return RecordsMerged::share_too_small;
        RecordPlacer placer(group_.front().as_read(), next);
        const std::int32_t before = out_.written();
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const std::string_view last = kept.empty() ? out_.last() : kept.back();
            if (work_.keeps_order &&
                placer.place(records_[i], orders_[i], last) != RecordPlace::kept) {
                set_aside_.push_back(set_aside_record(records_[i], before, std::move(orders_[i])));
                continue;
            }
            kept.push_back(std::move(records_[i]));
        }
        const bool parted = kept.size() < records_.size();
        if (!out_.write_group(kept, group_.front().parts.heading, parted))
            return RecordsMerged::write_failed;
        group_.clear();
        return RecordsMerged::whole;
    }

    BatchWork& work_;
    PassOutput& out_;
    std::vector<MergeEntry> group_;
    std::vector<std::string> records_;
    std::vector<std::string> orders_;
    std::vector<SetAsideRecord> set_aside_;
};

// The runs of records of what a pass reads that it takes up one by one: around each place where
// a record set aside goes, and around each group marked to be merged again, the groups on
// either side; each run begins and ends with a group's records whole. Whatever lies between the
// runs is passed on as it stands: no group there changes.
class RunsTakenUp {
public:
    explicit RunsTakenUp(const PassSource& source) : source_(source) {}

    // A run around the place before record `place` (past the last: after it), from no earlier
    // than record `from`, which the pass has not yet passed.
    void add(std::int32_t place, std::int32_t from)
    {
        std::int32_t first = std::max(place - 1, 1);
        while (first > from && !source_.begins_group(first))
            --first;
        runs_.emplace(std::max(first, from), place);
    }

    // The last record to take up one by one from `number` on, given that those up to
    // `taken_until` are: the runs that begin by then, or touch them, join the stretch, each to
    // the end of the group at its place.
    std::int32_t taken_until(std::int32_t number, std::int32_t taken_until)
    {
        while (!runs_.empty() && runs_.begin()->first <= std::max(number, taken_until + 1)) {
            taken_until = std::max(taken_until, group_end(runs_.begin()->second));
            runs_.erase(runs_.begin());
        }
        return taken_until;
    }

    // The last record of the group at record `number` (of those that can be read yet).
    std::int32_t group_end(std::int32_t number) const
    {
        const std::int32_t count = source_.count();
        std::int32_t last = std::min(number, count);
        while (last < count && !source_.begins_group(last + 1))
            ++last;
        return last;
    }

    // Where the next run begins (past what can be read when none is left).
    std::int32_t next_first() const
    {
        return runs_.empty() ? source_.count() + 1 : runs_.begin()->first;
    }

private:
    const PassSource& source_;
    // First record and place of each run.
    std::multimap<std::int32_t, std::int32_t> runs_;
};

// The records set aside that a pass places, in the order they go: by place, then by order, then
// in the order they were set aside.
class WaitingRecords {
public:
    void add(SetAsideRecord record, std::int32_t place)
    {
        waiting_.insert({place, next_++, std::move(record)});
    }
    // The next record that goes before record `number`; nothing when none does.
    std::optional<SetAsideRecord> take_before(std::int32_t number)
    {
        if (waiting_.empty() || waiting_.begin()->place > number)
            return std::nullopt;
        SetAsideRecord record = std::move(waiting_.begin()->record);
        waiting_.erase(waiting_.begin());
        return record;
    }

private:
    struct Waiting {
        std::int32_t place;
        std::uint64_t order;
        // Mutable so that it can be moved out as it leaves the set: it is taken out by its
        // place in the set, which is not looked up again.
        mutable SetAsideRecord record;
    };
    struct Before {
        bool operator()(const Waiting& a, const Waiting& b) const
        {
            if (a.place != b.place)
                return a.place < b.place;
            const int order = a.record.order.compare(b.record.order);
            return order != 0 ? order < 0 : a.order < b.order;
        }
    };
    std::set<Waiting, Before> waiting_;
    std::uint64_t next_ = 0;
};

// A pass over merged records. What the pass before set aside goes in its sorted place; the runs
// around those places and around the groups marked to be merged again are collected again, and
// a group that is not one group of what the pass reads, whole, is merged again there; the rest
// is passed on as it stands. A record that a group merged again gives and that sorts further on
// is placed further on by this pass; one that sorts before what it has written waits for the
// pass after. The last pass allowed sets nothing aside: a group whose merged records would not
// all stay in its place is written as it stands, and counted.
class OrderingPass {
public:
    OrderingPass(BatchWork& work, PassSource& source, PassOutput& out, bool last)
        : work_(work), source_(source), out_(out), last_(last), runs_(source)
    {
    }
    OrderingPass(const OrderingPass&) = delete;
    OrderingPass& operator=(const OrderingPass&) = delete;

    // A record the pass before set aside.
    void set_aside(SetAsideRecord record) { place(std::move(record)); }

    // Takes up or passes on the records before `end`, whole groups.
    RecordsMerged advance(std::int32_t end)
    {
        try {
            note_marks();
            place_later();
            while (number_ < end) {
                taken_until_ = runs_.taken_until(number_, taken_until_);
                if (number_ <= taken_until_) {
                    if (const RecordsMerged taken = take_up(); taken != RecordsMerged::whole)
                        return taken;
                    continue;
                }
                // Whole groups only: one that goes on past `end` waits.
                std::int32_t stop = std::min(runs_.next_first(), end);
                while (stop > number_ && stop <= source_.count() && !source_.begins_group(stop))
                    --stop;
                if (stop == number_)
                    break;
                if (!out_.pass_on(source_, number_, stop))
                    return RecordsMerged::write_failed;
                number_ = stop;
            }
            return RecordsMerged::whole;
        } catch (const PassSourceUnreadable&) {
            return RecordsMerged::read_failed;
        }
    }

    // Once what the pass reads is complete: the rest, and the last group.
    RecordsMerged finish()
    {
        if (const RecordsMerged advanced = advance(source_.count() + 1);
            advanced != RecordsMerged::whole)
            return advanced;
        try {
            // Placed after the last record, a record may make its group give others that go
            // after it too.
            while (std::optional<SetAsideRecord> record = waiting_.take_before(INT32_MAX))
                if (const RecordsMerged collected = collect(placed_entry(*record));
                    collected != RecordsMerged::whole)
                    return collected;
            return group_.empty() ? RecordsMerged::whole : close_group({});
        } catch (const PassSourceUnreadable&) {
            return RecordsMerged::read_failed;
        }
    }

    // What this pass leaves for the pass after it to place.
    std::vector<SetAsideRecord>& set_aside_for_next() { return for_next_; }

private:
    static MergeEntry placed_entry(const SetAsideRecord& record)
    {
        MergeEntry entry = written_entry(record.text);
        entry.placed = true;
        return entry;
    }

    // The groups the pass before marked to be merged again, as far as they can be read yet.
    void note_marks()
    {
        const std::int32_t count = source_.count();
        for (; marks_seen_ < count; ++marks_seen_) {
            const std::int32_t number = marks_seen_ + 1;
            if ((source_.marks()[static_cast<std::size_t>(number)] & TAKE_UP) != 0)
                runs_.add(number, std::max(number_, 1));
        }
    }

    // Whether `record` sorts before what the pass has written or collected already.
    bool behind(const SetAsideRecord& record) const
    {
        const auto below = [&](std::string_view text) {
            return !text.empty() && record.order < entry_order(text);
        };
        return below(out_.last()) || below(last_collected_);
    }

    void place(SetAsideRecord record)
    {
        const RecordReader read = [this](std::int32_t number) { return source_.read(number); };
        const std::int32_t count = source_.count();
        const std::int32_t place = sorted_place(record, number_, count, read);
        // While the pass before goes on, a record that goes after all it has written so far
        // waits until it has written more.
        if (place > count && !source_.complete()) {
            later_.push_back(std::move(record));
            return;
        }
        // Its place lies among what this pass has written: the pass after places it. The last
        // pass is given every record to place before it writes any, and sets none ahead (it
        // writes a group as it stands instead), so nothing is ever behind it.
        if (!last_ && place == number_ && behind(record)) {
            record.after = out_.written();
            for_next_.push_back(std::move(record));
            return;
        }
        runs_.add(place, number_);
        waiting_.add(std::move(record), place);
    }

    void place_later()
    {
        std::vector<SetAsideRecord> later = std::move(later_);
        later_.clear();
        for (SetAsideRecord& record : later)
            place(std::move(record));
    }

    // Takes up the next record, with the records placed before it; at a run's end writes the
    // last group unless the next record joins it.
    RecordsMerged take_up()
    {
        while (std::optional<SetAsideRecord> record = waiting_.take_before(number_))
            if (const RecordsMerged collected = collect(placed_entry(*record));
                collected != RecordsMerged::whole)
                return collected;
        MergeEntry entry = written_entry(source_.read(number_));
        entry.number = number_;
        entry.marks = source_.marks()[static_cast<std::size_t>(number_)];
        if (const RecordsMerged collected = collect(std::move(entry));
            collected != RecordsMerged::whole)
            return collected;
        ++number_;
        taken_until_ = runs_.taken_until(number_, taken_until_);
        if (number_ <= taken_until_ || number_ > source_.count() || group_.empty())
            return RecordsMerged::whole;
        // After the last record that can be read yet the group stays open for what follows.
        const MergeEntry next = written_entry(source_.read(number_));
        if (joins_group(group_, next)) {
            taken_until_ = runs_.group_end(number_);
            return RecordsMerged::whole;
        }
        return close_group(next.text);
    }

    RecordsMerged collect(MergeEntry entry)
    {
        last_collected_ = entry.text;
        if (!group_.empty()) {
            if (joins_group(group_, entry)) {
                // Headings joined anew are reported; those side by side already were.
                if ((entry.placed || (entry.marks & BEGINS_GROUP) != 0) &&
                    differ_in_case_only(group_.front(), entry))
                    work_.groups.screen.report(group_.front().parts.heading,
                                               entry.parts.heading,
                                               "These entries are the same except for case");
                group_.push_back(std::move(entry));
                return RecordsMerged::whole;
            }
            if (const RecordsMerged closed = close_group(entry.text);
                closed != RecordsMerged::whole)
                return closed;
        }
        group_.push_back(std::move(entry));
        return RecordsMerged::whole;
    }

    // The group is one group of what the pass reads, whole, and nothing placed among it: merged
    // again it would give the same records.
    bool whole_group_read() const
    {
        const MergeEntry& front = group_.front();
        if (front.placed || (front.marks & BEGINS_GROUP) == 0 || (front.marks & TAKE_UP) != 0)
            return false;
        for (std::size_t i = 1; i < group_.size(); ++i)
            if (group_[i].placed || (group_[i].marks & BEGINS_GROUP) != 0 ||
                group_[i].number != group_[i - 1].number + 1)
                return false;
        const std::int32_t after = group_.back().number + 1;
        return after > source_.count() ? source_.complete() : source_.begins_group(after);
    }

    // Writes the group collected, `next` the record that follows it (empty at the end).
    RecordsMerged close_group(std::string_view next)
    {
        if (work_.groups.screen.group_end())
            return RecordsMerged::abandoned;
        const std::vector<std::string> texts = texts_of(group_);
        const std::string heading = group_.front().parts.heading;
        std::vector<std::string> records;
        std::vector<std::string> orders;
        const bool as_read = whole_group_read();
        const GroupMerged merged =
            as_read ? GroupMerged::merged
                    : merge_group(work_.groups, group_, GroupOf::merged_records, records, orders);
        group_.clear();
        if (merged == GroupMerged::share_too_small)
            return RecordsMerged::share_too_small;
        // Merged again as it was read, or giving what it was made of: it stands in its place.
        if (as_read || records == texts)
            return written(out_.write_group(texts, heading, false));
        return place_records(records, orders, texts, heading, next);
    }

    // The records a group merged again gave, each where it goes: here when it sorts between
    // the record written last and `next`, else further on or, before, in the pass after.
    RecordsMerged place_records(std::vector<std::string>& records, std::vector<std::string>& orders,
                                const std::vector<std::string>& texts, std::string_view heading,
                                std::string_view next)
    {
        RecordPlacer placer(texts.front(), next);
        std::vector<std::string> kept;
        std::vector<SetAsideRecord> back;
        std::vector<SetAsideRecord> ahead;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string_view last = kept.empty() ? out_.last() : kept.back();
            const RecordPlace where = placer.place(records[i], orders[i], last);
            if (where == RecordPlace::kept)
                kept.push_back(std::move(records[i]));
            else
                (where == RecordPlace::before_last ? back : ahead)
                    .push_back(set_aside_record(records[i], 0, std::move(orders[i])));
        }
        const bool parted = !back.empty() || !ahead.empty();
        if (parted && last_) {
            // The last pass: the group stands as it was read, marked for a further merge (and
            // counted so with the rest).
            return written(out_.write_group(texts, heading, true));
        }
        const std::int32_t before = out_.written();
        if (!out_.write_group(kept, heading, parted))
            return RecordsMerged::write_failed;
        for (SetAsideRecord& record : back) {
            record.after = before;
            for_next_.push_back(std::move(record));
        }
        for (SetAsideRecord& record : ahead) {
            record.after = number_ - 1;
            place(std::move(record));
        }
        return RecordsMerged::whole;
    }

    static RecordsMerged written(bool ok)
    {
        return ok ? RecordsMerged::whole : RecordsMerged::write_failed;
    }

    BatchWork& work_;
    PassSource& source_;
    PassOutput& out_;
    const bool last_;
    RunsTakenUp runs_;
    WaitingRecords waiting_;
    // Set aside to go after all that can be read yet, while the pass before goes on.
    std::vector<SetAsideRecord> later_;
    std::vector<SetAsideRecord> for_next_;
    std::vector<MergeEntry> group_;
    // The next record to read, the last one taken up one by one, and the marks looked at.
    std::int32_t number_ = 1;
    std::int32_t taken_until_ = 0;
    std::int32_t marks_seen_ = 0;
    std::string last_collected_;
};

// Reads the batch's records 1 to record_count - 1 from `input` and merges them into `merge`;
// `after_entry` is called after each entry is collected.
template <typename AfterEntry>
RecordsMerged read_and_merge(BatchWork& work, MergePass& merge, plat::fs::File& input,
                             std::int32_t record_count, AfterEntry after_entry)
{
    // A batch file that ends before the records its header counts, or that cannot be read,
    // gives no record in their place: the window fails rather than give zeros.
    RecordWindow window;
    place_window(input, window, 1, record_count);
    for (std::int32_t record = 1; record < record_count; ++record) {
        const std::string_view text = read_window_record(input, window);
        if (window.failed)
            return RecordsMerged::read_failed;
        MergeEntry entry;
        if (!read_entry(work.reading, text, entry))
            return RecordsMerged::share_too_small;
        if (entry.temporary)
            ++work.temporary_count;
        if (const RecordsMerged merged = merge.collect(std::move(entry));
            merged != RecordsMerged::whole)
            return merged;
        if (const RecordsMerged merged = after_entry(); merged != RecordsMerged::whole)
            return merged;
    }
    return merge.finish();
}

// The records held back run this far ahead of the pass that follows the merge before it takes
// up the next of them, so that it passes records on a stretch at a time.
constexpr std::int32_t HELD_STRETCH = 256;

// The merge, with the pass that follows it over the records it holds back, into `out`; what
// that pass leaves for the pass after it goes to `for_next`.
RecordsMerged merge_held_back(BatchWork& work, plat::fs::File& input, std::int32_t record_count,
                              PassOutput& out, std::vector<SetAsideRecord>& for_next)
{
    HeldRecords held;
    PassOutput held_out(held);
    MergePass merge(work, held_out);
    HeldSource source(held, held_out.marks());
    OrderingPass pass(work, source, out, false);
    const auto hand_over = [&] {
        for (SetAsideRecord& record : merge.set_aside())
            pass.set_aside(std::move(record));
        merge.set_aside().clear();
    };
    const std::int32_t lag = std::max(merge_held_records, 1);
    std::int32_t next_stretch = lag + HELD_STRETCH;
    RecordsMerged merged = read_and_merge(work, merge, input, record_count, [&] {
        hand_over();
        if (source.count() < next_stretch)
            return RecordsMerged::whole;
        next_stretch = source.count() + HELD_STRETCH;
        return pass.advance(source.count() - lag + 1);
    });
    if (merged == RecordsMerged::whole) {
        source.end();
        hand_over();
        merged = pass.finish();
    }
    for_next = std::move(pass.set_aside_for_next());
    return merged;
}

// A pass over the `count` records of `file` that the pass before wrote, with its `marks` and
// what it set aside, into `out`.
RecordsMerged order_file(BatchWork& work, plat::fs::File& file, std::int32_t count,
                         const std::vector<std::uint8_t>& marks,
                         std::vector<SetAsideRecord>& set_aside, PassOutput& out, bool last)
{
    FileSource source(file, count, marks);
    OrderingPass pass(work, source, out, last);
    try {
        for (SetAsideRecord& record : set_aside)
            pass.set_aside(std::move(record));
    } catch (const PassSourceUnreadable&) {
        return RecordsMerged::read_failed;
    }
    const RecordsMerged ordered = pass.finish();
    set_aside = std::move(pass.set_aside_for_next());
    return ordered;
}

// A write through `writer` that failed gives the batch's failure its cause.
RecordsMerged with_cause(BatchWork& work, RecordsMerged merged, const RecordWriter& writer)
{
    if (merged == RecordsMerged::write_failed && work.failure == 0)
        work.failure = file_failure_message(writer.error, FileStep::write);
    return merged;
}

// A pass that went whole is whole once what `out` holds is written through `writer`.
RecordsMerged flushed(BatchWork& work, RecordsMerged merged, PassOutput& out,
                      const RecordWriter& writer)
{
    if (merged == RecordsMerged::whole && !out.flush())
        merged = RecordsMerged::write_failed;
    return with_cause(work, merged, writer);
}

}  // namespace

RecordsMerged merge_batch_records(BatchWork& work, plat::fs::File& input,
                                  std::int32_t record_count, std::string_view batch_path,
                                  std::unique_ptr<plat::fs::Replacement>& output)
{
    RecordWriter writer = merge_writer(output->file());
    PassOutput out(writer);
    if (!work.keeps_order) {
        MergePass merge(work, out);
        const RecordsMerged merged = flushed(
            work,
            read_and_merge(work, merge, input, record_count, [] { return RecordsMerged::whole; }),
            out, writer);
        work.written = out.written();
        return merged;
    }
    std::vector<SetAsideRecord> set_aside;
    RecordsMerged merged =
        flushed(work, merge_held_back(work, input, record_count, out, set_aside), out, writer);
    std::int32_t count = out.written();
    std::vector<std::uint8_t> marks = out.marks();
    bool more = !set_aside.empty() || out.take_ups() > 0;
    const int passes = std::max(merge_file_passes, 1);
    for (int pass = 1; merged == RecordsMerged::whole && more && pass <= passes; ++pass) {
        auto placed = std::make_unique<plat::fs::Replacement>(batch_path);
        if (!placed->file()) {
            work.failure = file_failure_message(errno, FileStep::create);
            return RecordsMerged::write_failed;
        }
        RecordWriter placed_writer = merge_writer(placed->file());
        PassOutput placed_out(placed_writer);
        merged = flushed(work,
                         order_file(work, output->file(), count, marks, set_aside, placed_out,
                                    pass == passes),
                         placed_out, placed_writer);
        output = std::move(placed);
        count = placed_out.written();
        marks = placed_out.marks();
        more = !set_aside.empty() || placed_out.take_ups() > 0;
        // What the last pass leaves a further merge to join: it places every record it is
        // given, so only the groups it marks are left.
        if (pass == passes && merged == RecordsMerged::whole) {
            work.left_to_merge = placed_out.take_ups();
            work.first_left_to_merge = placed_out.first_take_up();
        }
    }
    work.written = count;
    return merged;
}

}  // namespace veldor
