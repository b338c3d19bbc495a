#include "output/batch_reader.h"

#include "console/program_exit.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"

#include <algorithm>
#include <array>

namespace veldor {
namespace {

std::size_t record_size() { return std::max<std::size_t>(RECSIZE, 1); }

// Records are read a block at a time: one read a record made the reads most of an output's
// time.
constexpr std::size_t READ_AHEAD_BYTES = 64 * 1024;

struct OpenedBatch {
    BatchReadResult result = BatchReadResult::ok;
    plat::fs::File file;
    BatchHeader header;
};

OpenedBatch open_batch(std::string_view index_path, int batch)
{
    OpenedBatch opened;
    opened.file = plat::fs::open(batch_file_name(index_path, batch), {});
    if (!opened.file) {
        opened.result = BatchReadResult::missing;
        return opened;
    }
    std::array<char, BATCH_HEADER_SIZE> bytes{};
    if (opened.file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) {
        opened.result = BatchReadResult::short_header;
        return opened;
    }
    opened.header = decode_batch_header(bytes);
    // A count the file does not hold whole would end the output part way.
    if (!batch_header_fits(opened.header, opened.file.size()))
        opened.result = BatchReadResult::short_record;
    return opened;
}

}  // namespace

BatchReadResult BatchReader::open(std::string_view index_path, int batch)
{
    close();
    OpenedBatch opened = open_batch(index_path, batch);
    if (opened.result != BatchReadResult::ok)
        return opened.result;
    if (opened.file.seek(static_cast<std::int64_t>(record_size()), plat::fs::Origin::begin) < 0)
        return BatchReadResult::short_header;
    file_ = std::move(opened.file);
    name_ = batch_file_name(index_path, batch);
    batch_ = batch;
    entry_count_ = opened.header.record_count - 1;
    records_left_ = entry_count_;
    return BatchReadResult::ok;
}

void BatchReader::close()
{
    file_.close();
    name_.clear();
    batch_ = 0;
    entry_count_ = 0;
    records_left_ = 0;
    buffer_first_ = 0;
    next_ = 0;
    filled_ = 0;
}

void BatchReader::go_to(std::int32_t index)
{
    const std::size_t size = record_size();
    const std::int32_t buffered = static_cast<std::int32_t>(filled_ / size);
    if (index >= buffer_first_ && index < buffer_first_ + buffered) {
        next_ = static_cast<std::size_t>(index - buffer_first_) * size;
    } else {
        if (file_.seek(static_cast<std::int64_t>(index + 1) * static_cast<std::int64_t>(size),
                       plat::fs::Origin::begin) < 0)
            fail_batch_read(BatchReadResult::short_record, name_);
        next_ = 0;
        filled_ = 0;
    }
    records_left_ = entry_count_ - index;
}

void BatchReader::fill()
{
    const std::size_t size = record_size();
    const std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(records_left_), std::max<std::size_t>(READ_AHEAD_BYTES / size, 1));
    buffer_.resize(count * size);
    buffer_first_ = entry_count_ - records_left_;
    // Less than was asked (an error part way, or the file's end met early) fails the batch: the
    // records after the bytes it gave would begin where the next read does, inside a record.
    if (file_.read(buffer_.data(), buffer_.size()) != static_cast<long>(buffer_.size()))
        fail_batch_read(BatchReadResult::short_record, name_);
    next_ = 0;
    filled_ = buffer_.size();
}

std::string_view BatchReader::next_batch_record()
{
    if (records_left_ <= 0)
        fail_batch_read(BatchReadResult::short_record, name_);
    if (next_ >= filled_)
        fill();
    const std::string_view whole(buffer_.data() + next_, record_size());
    next_ += whole.size();
    --records_left_;
    return whole.substr(0, std::min(whole.find('\0'), whole.size()));
}

void check_batch_files(std::string_view index_path, int first, int last)
{
    for (int batch = first; batch <= last; ++batch) {
        OpenedBatch opened = open_batch(index_path, batch);
        if (opened.result != BatchReadResult::ok)
            fail_batch_read(opened.result, batch_file_name(index_path, batch));
    }
}

void fail_batch_read(BatchReadResult result, std::string_view path)
{
    const std::string text =
        result == BatchReadResult::missing        ? "Can't find file " + std::string(path)
        : result == BatchReadResult::short_header ? "Can't read first record of file " +
                                                        std::string(path)
                                                  : "Can't read file " + std::string(path);
    // Above the last row: a page on the screen ends there, and the progress box stands over
    // the cursor.
    end_on_failure(text, colour_error);
}

}  // namespace veldor
