#pragma once
// What a pass over a batch's merged records reads and writes. A pass reads the records the pass
// before wrote, with the marks it left on them (merge_reading.h), from that pass's file or from
// the records it holds back; it writes records, and their marks, to a file or holds them back
// for the pass after it.

#include "platform/files.h"
#include "sortmerge/record_window.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// A record that could not be read back: the pass ends, and the batch stays as it was.
struct PassSourceUnreadable {};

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

// What a pass reads: records numbered from 1, each with its marks.
class PassSource {
public:
    virtual ~PassSource() = default;
    // Records 1 to count() can be read; more may follow while the pass before goes on.
    virtual std::int32_t count() const = 0;
    virtual bool complete() const = 0;
    // The marks, [0] unused.
    virtual const std::vector<std::uint8_t>& marks() const = 0;
    // A record not yet passed on. Throws PassSourceUnreadable.
    virtual std::string read(std::int32_t number) = 0;
    // Writes records `first` to `end` - 1 as they stand after what `writer` holds, and is done
    // with them; false when a write failed. Throws PassSourceUnreadable when they could not be
    // read.
    virtual bool pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer) = 0;

    bool begins_group(std::int32_t number) const;
};

// The records of a file the pass before wrote (record 0 its header's place), read through a
// block of them kept in memory: a pass reads the records of a run one after another, and looks
// a record up among those near where it was set aside.
class FileSource final : public PassSource {
public:
    FileSource(plat::fs::File& file, std::int32_t count, const std::vector<std::uint8_t>& marks);
    std::int32_t count() const override { return count_; }
    bool complete() const override { return true; }
    const std::vector<std::uint8_t>& marks() const override { return marks_; }
    std::string read(std::int32_t number) override;
    bool pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer) override;

private:
    void load(std::int32_t number);

    plat::fs::File& file_;
    std::int32_t count_;
    const std::vector<std::uint8_t>& marks_;
    std::size_t block_records_;
    std::vector<char> block_;
    std::int32_t first_ = 0;
    std::int32_t loaded_ = 0;
};

// The records the merge holds back for the pass that follows it.
class HeldSource final : public PassSource {
public:
    HeldSource(HeldRecords& held, const std::vector<std::uint8_t>& marks)
        : held_(held), marks_(marks)
    {
    }
    std::int32_t count() const override
    {
        return first_ + static_cast<std::int32_t>(held_.size()) - 1;
    }
    bool complete() const override { return complete_; }
    void end() { complete_ = true; }
    const std::vector<std::uint8_t>& marks() const override { return marks_; }
    std::string read(std::int32_t number) override
    {
        return std::string(held_.at(static_cast<std::size_t>(number - first_)));
    }
    bool pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer) override;

private:
    HeldRecords& held_;
    const std::vector<std::uint8_t>& marks_;
    // The number of the first record held.
    std::int32_t first_ = 1;
    bool complete_ = false;
};

// Where a pass writes its records: the batch's new file, or held back for the pass after it.
class PassOutput {
public:
    explicit PassOutput(RecordWriter& writer) : writer_(&writer) {}
    explicit PassOutput(HeldRecords& held) : held_(&held) {}

    std::int32_t written() const { return static_cast<std::int32_t>(marks_.size()) - 1; }
    const std::vector<std::uint8_t>& marks() const { return marks_; }
    // The last record written (empty before the first).
    std::string_view last() const
    {
        return last_group_.empty() ? std::string_view() : std::string_view(last_group_.back());
    }
    // Groups marked to be merged again, and the first record of the first of them.
    std::int32_t take_ups() const { return take_ups_; }
    const std::string& first_take_up() const { return first_take_up_; }

    // One group's records under `heading`, the first marked as beginning it and, with
    // `take_up`, as to be merged again; marked so too when a further merge would join it to the
    // group written before it (a group's records written in the sort's order may begin with
    // another kind of reference than the entry that first kept it apart). False when a write
    // failed.
    bool write_group(std::span<const std::string> records, std::string_view heading, bool take_up);
    // Records `first` to `end` - 1 of `source` as they stand, with their marks (into a file).
    bool pass_on(PassSource& source, std::int32_t first, std::int32_t end);
    // The records held back, flushed to the file.
    bool flush();

private:
    bool write(std::string_view record, std::uint8_t marks);
    bool joins_last_group(std::string_view heading, std::string_view record) const;
    void count_take_up(std::string_view first_record);

    RecordWriter* writer_ = nullptr;
    HeldRecords* held_ = nullptr;
    std::vector<std::uint8_t> marks_{0};
    // The heading and records of the group written last, for a join a further merge would make.
    std::string last_heading_;
    std::vector<std::string> last_group_;
    std::int32_t take_ups_ = 0;
    std::string first_take_up_;
};

// A writer of merged records into `file`, record 0 left for the header.
RecordWriter merge_writer(plat::fs::File& file);

}  // namespace veldor
