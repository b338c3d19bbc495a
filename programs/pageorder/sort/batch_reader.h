#pragma once
// The page sort's reader of an index's batches: the records of batches 1 to 10 one after
// another, then, once the reader says it has opened batch 11, that batch's records. Records
// come as stored, markers included.

#include "indexdata/batch_file.h"
#include "platform/files.h"
#include "sortmerge/record_window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr int ENTRY_READ = 1;
inline constexpr int FINAL_BATCH_OPENED = 0;
inline constexpr int FINAL_BATCH_READ = -1;

class BatchReader {
public:
    explicit BatchReader(std::string_view index_path) : index_path_(index_path) {}

    // ENTRY_READ with the next record in `text` (valid until the next call); FINAL_BATCH_OPENED
    // once batches 1 to 10 are read and batch 11 is open (nothing read); FINAL_BATCH_READ after
    // batch 11's last record (the batch is then closed). A batch that cannot be opened or read
    // ends the program with its message.
    int read_next_entry(std::string_view& text);

    // The records of the open batch (batch 11 once opened), header record excluded.
    std::int32_t open_batch_entries() const { return header_.record_count - 1; }
    // Closes the open batch.
    void close() { file_ = {}; }

private:
    void open_next_batch();
    // Ends the program when a read of the open batch failed (errno cleared before it).
    void check_window() const;

    std::string index_path_;
    int batch_ = 0;
    std::int32_t record_ = 1;
    BatchHeader header_;
    plat::fs::File file_;
    RecordWindow window_;
};

}  // namespace veldor
