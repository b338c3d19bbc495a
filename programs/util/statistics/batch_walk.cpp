#include "statistics/batch_walk.h"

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
#include "indexdata/utility_routines.h"

#include <array>
#include <limits>

namespace veldor {

namespace {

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
    cprintf("%h%nInterrupt (Y or N)? \x06", (screen_rows - 2) << 8, colour_question);
    const bool stop = wait_option_key("YN\r\x11", 'N') == 'Y';
    cprintf("%h\x06", (screen_rows - 2) << 8);
    return stop;
}

// False when the user stopped.
bool walk_batch(int batch, const BatchVisitor& visitor)
{
    const std::string name = batch_file_name(index_path, batch);
    plat::fs::File file = plat::fs::open(name, {});
    if (!file)
        fail("Can't find %s", name);
    std::array<char, BATCH_HEADER_SIZE> header{};
    if (file.read(header.data(), header.size()) != static_cast<long>(header.size()))
        fail("Can't read file first record of file %s", name);
    const std::int32_t count = decode_batch_header(header).record_count;
    if (visitor.start)
        visitor.start(batch, count - 1);
    std::string text;
    for (std::int32_t record = 1; record < count; ++record) {
        if (interrupt_asked())
            return false;
        read_record_at(file, record, text);
        if (!is_marker_record(text))
            visitor.record(batch, record, text);
    }
    file.close();
    if (visitor.end)
        visitor.end(batch);
    return true;
}

}  // namespace

bool walk_batches(int first, int last, const BatchVisitor& visitor)
{
    for (int batch = first; batch <= last; ++batch)
        if (!walk_batch(batch, visitor))
            return false;
    return true;
}

void add_saturating(std::int64_t& counter, std::int64_t n)
{
    counter = counter > std::numeric_limits<std::int64_t>::max() - n
                  ? std::numeric_limits<std::int64_t>::max()
                  : counter + n;
}

}  // namespace veldor
