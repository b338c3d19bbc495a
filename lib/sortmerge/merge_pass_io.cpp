/*
 * Carries merged records from one pass to the next, from a file or from records held in memory,
 * with a byte of marks for each record kept beside them. Records are numbered from 1: index 0 of
 * the marks is unused, and record 0 of a file is the header's. PassOutput remembers the group
 * written last, so that it can mark a new group which a further merge would join to it. A failed
 * write comes back as false, an unreadable source as a PassSourceUnreadable exception.
 */
#include "sortmerge/merge_pass_io.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_groups.h"

#include <algorithm>
#include <cerrno>

namespace veldor {

// Needs a record to be held. A text's end is where the next one begins, so popping moves two
// positions on and leaves the bytes in place until the buffer is moved down.
void HeldRecords::pop_front()
{
    start_ = ends_[first_++];
    // The buffer is moved down once half of it is gone, so that each text is moved about once.
    if (start_ > texts_.size() / 2 && first_ > 1024) {
        texts_.erase(0, start_);
        ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(first_));
        // The ends that remain are offsets into the old buffer, so they come down by start_ before
        // it is set to 0.
        for (std::size_t& end : ends_)
            end -= start_;
        first_ = 0;
        start_ = 0;
    }
}

bool PassSource::begins_group(std::int32_t number) const
{
    return (marks()[static_cast<std::size_t>(number)] & BEGINS_GROUP) != 0;
}

namespace {

constexpr std::size_t BLOCK_BYTES = 16 * 1024;

}  // namespace

FileSource::FileSource(plat::fs::File& file, std::int32_t count,
                       const std::vector<std::uint8_t>& marks)
    : file_(file), count_(count), marks_(marks),
      block_records_(std::max<std::size_t>(1, BLOCK_BYTES / RECSIZE))
{
}

std::string FileSource::read(std::int32_t number)
{
    if (number < first_ || number >= first_ + loaded_)
        load(number);
    const char* record = block_.data() + static_cast<std::size_t>(number - first_) * RECSIZE;
    return std::string(record, std::find(record, record + RECSIZE, '\0'));
}

void FileSource::load(std::int32_t number)
{
    block_.resize(block_records_ * RECSIZE);
    const std::int64_t at = std::int64_t{number} * RECSIZE;
    // The last block is cut at the end of the records: with count_ 100 and number 98, at most
    // three are wanted.
    const std::size_t wanted =
        std::min<std::size_t>(block_records_, static_cast<std::size_t>(count_ - number + 1)) *
        RECSIZE;
    std::size_t got = 0;
    if (file_.seek(at, plat::fs::Origin::begin) == at) {
        const long read = file_.read(block_.data(), wanted);
        got = read > 0 ? static_cast<std::size_t>(read) : 0;
    }
    first_ = number;
    loaded_ = static_cast<std::int32_t>(got / RECSIZE);
    // An error, or a file that ends before the records written to it: nothing of it may stand
    // in for a record.
    if (got < wanted)
        throw PassSourceUnreadable{};
}

bool FileSource::pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer)
{
    // The copy goes straight to the file, so the records still in the writer's buffer must go out
    // first to keep the order.
    if (!flush_record_writer(writer))
        return false;
    const std::size_t bytes = static_cast<std::size_t>(end - first) * RECSIZE;
    const plat::fs::Copied copied =
        writer.file->write_from(file_, std::int64_t{first} * RECSIZE, bytes);
    // The records the copy could not read are lost to the new file as surely as those it
    // could not write, but the disk is not full.
    if (copied == plat::fs::Copied::read_failed)
        throw PassSourceUnreadable{};
    if (copied == plat::fs::Copied::write_failed)
        writer.error = errno;
    return copied == plat::fs::Copied::whole;
}

bool HeldSource::pass_on(std::int32_t first, std::int32_t end, RecordWriter& writer)
{
    // Records before first are dropped unwritten. first_ moves with the pops, so a number keeps
    // naming the same record.
    for (; first_ < first; ++first_)
        held_.pop_front();
    for (; first_ < end; ++first_) {
        if (write_buffered_record(writer, held_.at(0)) != RECORD_WRITTEN)
            return false;
        held_.pop_front();
    }
    return true;
}

bool PassOutput::write(std::string_view record, std::uint8_t marks)
{
    if (held_ != nullptr)
        held_->push(record);
    else if (write_buffered_record(*writer_, record) != RECORD_WRITTEN)
        return false;
    // Comes after the record, so that written(), which counts the marks, does not count a failed
    // write.
    marks_.push_back(marks);
    return true;
}

void PassOutput::count_take_up(std::string_view first_record)
{
    if (take_ups_++ == 0)
        first_take_up_.assign(first_record);
}

bool PassOutput::joins_last_group(std::string_view heading, std::string_view record) const
{
    // Headings that differ never join: only equal ones need their records read.
    if (last_group_.empty() || !headings_equal(last_heading_, heading))
        return false;
    std::vector<MergeEntry> group;
    group.reserve(last_group_.size());
    for (const std::string& text : last_group_)
        group.push_back(written_entry(text));
    return joins_group(group, written_entry(std::string(record)));
}

bool PassOutput::write_group(std::span<const std::string> records, std::string_view heading,
                             bool take_up)
{
    if (records.empty())
        return true;
    // Compares with the group written before, so it must run before last_heading_ and last_group_
    // are replaced below.
    if (joins_last_group(heading, records.front()))
        take_up = true;
    if (take_up)
        count_take_up(records.front());
    std::uint8_t marks = BEGINS_GROUP | (take_up ? TAKE_UP : 0);
    for (const std::string& record : records) {
        if (!write(record, marks))
            return false;
        marks = 0;
    }
    last_heading_.assign(heading);
    last_group_.assign(records.begin(), records.end());
    return true;
}

bool PassOutput::pass_on(PassSource& source, std::int32_t first, std::int32_t end)
{
    if (first >= end)
        return true;
    std::vector<std::string> records;
    // Finds where the last group of the range begins, the one that what is written next will be
    // compared with. With first 5, end 12 and groups beginning at 5, 8 and 10, records 10 and 11
    // are remembered.
    std::int32_t group = end - 1;
    while (group > first && !source.begins_group(group))
        --group;
    // Read before the source passes the range on, since a held source lets go of its records then.
    for (std::int32_t number = group; number < end; ++number)
        records.push_back(source.read(number));
    const std::size_t first_mark = marks_.size();
    marks_.insert(marks_.end(), source.marks().begin() + first, source.marks().begin() + end);
    const std::string first_record = source.read(first);
    if (joins_last_group(written_entry(first_record).parts.heading, first_record)) {
        marks_[first_mark] |= TAKE_UP;
        count_take_up(first_record);
    }
    last_heading_ = written_entry(records.front()).parts.heading;
    last_group_ = std::move(records);
    return source.pass_on(first, end, *writer_);
}

bool PassOutput::flush()
{
    return held_ != nullptr || flush_record_writer(*writer_);
}

// Starts the window with one record of NULs and the position behind it, so that the first record
// written becomes number 1, as FileSource counts.
RecordWriter merge_writer(plat::fs::File& file)
{
    RecordWriter writer;
    writer.file = &file;
    writer.mode = WriteMode::merge;
    std::fill_n(writer.window.bytes.begin(), RECSIZE, '\0');
    writer.window.position = RECSIZE;
    return writer;
}

}  // namespace veldor
