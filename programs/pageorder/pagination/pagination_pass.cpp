#include "pagination/pagination_pass.h"

#include "pagination/paginate_record.h"
#include "pagination/pagination_exit.h"

#include "console/formatted_output.h"
#include "console/message_printer.h"
#include "console/resolve_path.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "platform/console_device.h"
#include "platform/files.h"

#include <array>
#include <string>

namespace veldor {

namespace {

constexpr std::size_t HEADER_WORDS_READ = 16;

[[noreturn]] void fail(std::string_view format, std::string_view name)
{
    std::string message;
    format_to_buffer(message, RESOLVED_PATH_MAX + 80, format, name);
    cprintf("%n%s\n", colour_error, message);
    pagination_exit(1, message);
}

void show_problem(const PaginatedRecord& record, const PaginationChoices& choices)
{
    plat::con::device().beep();
    if (!record.shown.empty())
        cprintf("%n%s\n", colour_error, record.shown);
    cprintf("%n%s\n", colour_error, record.message);
    if (choices.printer_messages) {
        if (!record.shown.empty())
            list_file_line(record.shown, 1);
        list_file_line(record.message, 1);
    }
}

struct OpenedBatch {
    plat::fs::File file;
    // Record 0 as read: the header and what follows it up to RECSIZE.
    std::string header_record;
    std::int32_t count = 0;
};

// The batch opened and its header read. A batch missing, too short for its header, or whose
// count the file cannot hold (as the editor checks it, and with every record whole) ends the
// program.
OpenedBatch open_batch(const std::string& name)
{
    OpenedBatch batch;
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    batch.file = plat::fs::open(name, flags);
    if (!batch.file)
        fail("Can't find %s", name);
    batch.header_record.assign(RECSIZE, '\0');
    if (batch.file.read(batch.header_record.data(), batch.header_record.size()) <
        static_cast<long>(HEADER_WORDS_READ))
        fail("Can't read file first record of file %s", name);
    std::array<char, BATCH_HEADER_SIZE> header_bytes{};
    std::copy_n(batch.header_record.begin(),
                std::min<std::size_t>(BATCH_HEADER_SIZE, batch.header_record.size()),
                header_bytes.begin());
    const BatchHeader header = decode_batch_header(header_bytes);
    const std::int64_t size = batch.file.size();
    if (!batch_header_fits(header, size))
        fail("Can't read file %s", name);
    batch.count = header.record_count;
    return batch;
}

// Paginates one batch into its replacement; false when a record had a problem.
bool paginate_batch(int batch, const FirstPages& pages, const PaginationChoices& choices)
{
    const std::string name = batch_file_name(index_path, batch);
    OpenedBatch opened = open_batch(name);
    plat::fs::File& old_file = opened.file;
    std::string& record = opened.header_record;
    const std::int32_t count = opened.count;
    cprintf("%nPaginating batch %d: Number of entries %d\n", colour_information, batch,
            count - 1);

    plat::fs::Replacement replacement(name);
    plat::fs::File& out = replacement.file();
    const auto write_record = [&out, &name](std::string_view bytes) {
        if (out.write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
            fail("Disk full %s", name);
    };
    if (!out)
        fail("Can't write %s", name);
    write_record(record);
    bool clean = true;
    for (std::int32_t r = 1; r < count; ++r) {
        if (old_file.read(record.data(), record.size()) != static_cast<long>(record.size()))
            fail("Can't read %s", name);
        const std::string_view text(record.data(), std::min(record.find('\0'), record.size()));
        const PaginatedRecord paginated = paginate_record(text, pages, choices.period_mode, RECSIZE);
        if (paginated.outcome == PaginationOutcome::problem) {
            show_problem(paginated, choices);
            clean = false;
        }
        if (paginated.outcome != PaginationOutcome::rewritten) {
            write_record(record);
            continue;
        }
        std::string padded = paginated.text;
        padded.resize(RECSIZE, '\0');
        write_record(padded);
    }
    old_file = {};
    if (!replacement.commit())
        fail("Disk full %s", name);
    return clean;
}

}  // namespace

bool paginate_batches(const FirstPages& pages, const PaginationChoices& choices)
{
    // Every batch is checked before the first is replaced: a damaged one stops the pass with
    // the index as it was.
    for (int batch = 1; batch < final_batch; ++batch)
        open_batch(batch_file_name(index_path, batch));
    bool clean = true;
    for (int batch = 1; batch < final_batch; ++batch)
        clean = paginate_batch(batch, pages, choices) && clean;
    return clean;
}

}  // namespace veldor
