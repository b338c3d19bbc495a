#include "export/export_index.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/utility_routines.h"

#include <array>

namespace veldor {

namespace {

// Batch 11 holds queries and keyword records, which are no entries of the index.
constexpr int LAST_EXPORTED_BATCH = final_batch - 1;
constexpr int PROGRESS_ROW = 19;
constexpr int PROGRESS_COLUMN = 62;
constexpr int PROGRESS_STEP = 10;
constexpr int INTERRUPT_ROW = 21;

[[noreturn]] void fail(std::string_view format, std::string_view name)
{
    cprintf("%n", colour_error);
    cprintf(format, name);
    cprintf("\n");
    program_exit(1);
}

bool interrupt_asked()
{
    if (!key_waiting() || get_key(0, 0) != KEY_ABANDON)
        return false;
    cprintf("%h%nInterrupt the export; the export file is not made (Y or N)? \x06",
            INTERRUPT_ROW << 8, colour_question);
    const bool stop = wait_option_key("YN\x11\r", 'N') == 'Y';
    cprintf("%h\x06", INTERRUPT_ROW << 8);
    return stop;
}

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
    const std::string name = batch_file_name(index_path, batch);
    plat::fs::File input = plat::fs::open(name, {});
    if (!input)
        fail("Can't find %s", name);
    std::array<char, BATCH_HEADER_SIZE> header_bytes{};
    if (input.read(header_bytes.data(), header_bytes.size()) !=
        static_cast<long>(header_bytes.size()))
        fail("Can't read file first record of file %s", name);
    const std::int32_t count = decode_batch_header(header_bytes).record_count;
    cprintf("%h%nExporting batch   %d   Number of entries %d   Number done: \x06",
            PROGRESS_ROW << 8, colour_information, batch, count - 1);
    BatchResult result;
    std::string text;
    for (std::int32_t record = 1; record < count; ++record) {
        if (interrupt_asked())
            return {false, result.written};
        read_record_at(input, record, text);
        if (record % PROGRESS_STEP == 0)
            cprintf("%h%n%d", PROGRESS_ROW << 8 | PROGRESS_COLUMN, colour_information, record);
        if (is_marker_record(text))
            continue;
        if (!write_line(file, export_line(text, settings))) {
            show_error(MSG_DISK_FULL, ERROR_BOX);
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
        if (!result.completed)
            return -1;
        written += result.written;
    }
    if (!file.commit()) {
        show_error(MSG_DISK_FULL, ERROR_BOX);
        return -1;
    }
    return written;
}

}  // namespace veldor
