#pragma once
// Reading the entries of one sorted batch file at a time for the output: each record as a text,
// front to back, and from any entry of the batch on.
// A batch that is missing, too short for its header or for the records its header counts
// (batch_header_fits), or a read that gives less than it asked for, ends the program with exit
// code 1; the checks of the files run before any output starts, so that no target is left
// half-written.

#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// What opening or reading a batch found wrong.
enum class BatchReadResult {
    ok,
    missing,       // "Can't find file %s"
    short_header,  // "Can't read first record of file %s"
    short_record,  // "Can't read file %s"
};

class BatchReader {
public:
    // Opens "<index><batch>.IND" (closing the batch open before) and places the reader on its
    // first entry. Nothing changes on failure but the batch closed.
    BatchReadResult open(std::string_view index_path, int batch);
    void close();
    int batch() const { return batch_; }

    // The batch's entries, and those not yet read.
    std::int32_t entry_count() const { return entry_count_; }
    std::int32_t records_left() const { return records_left_; }

    // Makes entry `index` (0 the batch's first) the next one read: from the records read ahead
    // where they hold it, else from the file.
    void go_to(std::int32_t index);

    // The next record's text (its bytes up to the first NUL, at most RECSIZE). A read that gives
    // less than it asked for ends the program with "Can't read file" and the batch's name. The
    // text stays valid until the next call.
    std::string_view next_batch_record();

private:
    // Reads the next records into the buffer, as many as fit in a read-ahead block.
    void fill();

    plat::fs::File file_;
    std::string name_;
    int batch_ = 0;
    std::int32_t entry_count_ = 0;
    std::int32_t records_left_ = 0;
    std::string buffer_;
    std::int32_t buffer_first_ = 0;  // the entry the buffer begins with
    std::size_t next_ = 0;           // the next record's offset in the buffer
    std::size_t filled_ = 0;         // the bytes of whole records the buffer holds
};

// Checks batches `first` to `last` of the index before an output: each must exist and hold its
// header and, whole, every record the header counts. The first fault ends the program with its
// message.
void check_batch_files(std::string_view index_path, int first, int last);

// Prints the message of `result` for the batch file `path` and ends the program with 1.
[[noreturn]] void fail_batch_read(BatchReadResult result, std::string_view path);

}  // namespace veldor
