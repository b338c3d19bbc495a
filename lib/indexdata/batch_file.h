#pragma once
// The batch files of an index: "<index>N.IND" for N from 1 to 12 beside the definition file,
// each a file of fixed-length records of RECSIZE bytes:
//
//   record 0   the header: five little-endian 32-bit words (next entry number, record count,
//              sorted prefix word by word, sorted prefix letter by letter, the version of the
//              sort's order the prefixes were counted in) and zeros up to RECSIZE
//   record k   an entry's text and zeros up to RECSIZE; a text of exactly RECSIZE bytes has no
//              terminator on disk
//
// Batches 1 to 10 hold the entries by the first sortable letter of their text (A, B, C, DEF,
// GHI, JKL, MNO, PQR, S, TUVWXYZ), batch 11 queries and keyword records, batch 12 the
// cross-reference records a merge writes. Entries of batches 1 to 11 are numbered from 1 across
// the batches in batch order, then record order.

#include "platform/files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr int final_batch = 11;
inline constexpr int cross_reference_batch = 12;
inline constexpr std::size_t BATCH_HEADER_SIZE = 20;

// The version of the sort's order, the fifth word of every header this build writes; earlier
// versions wrote 0 there. A sorted prefix counted in another order is no sorted prefix in this
// one: a batch sorted so would be searched and merged as sorted where it is not. Raised with
// every change of what sorts where.
inline constexpr std::int32_t SORT_ORDER_VERSION = 0x564f0003;

struct BatchHeader {
    // The number of entries of the whole index plus one; the same in every batch.
    std::int32_t next_entry_number = 1;
    // Records including the header record: entries + 1.
    std::int32_t record_count = 1;
    // Records 1 to value + 1 are in word-by-word (letter-by-letter) order.
    std::int32_t sorted_word_by_word = 0;
    std::int32_t sorted_letter_by_letter = 0;
    // Read with sorted prefixes counted in another version of the order, which were dropped
    // (not on disk: a header is written with this build's version).
    bool sorted_in_another_order = false;
    bool operator==(const BatchHeader&) const = default;
};

struct BatchRow {
    BatchHeader header;
    plat::fs::File file;
};

// Rows 1 to 12; row 0 is not used.
inline std::array<BatchRow, 13> batch_table;
// The number of entries of the open index plus one: the next entry number.
inline std::int32_t entry_count = 1;
// Set by every record or header write; cleared when the index is saved.
inline bool index_modified = false;

// Closes every batch file and forgets the headers.
void reset_batch_files();

// "<index_path><batch>.IND".
std::string batch_file_name(std::string_view index_path, int batch);

// The header in its 20 bytes on disk, and back: read with another version of the sort's order,
// its sorted prefixes are 0.
std::array<char, BATCH_HEADER_SIZE> encode_batch_header(const BatchHeader& header);
BatchHeader decode_batch_header(const std::array<char, BATCH_HEADER_SIZE>& bytes);
// Whether `header` can head a batch file of `file_size` bytes in records of RECSIZE: it counts
// its own record and every record it counts beyond that is whole in the file (a batch of the
// header alone needs only the header's bytes). Every reader of a batch judges it by this: any
// other count would drop entries or read past the file, and a last record cut short lost
// bytes that no reader can tell from its padding, its text's end among them. No writer leaves
// a record short; bytes after the counted records (an append a kill cut short) are not read.
bool batch_header_fits(const BatchHeader& header, std::int64_t file_size);

// Opens the existing batches 1 to 11 of the index, so that no other program can open the index
// from now on; nothing is read. Every failure but a missing batch is fatal (the program ends).
void hold_batch_files(std::string_view index_path);
// Opens (or creates) batches 1 to 11 of the index, reporting each on the screen, and returns
// the number of entries they hold; a batch already held is taken as it is. Every failure is
// fatal (the program ends).
std::int32_t open_batches(std::string_view index_path);
// Opens one batch again after a save or sort closed it; the header row is kept. 0, or -1 after
// a box has said why.
int open_batch_file(std::string_view index_path, int batch);
// Closes one batch file; false when the close reported an error.
bool close_batch_file(int batch);
// Closes the files of batches 1 to 11; the header rows are kept.
void close_batches();

// The text of record `record` of `batch` (up to its first NUL; at most RECSIZE bytes). A short
// read is fatal.
std::string read_batch_record(int batch, std::int32_t record);
// Writes `text` (cut to RECSIZE) and zeros up to RECSIZE. 1, or -1 when a write was short.
int write_batch_record(int batch, std::int32_t record, std::string_view text);
// Sets the batch's next entry number and writes its header; a failed write is fatal.
void write_batch_header(int batch, std::int32_t next_entry_number);
// The same for batches 1 to 11.
void write_all_batch_headers(std::int32_t next_entry_number);

// The batch (1 to 11) and record of entry `entry`. A number past the last entry gives batch 11
// with a record beyond its last; one below 1 gives batch 1 with a record below 1.
int entry_to_batch_record(std::int32_t entry, std::int32_t& record);
// The entry number of the batch's first record.
std::int32_t batch_first_entry(int batch);

// The text of entry `entry`, valid until the next call. Asking twice in a row for the same
// record reads it once; a third request reads it again. An entry added or removed in an earlier
// batch meanwhile renumbers the records, so the same number then reads the record it now
// names. An absent entry gives an empty text.
std::string_view get_entry_text(std::int32_t entry);
// Forgets the entry that get_entry_text holds (after records were rewritten).
void forget_cached_entry();

}  // namespace veldor
