/*
 * Keeps the batch files of an index open and moves headers and records between them and memory.
 * Opening comes first: hold_batch_files or open_batches fills the rows of batch_table, and the
 * numbering, reading and writing functions then work from the headers held in those rows. A new
 * record goes to disk before its batch's count is raised in the row, and write_batch_header then
 * stores the row's header. Trouble with a header or a read ends the program, whereas
 * write_batch_record and open_batch_file report failure to their caller.
 */
#include "indexdata/batch_file.h"

#include "indexdata/index_change.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/file_failure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_change.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "platform/console_device.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <cstring>
#include <vector>

namespace veldor {

namespace {

constexpr int batch_message_box_rows_from_bottom = 16;

// The record whose text the cache holds, known by its batch and place rather than its entry
// number: adding or removing an entry in an earlier batch renumbers the records after it, and
// the cache must then not hand out the text of the entry that had the number before.
struct CachedRecord {
    int batch = 0;
    std::int32_t record = 0;  // 0 for none
};
// The place and the text are separate so that the place can be forgotten while a view already
// handed out into cached_text stays readable.
CachedRecord cached_record;
std::string cached_text;

// Sharing is denied, so a second open of a batch that is already held fails; hold_batch then
// reports it as permission denied.
plat::fs::OpenFlags batch_open_flags()
{
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.share = plat::fs::Share::deny_all;
    return flags;
}

// The batch number indexes the table directly and is not checked: it must lie within the table's
// rows, 0 to 12.
plat::fs::File& batch_file(int batch) { return batch_table[static_cast<std::size_t>(batch)].file; }
BatchHeader& batch_header(int batch) { return batch_table[static_cast<std::size_t>(batch)].header; }

// Shows `text`, then the system's reason for `error` on the next line, and ends the program.
[[noreturn]] void fatal_with_reason(std::string_view text, int error)
{
    std::string message(text);
    message += '\n';
    message += std::strerror(error);
    end_on_failure(message, colour_error);
}

[[noreturn]] void fatal_os_error(int error)
{
    plat::con::device().beep();
    std::string message;
    format_to_buffer(message, 80, "Operating system error number %d", error);
    end_on_failure(message, colour_error);
}

// A new batch: the header row and zeros up to the record length.
void create_batch(std::string_view index_path, int batch)
{
    const std::string name = batch_file_name(index_path, batch);
    cprintf("%nCreating batch %d\n", colour_information, batch);
    plat::fs::OpenFlags flags = batch_open_flags();
    flags.create = true;
    flags.truncate = true;
    plat::fs::File file = plat::fs::open(name, flags, 0666);
    if (!file) {
        // errno is saved at once, because the formatting below may change it before the reason is
        // shown.
        const int error = errno;
        std::string text;
        format_to_buffer(text, 3005, "Can't create file %s", name);
        fatal_with_reason(text, error);
    }
    batch_file(batch) = std::move(file);
    // The number is taken from the batch before, so batches must be created in ascending order
    // with the earlier header already in its row. If batches 1 to 3 carry 9, a new batch 4 starts
    // with 9 as well.
    const std::int32_t next =
        batch == 1 ? 1 : batch_header(batch - 1).next_entry_number;
    batch_header(batch) = BatchHeader{next, 1, 0, 0};
    write_batch_header(batch, next);
    // write_batch_header leaves the file position just after its 20 bytes, so the zeros follow
    // directly and complete record 0. At a RECSIZE of 64 that is 44 zeros; at 20 or less there are
    // none.
    const std::vector<char> zeros(RECSIZE > BATCH_HEADER_SIZE ? RECSIZE - BATCH_HEADER_SIZE : 0);
    if (!zeros.empty() &&
        batch_file(batch).write(zeros.data(), zeros.size()) != static_cast<long>(zeros.size()))
        fatal_error(file_failure_message(errno, FileStep::write), ERROR_BOX);
}

// The header of an opened batch. A file too short to hold one is fatal, and so is a header
// that counts fewer records than its own or more than the file holds: reading on would end
// later in the middle of work, or count entries that are not there.
void read_header(std::string_view index_path, int batch)
{
    plat::fs::File& file = batch_file(batch);
    std::array<char, BATCH_HEADER_SIZE> bytes{};
    const bool whole = file.seek(0, plat::fs::Origin::begin) == 0 &&
                       file.read(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    // Decoding a short read is harmless: the row takes the header only after the checks below have
    // passed.
    const BatchHeader header = decode_batch_header(bytes);
    if (!whole || !batch_header_fits(header, file.size())) {
        std::string text;
        format_to_buffer(text, 3005, "Can't read file \x02%s\x01",
                         batch_file_name(index_path, batch));
        end_on_failure(text, colour_error);
    }
    batch_header(batch) = header;
}

// Opens an existing batch into its row; false when it does not exist. Any other failure is fatal.
bool hold_batch(std::string_view index_path, int batch)
{
    plat::fs::File file = plat::fs::open(batch_file_name(index_path, batch), batch_open_flags());
    if (file) {
        batch_file(batch) = std::move(file);
        return true;
    }
    // A missing file is the one failure that returns, since the caller can create the batch or
    // leave its row empty. EMFILE is the process's own limit on open files, ENFILE the system's.
    switch (errno) {
    case ENOENT:
        return false;
    case EMFILE:
    case ENFILE:
        fatal_error(MSG_INSUFFICIENT_FILES, ERROR_BOX);
    case EACCES:
        fatal_error(MSG_PERMISSION_DENIED, ERROR_HELP_BOX);
    default:
        fatal_os_error(errno);
    }
}

void open_or_create_batch(std::string_view index_path, int batch)
{
    // A batch that hold_batch_files already holds must not be opened again, as the denied sharing
    // would refuse it; its header is still unread and is read below.
    if (!batch_file(batch) && !hold_batch(index_path, batch)) {
        create_batch(index_path, batch);
        return;
    }
    cprintf("%nOpening batch %d, number of entries ", colour_information, batch);
    read_header(index_path, batch);
    cprintf("%ld\n", batch_header(batch).record_count - 1);
}

}  // namespace

void hold_batch_files(std::string_view index_path)
{
    recover_index_change(index_path);
    // A missing batch leaves its row without a file, and open_batches creates it later.
    for (int batch = 1; batch <= final_batch; ++batch)
        if (!batch_file(batch))
            hold_batch(index_path, batch);
}

void reset_batch_files()
{
    // Replacing a row drops its file along with its header. Batch 12 is included, which the loops
    // up to final_batch leave out.
    for (BatchRow& row : batch_table)
        row = BatchRow{};
    entry_count = 1;
    index_modified = false;
    forget_cached_entry();
}

std::string batch_file_name(std::string_view index_path, int batch)
{
    return std::string(index_path) + std::to_string(batch) + ".IND";
}

std::array<char, BATCH_HEADER_SIZE> encode_batch_header(const BatchHeader& header)
{
    std::array<char, BATCH_HEADER_SIZE> bytes{};
    // The current version is written whatever the header was read with. That is sound because
    // decode_batch_header has already zeroed prefixes counted in another order.
    // sorted_in_another_order has no word here and is lost on writing.
    const std::array<std::int32_t, 5> words = {header.next_entry_number, header.record_count,
                                               header.sorted_word_by_word,
                                               header.sorted_letter_by_letter, SORT_ORDER_VERSION};
    for (std::size_t i = 0; i < words.size(); ++i)
        store_le(bytes.data() + 4 * i, words[i]);
    return bytes;
}

BatchHeader decode_batch_header(const std::array<char, BATCH_HEADER_SIZE>& bytes)
{
    const auto word = [&](std::size_t i) { return load_le<std::int32_t>(bytes.data() + 4 * i); };
    BatchHeader header{word(0), word(1), word(2), word(3)};
    // The flag means that something was dropped. Version 0 with prefixes 4 and 0 gives 0 and 0
    // with the flag set; version 0 with both prefixes 0 leaves it clear.
    if (word(4) != SORT_ORDER_VERSION &&
        (header.sorted_word_by_word != 0 || header.sorted_letter_by_letter != 0)) {
        header.sorted_word_by_word = 0;
        header.sorted_letter_by_letter = 0;
        header.sorted_in_another_order = true;
    }
    return header;
}

bool batch_header_fits(const BatchHeader& header, std::int64_t file_size)
{
    // A batch without entries may lack the padding of record 0, so its file is measured in bytes
    // and not in whole records.
    if (header.record_count == 1)
        return file_size >= static_cast<std::int64_t>(BATCH_HEADER_SIZE);
    // Dividing the size, rather than multiplying the count, cannot overflow on a damaged count. At
    // a RECSIZE of 32, a file of 95 bytes holds 2 whole records, so a count of 3 is refused; 96
    // bytes would do. The lower bound of 1 keeps a RECSIZE of 0 from dividing by zero.
    const std::int64_t records_held = file_size / std::max<std::int64_t>(RECSIZE, 1);
    return header.record_count > 1 && header.record_count <= records_held;
}

std::int32_t open_batches(std::string_view index_path)
{
    recover_index_change(index_path);
    cprintf("%nMaximum entry length is \x02%d\x01 characters\n", colour_information, RECSIZE);
    // Summed in 64 bits, because eleven 32-bit counts can exceed 32 bits.
    std::int64_t records = 0;
    for (int batch = 1; batch <= final_batch; ++batch) {
        open_or_create_batch(index_path, batch);
        records += batch_header(batch).record_count;
    }
    // The rows may now describe another index, in which the same batch and record name a different
    // text.
    forget_cached_entry();
    // Eleven batches of the largest count would pass what an entry number can hold.
    const std::int64_t most = std::numeric_limits<std::int32_t>::max() - 1;
    // Each batch counts its header record, so eleven are taken off: counts of 3, 1, 2 and eight of
    // 1 add up to 14 and give 3 entries. The cap leaves room for the next entry number, which is
    // one higher.
    return static_cast<std::int32_t>(std::min(records - final_batch, most));
}

int open_batch_file(std::string_view index_path, int batch)
{
    const std::string name = batch_file_name(index_path, batch);
    plat::fs::File file = plat::fs::open(name, batch_open_flags());
    if (file) {
        batch_file(batch) = std::move(file);
        return 0;
    }
    // Saved before the message is built, since both the number and its text are shown from it.
    const int error = errno;
    std::string text;
    format_to_buffer(text, 3005,
                     "Can't open file \"%s\"\nerror number = %d\nError message = %s\n\nPress any "
                     "key ==>",
                     name, error, std::strerror(error));
    MessageBox box;
    message_box_create(box, text, colour_error, 3,
                       screen_rows - batch_message_box_rows_from_bottom);
    message_box_wait(box);
    message_box_destroy(box);
    return -1;
}

bool close_batch_file(int batch)
{
    plat::fs::File& file = batch_file(batch);
    // A batch that is not open counts as closed without error.
    return !file || file.close();
}

void close_batches()
{
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
}

std::string read_batch_record(int batch, std::int32_t record)
{
    // The buffer starts as RECSIZE zeros and must be filled completely; anything less is treated
    // as a failed read. The offset is computed in 64 bits, so large files do not overflow it.
    std::string text(RECSIZE, '\0');
    plat::fs::File& file = batch_file(batch);
    if (file.seek(static_cast<std::int64_t>(record) * RECSIZE, plat::fs::Origin::begin) < 0 ||
        file.read(text.data(), text.size()) != static_cast<long>(text.size())) {
        std::string message;
        format_to_buffer(message, 80, "Can't read record %ld, batch %d", record, batch);
        end_on_failure(message, colour_error);
    }
    // A text that fills the record has no NUL on disk; the string's own terminator then stops
    // strlen at RECSIZE.
    text.resize(std::strlen(text.c_str()));
    return text;
}

int write_batch_record(int batch, std::int32_t record, std::string_view text)
{
    // The whole record is always written, so nothing of a longer earlier text remains behind a
    // shorter one. The batch's record count is not touched: a caller that appends raises it in the
    // row and writes the header afterwards.
    std::string bytes(text.substr(0, RECSIZE));
    bytes.resize(RECSIZE, '\0');
    plat::fs::File& file = batch_file(batch);
    if (file.seek(static_cast<std::int64_t>(record) * RECSIZE, plat::fs::Origin::begin) < 0 ||
        file.write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        return -1;
    index_modified = true;
    // A text already handed out stays valid; the next request reads the record anew.
    cached_record = {};
    return 1;
}

void write_batch_header(int batch, std::int32_t next_entry_number)
{
    // The row's other fields go out with the number, so counts and sorted prefixes must be up to
    // date in the row before the call. Just the first 20 bytes of record 0 are rewritten.
    batch_header(batch).next_entry_number = next_entry_number;
    const auto bytes = encode_batch_header(batch_header(batch));
    plat::fs::File& file = batch_file(batch);
    if (file.seek(0, plat::fs::Origin::begin) < 0 ||
        file.write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) {
        const int error = errno;
        std::string text;
        format_to_buffer(text, 160,
                         "Error writing numbers to batch %d\n\nOperating system error number %d",
                         batch, error);
        end_on_failure(text, colour_error);
    }
    index_modified = true;
}

void write_all_batch_headers(std::int32_t next_entry_number)
{
    for (int batch = 1; batch <= final_batch; ++batch)
        write_batch_header(batch, next_entry_number);
}

int entry_to_batch_record(std::int32_t entry, std::int32_t& record)
{
    std::int32_t r = entry;
    int batch = 1;
    // With 3, 0 and 5 entries in batches 1 to 3, entry 4 becomes 1 after batch 1, passes the empty
    // batch 2 unchanged and ends as record 1 of batch 3. Entry 9 runs on to batch 11, where the
    // loop stops without checking that the record exists; callers compare it with the record
    // count.
    while (batch < final_batch && r > batch_header(batch).record_count - 1) {
        r -= batch_header(batch).record_count - 1;
        ++batch;
    }
    record = r;
    return batch;
}

std::int32_t batch_first_entry(int batch)
{
    // For an empty batch this is the number its first entry would get, the same as that of the
    // batch after it.
    std::int32_t first = 1;
    for (int b = 1; b < batch; ++b)
        first += batch_header(b).record_count - 1;
    return first;
}

std::string_view get_entry_text(std::int32_t entry)
{
    std::int32_t record = 0;
    const int batch = entry_to_batch_record(entry, record);
    // Absent entries are answered before the pool is considered, so it is not asked for a number
    // outside the index.
    if (record < 1 || record >= batch_header(batch).record_count) {
        cached_text.clear();
        cached_record = {};
        return cached_text;
    }
    // Entries of batch 11 are read from the file even when INSTASORT is set.
    if (INSTASORT && batch != final_batch)
        return pool_entry_text(entry);
    if (cached_record.batch == batch && cached_record.record == record) {
        // Handed out once more; the next request reads the record again.
        cached_record = {};
        return cached_text;
    }
    // Filling cached_text overwrites the text of the previous request, which is why an earlier
    // view does not outlast this call.
    cached_record = {batch, record};
    cached_text = read_batch_record(batch, record);
    return cached_text;
}

void forget_cached_entry()
{
    // Unlike the reset after a record write, this also empties the text, so views handed out
    // earlier must no longer be used.
    cached_record = {};
    cached_text.clear();
}

}  // namespace veldor
