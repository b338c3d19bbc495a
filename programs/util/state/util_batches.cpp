/*
 * Opens batch files with their headers checked, and lets long runs be interrupted between records.
 * A failure in opening ends the program, so callers get a usable batch or do not continue.
 */
#include "state/util_batches.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"

#include <array>

namespace veldor {

namespace {

[[noreturn]] void fail(std::string_view format, std::string_view name)
{
    std::string text;
    format_to_buffer(text, 3005, format, name);
    end_on_failure(text, colour_error);
}

}  // namespace

UtilBatch open_util_batch(int batch)
{
    const std::string name = batch_file_name(index_path, batch);
    UtilBatch opened{plat::fs::open(name, {}), name, 1};
    if (!opened.file)
        fail("Can't find %s", name);
    std::array<char, BATCH_HEADER_SIZE> header{};
    // A file shorter than the header gives a short read and is refused before anything is decoded.
    if (opened.file.read(header.data(), header.size()) != static_cast<long>(header.size()))
        fail("Can't read file first record of file %s", name);
    const BatchHeader decoded = decode_batch_header(header);
    // Refused before its first record is used, as every reader of a batch refuses it.
    if (!batch_header_fits(decoded, opened.file.size()))
        fail("Can't read file %s", name);
    opened.record_count = decoded.record_count;
    return opened;
}

bool interrupt_confirmed(int row, std::string_view question)
{
    // key_waiting is asked first so that get_key does not hold up the run when nothing was
    // pressed.
    if (!key_waiting() || get_key(0, 0) != KEY_ABANDON)
        return false;
    // Positions hold the row in the high byte and the column in the low one, so row << 8 is column
    // 0 of that row.
    cprintf("%h%n%s\x06", row << 8, colour_question, question);
    const bool stop = wait_option_key("YN\x11\r", 'N') == 'Y';
    cprintf("%h\x06", row << 8);
    return stop;
}

}  // namespace veldor
