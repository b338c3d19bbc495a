/*
 * Runs the correcting checks on an entry while its link is held aside, and separately appends an
 * entry to its letter batch, keeping the record count and the tracked free space in step with what
 * was written.
 */
#include "importing/entry_intake.h"

#include "console/error_display.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_checks.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "indexdata/load_correction.h"
#include "indexdata/message_codes.h"

#include <cerrno>

namespace veldor {

CheckedEntry check_loaded_entry(std::string& entry, char first, char last, bool print, int mode)
{
    // True only when a link was really taken out, so that nothing is restored into an entry
    // without one.
    const bool protect = HTML_INDEX != 0 && protect_hypertext_link(entry) == 0;
    CheckedEntry checked{correct_bad_entry(entry, first, last, print, mode)};
    if (protect)
        restore_hypertext_link(entry);
    // The checks saw the entry without its link, so the full length is tested here.
    if (checked.result > 0 && entry.size() > RECSIZE) {
        checked.too_long_with_link = true;
        checked.result = -static_cast<int>(entry.size());
    }
    return checked;
}

Appended append_to_batch(std::string_view entry, std::int64_t& free_bytes)
{
    const int batch = entry_batch(entry);
    if (batch < 1)
        return Appended::no_batch;
    if (free_bytes - LOAD_DISK_MARGIN < RECSIZE) {
        show_error(MSG_DISK_FULL, ERROR_BOX);
        return Appended::disk_full;
    }
    BatchHeader& header = batch_table[batch].header;
    if (write_batch_record(batch, header.record_count, entry) != 1) {
        show_error(file_failure_message(errno, FileStep::write), ERROR_BOX);
        return Appended::disk_full;
    }
    // Raised only after the write succeeded; the old count was the new record's number.
    ++header.record_count;
    free_bytes -= RECSIZE;
    return Appended::stored;
}

}  // namespace veldor
