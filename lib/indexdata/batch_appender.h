#pragma once
// Appending a load of entries to the batch files (a backup read, an import): each batch's new
// records are gathered and written a block at a time, and the batch's header is written after
// every block that reached the file, so that the header never counts a record the file lacks.
// A kill or a full disk then loses at most the records not yet written. A typed entry is
// stored on its own with append_batch_record (record, then header), as before.
//
// The files end byte for byte as appending the same texts one at a time leaves them: the same
// records, and in each header the entry count as it stood after the batch's last record.
// An appender works at the record length it was made under: a load that changes the record
// length flushes it first and goes on with a new one.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

class BatchAppender {
public:
    BatchAppender() : BatchAppender(DEFAULT_BLOCK_BYTES) {}
    // Blocks of about `block_bytes` (at least one record each).
    explicit BatchAppender(std::size_t block_bytes);
    BatchAppender(const BatchAppender&) = delete;
    BatchAppender& operator=(const BatchAppender&) = delete;

    static constexpr std::size_t DEFAULT_BLOCK_BYTES = std::size_t{256} << 10;

    // `text` (cut to RECSIZE) becomes the next record of `batch`; `count` (the entry count plus
    // one) rises by one and free_disk_bytes falls by a record, as append_batch_record does; the
    // batch's record count rises once the record is in the file. 0, or -16 when a block could
    // not be written: its whole records that reached the file are kept and counted, the rest
    // dropped, and `count` falls by them (see first_lost_text).
    int append(int batch, std::string_view text, std::int32_t& count);
    // Writes every batch's gathered records. 0, or -16 when a write failed: the records that
    // reached the file are kept and counted in their headers, the rest are dropped and `count`
    // falls by them.
    int flush(std::int32_t& count);

    // After a failed write: the text of the first record of the block that failed.
    const std::string& first_lost_text() const { return first_lost_; }

private:
    struct Pending {
        std::vector<char> records;  // whole records, RECSIZE each
        std::int32_t held = 0;
        // The entry count after the last of them: its header's next entry number.
        std::int32_t next_entry_number = 0;
    };
    // Writes the batch's gathered records after its last one. False on a short write, after
    // which the whole records that reached the file are counted and the rest dropped.
    bool write_block(int batch);

    std::size_t block_records_;
    std::array<Pending, 12> pending_{};
    std::int32_t lost_ = 0;
    std::string first_lost_;
};

}  // namespace veldor
