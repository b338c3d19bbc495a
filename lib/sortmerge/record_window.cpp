#include "sortmerge/record_window.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <cstring>

namespace veldor {

namespace {

// Reads up to `count` bytes at `at`; what the file does not hold reads as zeros. False when a
// read failed.
bool fill_window(plat::fs::File& file, char* at, std::size_t count)
{
    std::size_t got = 0;
    long n = 0;
    while (got < count) {
        n = file.read(at + got, count - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    std::memset(at + got, 0, count - got);
    return n >= 0;
}

// A short write in the modes that cannot report it ends the program.
bool written_or_fatal(const RecordWriter& writer, bool written)
{
    if (!written && writer.mode != WriteMode::merge)
        fatal_error(MSG_DISK_FULL, ERROR_BOX);
    return written;
}

}  // namespace

void place_window(plat::fs::File& file, RecordWindow& window, std::int32_t first)
{
    const std::int64_t offset = static_cast<std::int64_t>(first) * RECSIZE;
    const std::int64_t boundary = offset / WINDOW_UNIT * WINDOW_UNIT;
    window.failed = file.seek(boundary, plat::fs::Origin::begin) != boundary ||
                    !fill_window(file, window.bytes.data(), window.data_size());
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
        if (!fill_window(file, window.bytes.data() + kept, k * WINDOW_UNIT))
            window.failed = true;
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

std::string_view rewind_run(plat::fs::File& file, RecordWindow& window)
{
    file.seek(0, plat::fs::Origin::begin);
    fill_window(file, window.bytes.data(), window.data_size());
    const char* first = window.bytes.data();
    const std::size_t length = std::strlen(first);
    window.position = length + 1;
    return {first, length};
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
