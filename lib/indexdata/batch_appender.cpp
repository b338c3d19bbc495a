/*
 * Gathers new records in memory for each batch and writes them to the batch files a block at a
 * time. append writes a block once it is full, and flush writes the partly filled ones. Entry
 * count and free space are adjusted as soon as a record is taken, and corrected when write_block
 * finds that some did not reach the disk.
 */
#include "indexdata/batch_appender.h"

#include "indexdata/batch_file.h"
#include "indexdata/disk_space.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace veldor {

// At least one record, so a size below RECSIZE makes every append write at once.
BatchAppender::BatchAppender(std::size_t block_bytes)
    : block_records_(std::max<std::size_t>(block_bytes / RECSIZE, 1))
{
}

int BatchAppender::append(int batch, std::string_view text, std::int32_t& count)
{
    Pending& pending = pending_[static_cast<std::size_t>(batch)];
    if (pending.records.empty())
        pending.records.resize(block_records_ * RECSIZE);
    char* record = pending.records.data() + static_cast<std::size_t>(pending.held) * RECSIZE;
    const std::size_t length = std::min<std::size_t>(text.size(), RECSIZE);
    std::memcpy(record, text.data(), length);
    // The buffer is reused after each write, so the rest of the record must be cleared of older
    // text.
    std::memset(record + length, 0, RECSIZE - length);
    ++pending.held;
    ++count;
    pending.next_entry_number = count;
    free_disk_bytes -= RECSIZE;
    if (static_cast<std::size_t>(pending.held) < block_records_ || write_block(batch))
        return 0;
    // Taking the losses resets them, so they are not subtracted again later.
    count -= std::exchange(lost_, 0);
    return MSG_DISK_FULL;
}

int BatchAppender::flush(std::int32_t& count)
{
    bool whole = true;
    // Every batch is tried, so that whatever the disk still takes is kept.
    for (int batch = 1; batch <= final_batch; ++batch)
        whole = write_block(batch) && whole;
    count -= std::exchange(lost_, 0);
    return whole ? 0 : MSG_DISK_FULL;
}

bool BatchAppender::write_block(int batch)
{
    Pending& pending = pending_[static_cast<std::size_t>(batch)];
    if (pending.held == 0)
        return true;
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    const std::size_t bytes = static_cast<std::size_t>(pending.held) * RECSIZE;
    const std::int64_t at = static_cast<std::int64_t>(row.header.record_count) * RECSIZE;
    long written = -1;
    if (row.file.seek(at, plat::fs::Origin::begin) == at)
        written = row.file.write(pending.records.data(), bytes);
    // Only whole records count: 200 bytes written are three records of 64, and the next block
    // overwrites the odd 8.
    const std::int32_t stored =
        written < 0 ? 0 : static_cast<std::int32_t>(static_cast<std::size_t>(written) / RECSIZE);
    if (stored > 0) {
        index_modified = true;
        // Uses the record count before it is raised. It includes the header record, hence the
        // minus one.
        const std::int32_t first = batch_first_entry(batch) + row.header.record_count - 1;
        for (std::int32_t i = 0; i < stored; ++i)
            follow_insertion(first + i);
        row.header.record_count += stored;
    }
    const std::int32_t dropped = pending.held - stored;
    if (dropped > 0) {
        const std::string_view lost(
            pending.records.data() + static_cast<std::size_t>(stored) * RECSIZE, RECSIZE);
        if (first_lost_.empty())
            first_lost_ = lost.substr(0, lost.find('\0'));
        lost_ += dropped;
        free_disk_bytes += std::int64_t{dropped} * RECSIZE;
    }
    // The header counts the records the file holds now, and the entries as they stood after the
    // last of them.
    if (stored > 0)
        write_batch_header(batch, pending.next_entry_number - dropped);
    // Records that failed are dropped, not tried again.
    pending.held = 0;
    return dropped == 0;
}

}  // namespace veldor
