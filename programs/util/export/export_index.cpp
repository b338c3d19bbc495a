/*
 * Walks the batches in order and writes their records as lines into a file that the caller has
 * opened. Each batch reports whether it ran to its end and how many lines it gave. The first that
 * did not ends the walk, and only a full walk reaches the commit. Progress, the question about
 * interrupting and write errors appear on the screen meanwhile.
 */
#include "export/export_index.h"

#include "state/util_batches.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/utility_routines.h"

#include <cerrno>

namespace veldor {

namespace {

// Batch 11 holds queries and keyword records, which are no entries of the index.
constexpr int LAST_EXPORTED_BATCH = final_batch - 1;
// Screen positions are packed as row << 8 | column: 19 << 8 | 62 is 4926.
constexpr int PROGRESS_ROW = 19;
constexpr int PROGRESS_COLUMN = 62;
constexpr int PROGRESS_STEP = 10;
constexpr int INTERRUPT_ROW = 21;

bool write_line(plat::fs::Replacement& file, const std::string& line)
{
    return file.file().write(line.data(), line.size()) == static_cast<long>(line.size());
}

struct BatchResult {
    bool completed = true;
    std::int32_t written = 0;
};

BatchResult export_batch(int batch, const ExportSettings& settings, plat::fs::Replacement& file)
{
    UtilBatch input = open_util_batch(batch);
    // Record 0 is not exported, so a record_count of 251 stands for records 1 to 250.
    const std::int32_t count = input.record_count;
    cprintf("%h%nExporting batch   %d   Number of entries %d   Number done: \x06",
            PROGRESS_ROW << 8, colour_information, batch, count - 1);
    BatchResult result;
    std::string text;
    for (std::int32_t record = 1; record < count; ++record) {
        if (interrupt_confirmed(INTERRUPT_ROW,
                                "Interrupt the export; the export file is not made (Y or N)? "))
            return {false, result.written};
        read_record_at(input.file, input.name, record, text);
        // Counts the records passed, markers included, so it can run ahead of the lines written.
        if (record % PROGRESS_STEP == 0)
            cprintf("%h%n%d", PROGRESS_ROW << 8 | PROGRESS_COLUMN, colour_information, record);
        if (is_marker_record(text))
            continue;
        if (!write_line(file, export_line(text, settings))) {
            // errno is read before show_error draws anything that could change it.
            show_error(file_failure_message(errno, FileStep::write), ERROR_BOX);
            return {false, result.written};
        }
        ++result.written;
    }
    return result;
}

}  // namespace

std::int32_t export_index(const ExportSettings& settings, plat::fs::Replacement& file)
{
    std::int32_t written = 0;
    for (int batch = 1; batch <= LAST_EXPORTED_BATCH; ++batch) {
        const BatchResult result = export_batch(batch, settings, file);
        // Returning before the commit keeps a partial export from taking the file's name; the
        // lines counted so far are dropped.
        if (!result.completed)
            return -1;
        written += result.written;
    }
    // The sync and the close meet the failures a write would.
    if (!file.commit()) {
        show_error(file_failure_message(errno, FileStep::write), ERROR_BOX);
        return -1;
    }
    return written;
}

}  // namespace veldor
