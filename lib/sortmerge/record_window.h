#pragma once
// Record windows: the sort and the merge read and write batch files and run files through a
// window that moves over the file in whole kilobytes. A run file's window is 5,120 bytes, the
// room the disk sort counts out of the pool for each run it keeps open, so that up to eleven
// open runs stay small; a file read or written straight through gets a larger window, so that
// it takes few system calls. Batch records are RECSIZE bytes each (the text and zeros); run
// files hold NUL-ended texts one after another.
//
// A window is told how many bytes its file holds (a batch's records, a run's texts): a read that
// fails, or that meets the end of the file before them, sets `failed`, and the records it
// should have given are not to be used. Past those bytes the window reads zeros.

#include "platform/files.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

inline constexpr std::size_t WINDOW_DATA = 5120;
inline constexpr std::size_t WINDOW_UNIT = 1024;
inline constexpr std::size_t STREAM_WINDOW_DATA = 64 * WINDOW_UNIT;

struct RecordWindow {
    // `data`: the window's size, whole kilobytes and at least WINDOW_DATA.
    explicit RecordWindow(std::size_t data = STREAM_WINDOW_DATA) : bytes(data + 2)
    {
        assert(data >= WINDOW_DATA && data % WINDOW_UNIT == 0);
    }
    std::size_t data_size() const { return bytes.size() - 2; }

    // The file data and two spare bytes, so that a record at the very end is still terminated.
    std::vector<char> bytes;
    std::size_t position = 0;
    // Where in the file the window's next read begins, and the bytes the file holds.
    std::int64_t next_read = 0;
    std::int64_t file_bytes = 0;
    // A read of the file failed, or met its end before `file_bytes`.
    bool failed = false;
};

enum class RecordForm { fixed = 0, terminated = 1 };

// Places the window on record `first` of a batch file (fixed records of RECSIZE bytes) of
// `record_count` records, which the file must hold whole (batch_header_fits); `failed` tells
// when it does not.
void place_window(plat::fs::File& file, RecordWindow& window, std::int32_t first,
                  std::int32_t record_count);
// The next record: RECSIZE bytes (fixed) or a NUL-ended text (terminated). The view stays valid
// until the window moves again. Bytes past what the file holds read as zeros.
std::string_view next_window_record(plat::fs::File& file, RecordWindow& window, RecordForm form);
// The next fixed record's text, cut at its first NUL; valid until the window moves again.
std::string_view read_window_record(plat::fs::File& file, RecordWindow& window);
// The first text of a run file of `length` bytes (as written).
std::string_view rewind_run(plat::fs::File& file, RecordWindow& window, std::int64_t length);

// How buffered output treats a record and a short write.
enum class WriteMode {
    merge = -1,       // fixed records; a short write gives -1
    fixed = 0,        // fixed records; a short write ends the program ("Disk full ")
    terminated = 1,   // NUL-ended texts (run files); a short write ends the program
};

// Output through a window.
struct RecordWriter {
    plat::fs::File* file = nullptr;
    WriteMode mode = WriteMode::fixed;
    RecordWindow window;
    // What the system said of the write that failed (errno), for the message that names it.
    int error = 0;
};

inline constexpr int RECORD_WRITTEN = 0;
inline constexpr int RECORD_WRITE_FAILED = -1;
// A text longer than the record length: it is shown, not written, and the caller told.
inline constexpr int RECORD_OVERLENGTH = -2;

// Adds one record; flushes the window's whole kilobytes first when the record would not fit.
int write_buffered_record(RecordWriter& writer, std::string_view text);
// Writes what the window holds; false when the write was short.
bool flush_record_writer(RecordWriter& writer);

}  // namespace veldor
