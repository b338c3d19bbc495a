#include "sortmerge/record_window.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "indexdata/batch_file.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace veldor {

namespace {

// Reads the next `count` bytes of the file into `at`; those past the bytes the file holds read
// as zeros. A read that gives less than it asked for (it failed part way, or met the file's end
// before those bytes) fails the window, as it fails every reader of a batch.
void fill_window(plat::fs::File& file, RecordWindow& window, char* at, std::size_t count)
{
    const std::int64_t left = std::max<std::int64_t>(window.file_bytes - window.next_read, 0);
    const auto wanted =
        static_cast<std::size_t>(std::min(left, static_cast<std::int64_t>(count)));
    const long read = wanted > 0 ? file.read(at, wanted) : 0;
    const std::size_t got = read > 0 ? static_cast<std::size_t>(read) : 0;
    std::memset(at + got, 0, count - got);
    window.next_read += static_cast<std::int64_t>(count);
    if (got < wanted)
        window.failed = true;
}

// A short write is kept with its cause; in the modes that cannot report it, it ends the
// program with the message of that cause.
bool written_or_fatal(RecordWriter& writer, bool written)
{
    if (written)
        return true;
    writer.error = errno;
    if (writer.mode != WriteMode::merge)
        fatal_error(file_failure_message(writer.error, FileStep::write), ERROR_BOX);
    return false;
}

// The bytes of a batch file of `record_count` records (its header's count) that hold them: every
// record whole. -1 when the file does not hold them so (batch_header_fits), or its size cannot
// be told. A batch of the header alone gives no record to read.
std::int64_t batch_file_bytes(plat::fs::File& file, std::int32_t record_count)
{
    const std::int64_t size = file.size();
    BatchHeader header;
    header.record_count = record_count;
    if (size < 0 || (record_count > 1 && !batch_header_fits(header, size)))
        return -1;
    return std::min(size, std::int64_t{record_count} * RECSIZE);
}

}  // namespace

void place_window(plat::fs::File& file, RecordWindow& window, std::int32_t first,
                  std::int32_t record_count)
{
    const std::int64_t offset = static_cast<std::int64_t>(first) * RECSIZE;
    const std::int64_t boundary = offset / WINDOW_UNIT * WINDOW_UNIT;
    window.file_bytes = batch_file_bytes(file, record_count);
    window.failed = window.file_bytes < 0 ||
                    file.seek(boundary, plat::fs::Origin::begin) != boundary;
    // Nothing is read from a file that cannot be.
    if (window.failed)
        window.file_bytes = 0;
    window.next_read = boundary;
    fill_window(file, window, window.bytes.data(), window.data_size());
    window.bytes[window.data_size()] = window.bytes[window.data_size() + 1] = '\0';
    window.position = static_cast<std::size_t>(offset - boundary);
}

std::string_view next_window_record(plat::fs::File& file, RecordWindow& window, RecordForm form)
{
    // A terminated record is at most an entry long, so the window keeps room for the longest.
    const std::size_t need = form == RecordForm::fixed ? RECSIZE : RECSIZE + 1;
    if (window.position + need > window.data_size()) {
        const std::size_t k = window.position / WINDOW_UNIT;
        const std::size_t kept = window.data_size() - k * WINDOW_UNIT;
        std::memmove(window.bytes.data(), window.bytes.data() + k * WINDOW_UNIT, kept);
        window.position %= WINDOW_UNIT;
        fill_window(file, window, window.bytes.data() + kept, k * WINDOW_UNIT);
    }
    const char* start = window.bytes.data() + window.position;
    if (form == RecordForm::fixed) {
        window.position += RECSIZE;
        return {start, RECSIZE};
    }
    const std::size_t length = std::strlen(start);
    window.position += length + 1;
    return {start, length};
}

std::string_view read_window_record(plat::fs::File& file, RecordWindow& window)
{
    const std::string_view record = next_window_record(file, window, RecordForm::fixed);
    return record.substr(0, std::min(record.find('\0'), record.size()));
}

std::string_view rewind_run(plat::fs::File& file, RecordWindow& window, std::int64_t length)
{
    window.failed = file.seek(0, plat::fs::Origin::begin) != 0;
    window.file_bytes = window.failed ? 0 : length;
    window.next_read = 0;
    fill_window(file, window, window.bytes.data(), window.data_size());
    const char* first = window.bytes.data();
    const std::size_t text_length = std::strlen(first);
    window.position = text_length + 1;
    return {first, text_length};
}

bool flush_record_writer(RecordWriter& writer)
{
    const bool written =
        writer.file->write(writer.window.bytes.data(), writer.window.position) ==
        static_cast<long>(writer.window.position);
    writer.window.position = 0;
    return written_or_fatal(writer, written);
}

int write_buffered_record(RecordWriter& writer, std::string_view text)
{
    RecordWindow& window = writer.window;
    const std::size_t record_length =
        writer.mode == WriteMode::terminated ? text.size() + 1 : RECSIZE;
    if (text.size() > RECSIZE) {
        cprintf("\nOverlength entry\n%s\n", text);
        return RECORD_OVERLENGTH;
    }
    if (record_length + window.position > window.data_size()) {
        const std::size_t whole = window.position / WINDOW_UNIT * WINDOW_UNIT;
        const bool written = writer.file->write(window.bytes.data(), whole) ==
                             static_cast<long>(whole);
        if (!written_or_fatal(writer, written))
            return RECORD_WRITE_FAILED;
        std::memmove(window.bytes.data(), window.bytes.data() + whole, window.position - whole);
        window.position -= whole;
    }
    char* at = window.bytes.data() + window.position;
    std::memcpy(at, text.data(), text.size());
    std::memset(at + text.size(), 0, record_length - text.size());
    window.position += record_length;
    return RECORD_WRITTEN;
}

}  // namespace veldor
