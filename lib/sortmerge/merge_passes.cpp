#include "sortmerge/merge_passes.h"

#include "console/scoped_value.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_ref_parser.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace veldor {

namespace {

// What a pass that puts merged records in order shows: the reports of the headings it joins
// anew, the questions and the boxes. The records it writes were counted, checked for markup
// and had their cross-references recorded when the merge first wrote them.
class OrderingScreen final : public MergeScreen {
public:
    explicit OrderingScreen(MergeScreen& screen) : screen_(screen) {}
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

// What a pass that puts records in order reads: the records the merge or the pass before wrote,
// by number from 1, and whether each begins the records of a group there.
class PassSource {
public:
    virtual ~PassSource() = default;
    // Records 1 to count() can be read; more may follow while the merge goes on.
    virtual std::int32_t count() const = 0;
    virtual bool complete() const = 0;
    virtual const std::vector<bool>& begins() const = 0;
    // A record not yet passed on.
    virtual std::string read(std::int32_t number) = 0;
    // Writes records `first` to `end` - 1 as they stand after what `writer` holds, and is done
    // with them; false when a write failed.
    virtual bool pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer) = 0;
};

// The records of the file the pass before wrote, read through a block of them kept in memory:
// a pass reads the records of a run one after another, and looks a record set aside up among
// those near where it was set aside.
class FileSource final : public PassSource {
public:
    FileSource(plat::fs::File& file, std::int32_t count, const std::vector<bool>& begins)
        : file_(file), count_(count), begins_(begins),
          block_records_(std::max<std::size_t>(1, BLOCK_BYTES / RECSIZE))
    {
    }

    std::int32_t count() const override { return count_; }
    bool complete() const override { return true; }
    const std::vector<bool>& begins() const override { return begins_; }

    std::string read(std::int32_t number) override
    {
        if (number < first_ || number >= first_ + loaded_)
            load(number);
        if (number >= first_ + loaded_)
            return {};
        const char* record = block_.data() + static_cast<std::size_t>(number - first_) * RECSIZE;
        return std::string(record, std::find(record, record + RECSIZE, '\0'));
    }

    bool pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer) override
    {
        const std::size_t bytes = static_cast<std::size_t>(end - first) * RECSIZE;
        return flush_record_writer(writer) &&
               writer.file->write_from(file_, std::int64_t{first} * RECSIZE, bytes) ==
                   static_cast<long>(bytes);
    }

private:
    static constexpr std::size_t BLOCK_BYTES = 16 * 1024;

    void load(std::int32_t number)
    {
        block_.resize(block_records_ * RECSIZE);
        const std::int64_t at = std::int64_t{number} * RECSIZE;
        const long read = file_.seek(at, plat::fs::Origin::begin) == at
                              ? file_.read(block_.data(), block_.size())
                              : -1;
        first_ = number;
        loaded_ = read > 0 ? static_cast<std::int32_t>(static_cast<std::size_t>(read) / RECSIZE)
                           : 0;
    }

    plat::fs::File& file_;
    std::int32_t count_;
    const std::vector<bool>& begins_;
    std::size_t block_records_;
    std::vector<char> block_;
    std::int32_t first_ = 0;
    std::int32_t loaded_ = 0;
};

// The records the merge holds back for the pass that follows it.
class HeldSource final : public PassSource {
public:
    HeldSource(HeldRecords& held, const std::vector<bool>& begins) : held_(held), begins_(begins)
    {
    }

    std::int32_t count() const override
    {
        return first_ + static_cast<std::int32_t>(held_.size()) - 1;
    }
    bool complete() const override { return complete_; }
    void end() { complete_ = true; }
    const std::vector<bool>& begins() const override { return begins_; }

    std::string read(std::int32_t number) override
    {
        return std::string(held_.at(static_cast<std::size_t>(number - first_)));
    }

    bool pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer) override
    {
        for (; first_ < first; ++first_)
            held_.pop_front();
        for (; first_ < end; ++first_) {
            if (write_buffered_record(writer, held_.at(0)) != RECORD_WRITTEN)
                return false;
            held_.pop_front();
        }
        return true;
    }

private:
    HeldRecords& held_;
    const std::vector<bool>& begins_;
    // The number of the first record held.
    std::int32_t first_ = 1;
    bool complete_ = false;
};

// The runs of records of what a pass reads that it takes up one by one: around each place where
// a record set aside goes, and around each group that a further merge would join to the one
// before, the groups on either side; each run begins and ends with a group's records whole.
// Whatever lies between the runs is passed on as it stands: no group there changes. Should a
// group merged again in a run be one a further merge would join to its neighbour passed on, the
// pass notes that as it writes them, for the pass after.
class RunsTakenUp {
public:
    explicit RunsTakenUp(const PassSource& source) : source_(source) {}

    // A run around the place before record `place` (past the last: after it), from no earlier
    // than record `from`, which the pass has not yet passed.
    void add(std::int32_t place, std::int32_t from)
    {
        std::int32_t first = std::max(place - 1, 1);
        while (first > from && !begins(first))
            --first;
        runs_.emplace(std::max(first, from), place);
    }

    // The last record to take up one by one from `number` on, given that those up to
    // `taken_until` are: the runs that begin by then, or touch them, join the stretch, each to
    // the end of the group at its place.
    std::int32_t taken_until(std::int32_t number, std::int32_t taken_until)
    {
        while (!runs_.empty() && runs_.begin()->first <= std::max(number, taken_until + 1)) {
            const std::int32_t count = source_.count();
            std::int32_t last = std::min(runs_.begin()->second, count);
            while (last < count && !begins(last + 1))
                ++last;
            taken_until = std::max(taken_until, last);
            runs_.erase(runs_.begin());
        }
        return taken_until;
    }

    // Where the next run begins (past what can be read when none is left).
    std::int32_t next_first() const
    {
        return runs_.empty() ? source_.count() + 1 : runs_.begin()->first;
    }

private:
    bool begins(std::int32_t number) const
    {
        return source_.begins()[static_cast<std::size_t>(number)];
    }

    const PassSource& source_;
    // First record and place of each run.
    std::multimap<std::int32_t, std::int32_t> runs_;
};

// The records set aside that a pass places, in the order they go: by place, then by key, then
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
        // Mutable so that it can be moved out as it leaves the set; the order does not look at
        // its text.
        mutable SetAsideRecord record;
    };
    struct Before {
        bool operator()(const Waiting& a, const Waiting& b) const
        {
            if (a.place != b.place)
                return a.place < b.place;
            const int order = collate_compare(a.record.key, b.record.key);
            return order != 0 ? order < 0 : a.order < b.order;
        }
    };
    std::set<Waiting, Before> waiting_;
    std::uint64_t next_ = 0;
};

// Records of equal keys keep the order they stood in: `record`, set aside after `after` records,
// goes before record `number` of that order when its key is lower, or equal and it stood first.
bool goes_before(const SetAsideRecord& record, std::string_view text, std::int32_t number)
{
    SortKey buffer;
    const int order = collate_compare(record.key, sort_key_fn(text, buffer));
    return order < 0 || (order == 0 && record.after < number);
}

// One pass that puts records in order. What the pass before set aside goes in its place, and
// the runs around those places and around the groups the pass before would have joined are
// collected and written again; the rest is passed on as it stands. A record this pass sets
// aside to go further on it places itself; one that goes back, or whose place it has passed,
// waits for the pass after.
class OrderingPass {
public:
    OrderingPass(BatchWork& work, PassSource& source, RecordWriter& writer)
        : work_(work), source_(source), writer_(writer), runs_(source)
    {
        work_.order = WrittenOrder{};
        work_.last_group = LastGroup{};
        work_.last_written.clear();
        work_.group.clear();
        work_.written = 0;
        work_.input_begins = &source.begins();
        work_.ahead = &ahead_;
    }
    OrderingPass(const OrderingPass&) = delete;
    OrderingPass& operator=(const OrderingPass&) = delete;
    ~OrderingPass() { work_.ahead = nullptr; }

    // A record the pass before set aside.
    void set_aside(SetAsideRecord record) { place(std::move(record)); }

    // The group that begins at record `number` would be joined to the one before.
    void joins_before(std::int32_t number) { runs_.add(number, number_); }

    // Takes up or passes on the records before `end`.
    RecordsMerged advance(std::int32_t end)
    {
        const auto ranges = keep_bad_range_count();
        place_later();
        while (number_ < end) {
            taken_until_ = runs_.taken_until(number_, taken_until_);
            if (number_ > taken_until_) {
                // Whole groups only: one that goes on past `end` waits.
                std::int32_t first = std::min(runs_.next_first(), end);
                while (first > number_ && first <= source_.count() && !begins(first))
                    --first;
                if (first == number_)
                    break;
                if (!pass_on(first))
                    return RecordsMerged::write_failed;
                continue;
            }
            if (const RecordsMerged merged = take_up(); merged != RecordsMerged::whole)
                return merged;
        }
        return RecordsMerged::whole;
    }

    // Once the merge is done: the rest, and the last group.
    RecordsMerged finish()
    {
        place_later();
        if (const RecordsMerged merged = advance(source_.count() + 1);
            merged != RecordsMerged::whole)
            return merged;
        const auto ranges = keep_bad_range_count();
        if (const RecordsMerged merged = place_before(INT32_MAX); merged != RecordsMerged::whole)
            return merged;
        work_.ahead = nullptr;
        return finish_groups(work_, writer_);
    }

private:
    // The ranges of the groups merged again were counted when they were first merged.
    static ScopedValue<std::int32_t> keep_bad_range_count()
    {
        return {bad_range_count, bad_range_count};
    }

    void place(SetAsideRecord record)
    {
        const RecordReader read = [this](std::int32_t number) { return source_.read(number); };
        const std::int32_t count = source_.count();
        const std::int32_t place = sorted_place(record, number_, count, read);
        // While the merge goes on, a record that goes after all it has written so far waits
        // until it has written more.
        if (place > count && !source_.complete()) {
            later_.push_back(std::move(record));
            return;
        }
        // It goes among records passed on already: the pass after places it. The last pass
        // writes it next, out of its place, and the header counts as sorted only what came
        // before.
        if (place == number_ && number_ > 1 && goes_before(record, last_read_, number_ - 1)) {
            if (work_.sets_aside) {
                record.after = work_.written;
                work_.order.set_aside.push_back(std::move(record));
                return;
            }
            if (work_.order.first_out_of_order == 0)
                work_.order.first_out_of_order = work_.written + 1;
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

    // What this pass set aside to go further on, placed among the records not yet read: before
    // those of equal key, as it came before them.
    void place_ahead()
    {
        for (SetAsideRecord& record : ahead_) {
            record.after = number_ - 1;
            place(std::move(record));
        }
        ahead_.clear();
    }

    RecordsMerged place_before(std::int32_t number)
    {
        while (std::optional<SetAsideRecord> record = waiting_.take_before(number)) {
            MergeEntry entry = read_entry(work_, record->text);
            entry.placed = true;
            if (const RecordsMerged merged = collect(work_, std::move(entry), writer_);
                merged != RecordsMerged::whole)
                return merged;
            place_ahead();
        }
        return RecordsMerged::whole;
    }

    // Takes up the next record, and at a run's end writes its last group, unless what that set
    // aside starts another run.
    RecordsMerged take_up()
    {
        if (const RecordsMerged merged = place_before(number_); merged != RecordsMerged::whole)
            return merged;
        last_read_ = source_.read(number_);
        MergeEntry entry = read_entry(work_, last_read_);
        entry.number = number_;
        entry.begins_group = source_.begins()[static_cast<std::size_t>(number_)];
        if (const RecordsMerged merged = collect(work_, std::move(entry), writer_);
            merged != RecordsMerged::whole)
            return merged;
        ++number_;
        place_ahead();
        taken_until_ = runs_.taken_until(number_, taken_until_);
        // After the last record the group stays open for what goes after it.
        if (number_ > taken_until_ && number_ <= source_.count() && !work_.group.empty()) {
            if (const RecordsMerged merged = end_group(work_, writer_, source_.read(number_));
                merged != RecordsMerged::whole)
                return merged;
            place_ahead();
        }
        return RecordsMerged::whole;
    }

    bool begins(std::int32_t number) const
    {
        return source_.begins()[static_cast<std::size_t>(number)];
    }

    // Passes on the records up to `end` - 1, whole groups, as they stand.
    bool pass_on(std::int32_t end)
    {
        const std::int32_t first = number_;
        if (work_.last_group.note(source_.read(first), true))
            work_.order.joins_before.push_back(work_.written + 1);
        std::int32_t group = end - 1;
        while (group > first && !begins(group))
            --group;
        std::vector<std::string> records;
        for (std::int32_t number = group; number < end; ++number)
            records.push_back(source_.read(number));
        if (!source_.pass_on(first, end, writer_))
            return false;
        const std::vector<bool>& starts = source_.begins();
        work_.order.begins_group.insert(work_.order.begins_group.end(), starts.begin() + first,
                                        starts.begin() + end);
        work_.written += end - first;
        last_read_ = records.back();
        work_.last_written = records.back();
        work_.last_group.take(records);
        number_ = end;
        return true;
    }

    BatchWork& work_;
    PassSource& source_;
    RecordWriter& writer_;
    RunsTakenUp runs_;
    WaitingRecords waiting_;
    // Set aside by this pass to go further on.
    std::vector<SetAsideRecord> ahead_;
    // Set aside to go after all that can be read yet, while the merge goes on.
    std::vector<SetAsideRecord> later_;
    // The next record to read, and the last one taken up one by one.
    std::int32_t number_ = 1;
    std::int32_t taken_until_ = 0;
    // The last record read: one set aside to go before it has gone by.
    std::string last_read_;
};

bool needs_pass(const WrittenOrder& order)
{
    return !order.set_aside.empty() || !order.joins_before.empty();
}

// Reads and merges the batch's records 1 to record_count - 1 from `input` into `writer` (or the
// records held back); `after_entry` is called after each entry is collected.
template <typename AfterEntry>
RecordsMerged read_and_merge(BatchWork& work, plat::fs::File& input, std::int32_t record_count,
                             RecordWriter& writer, AfterEntry after_entry)
{
    RecordWindow window;
    place_window(input, window, 1);
    work.group.clear();
    for (std::int32_t record = 1; record < record_count; ++record) {
        MergeEntry entry = read_entry(work, read_window_record(input, window));
        if (entry.temporary)
            ++work.temporary_count;
        if (const RecordsMerged merged = collect(work, std::move(entry), writer);
            merged != RecordsMerged::whole)
            return merged;
        if (const RecordsMerged merged = after_entry(); merged != RecordsMerged::whole)
            return merged;
    }
    return finish_groups(work, writer);
}

// The records held back run this far ahead of the pass that follows the merge before it takes
// up the next of them, so that it passes records on a stretch at a time.
constexpr std::int32_t HELD_STRETCH = 256;

// The merge, with the pass that follows it over the records it holds back; `ordering` is that
// pass's work.
RecordsMerged merge_held_back(BatchWork& work, BatchWork& ordering, plat::fs::File& input,
                              std::int32_t record_count, RecordWriter& writer)
{
    HeldRecords held;
    work.held = &held;
    HeldSource source(held, work.order.begins_group);
    OrderingPass pass(ordering, source, writer);
    std::size_t set_aside = 0;
    std::size_t joins = 0;
    // What the merge noted goes to the pass as it is noted.
    const auto hand_over = [&] {
        for (; set_aside < work.order.set_aside.size(); ++set_aside)
            pass.set_aside(std::move(work.order.set_aside[set_aside]));
        for (; joins < work.order.joins_before.size(); ++joins)
            pass.joins_before(work.order.joins_before[joins]);
    };
    const std::int32_t lag = std::max(merge_held_records, 1);
    std::int32_t next_stretch = lag + HELD_STRETCH;
    const RecordsMerged merged = read_and_merge(work, input, record_count, writer, [&] {
        hand_over();
        if (source.count() < next_stretch)
            return RecordsMerged::whole;
        next_stretch = source.count() + HELD_STRETCH;
        return pass.advance(source.count() - lag + 1);
    });
    work.held = nullptr;
    if (merged != RecordsMerged::whole)
        return merged;
    source.end();
    hand_over();
    return pass.finish();
}

// A further pass over the `count` records of `file` that the pass before wrote, with what it
// noted, into `writer`.
RecordsMerged order_file(BatchWork& ordering, plat::fs::File& file, RecordWriter& writer)
{
    const WrittenOrder before = std::move(ordering.order);
    FileSource source(file, ordering.written, before.begins_group);
    OrderingPass pass(ordering, source, writer);
    for (const SetAsideRecord& record : before.set_aside)
        pass.set_aside(record);
    for (const std::int32_t number : before.joins_before)
        pass.joins_before(number);
    return pass.finish();
}

}  // namespace

RecordWriter merge_writer(plat::fs::File& file)
{
    RecordWriter writer;
    writer.file = &file;
    writer.mode = WriteMode::merge;
    std::fill_n(writer.window.bytes.begin(), RECSIZE, '\0');
    writer.window.position = RECSIZE;
    return writer;
}

RecordsMerged merge_batch_records(BatchWork& work, plat::fs::File& input,
                                  std::int32_t record_count, std::string_view batch_path,
                                  std::unique_ptr<plat::fs::Replacement>& output)
{
    RecordWriter writer = merge_writer(output->file());
    if (!work.keeps_order || merge_ordering_passes < 1) {
        work.sets_aside = false;
        return read_and_merge(work, input, record_count, writer,
                              [] { return RecordsMerged::whole; });
    }
    work.sets_aside = true;
    OrderingScreen screen(work.screen);
    BatchWork ordering{work.codes_to_chars, screen, work.list, work.reference_area, work.share};
    ordering.keeps_order = true;
    ordering.ordering = true;
    ordering.sets_aside = merge_ordering_passes > 1;
    RecordsMerged merged = merge_held_back(work, ordering, input, record_count, writer);
    for (int pass = 2; merged == RecordsMerged::whole && needs_pass(ordering.order) &&
                       pass <= merge_ordering_passes;
         ++pass) {
        ordering.sets_aside = pass < merge_ordering_passes;
        auto placed = std::make_unique<plat::fs::Replacement>(batch_path);
        if (!placed->file())
            return RecordsMerged::write_failed;
        RecordWriter placed_writer = merge_writer(placed->file());
        merged = order_file(ordering, output->file(), placed_writer);
        output = std::move(placed);
    }
    work.written = ordering.written;
    work.order = std::move(ordering.order);
    if (merged != RecordsMerged::whole)
        return merged;
    // What the last pass left: a record out of its sorted place, or else a group a further
    // merge would join to the one before.
    FileSource written(output->file(), work.written, work.order.begins_group);
    if (work.order.first_out_of_order != 0)
        work.screen.report(written.read(work.order.first_out_of_order), {},
                           "This entry could not be put in sorted order: sort and merge again");
    else if (!work.order.joins_before.empty())
        work.screen.report(written.read(work.order.joins_before.front()), {},
                           "This entry could not be merged with the one before: merge again");
    return RecordsMerged::whole;
}

}  // namespace veldor
