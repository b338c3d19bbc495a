#include "pagination/pagination_pass.h"

#include "pagination/paginate_record.h"
#include "pagination/pagination_exit.h"

#include "console/formatted_output.h"
#include "console/message_printer.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_change.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "platform/console_device.h"
#include "platform/error_text.h"
#include "platform/files.h"

#include <array>
#include <cerrno>
#include <string>

namespace veldor {

namespace {

// What a failed pass leaves, after the failure's cause.
constexpr std::string_view INDEX_UNCHANGED = "the index has not been paginated";
constexpr std::string_view FINISHED_AT_OPENING =
    "the index is paginated when it is next opened";

// Ends the program on a failure: the message for `name`, then on its own line the cause and
// what became of the index, which is what a user must know before going on.
[[noreturn]] void fail(std::string_view format, std::string_view name, std::string_view cause,
                       std::string_view outcome = INDEX_UNCHANGED)
{
    pagination_failure(format, name, cause, outcome);
}

// The same for a new batch that could not be made or written.
[[noreturn]] void fail_write(std::string_view full_disk, std::string_view other,
                             std::string_view name, FileStep step, int error)
{
    pagination_write_failure(full_disk, other, name, step, error, INDEX_UNCHANGED);
}

// Reads exactly `count` bytes; anything less (an error, or the end met early) ends the
// program with `format`: a record read from part way would shift every record after it.
void read_whole(plat::fs::File& file, char* into, std::size_t count, std::string_view format,
                std::string_view name)
{
    errno = 0;
    if (file.read(into, count) != static_cast<long>(count))
        fail(format, name, short_read_cause(errno));
}

// A record that keeps chapter|page numbers, as it is met: the part shown for a problem, or
// the record, then why.
void show_kept(std::string_view shown, std::string_view message, const PaginationChoices& choices)
{
    plat::con::device().beep();
    if (!shown.empty())
        cprintf("%n%s\n", colour_error, shown);
    cprintf("%n%s\n", colour_error, message);
    if (choices.printer_messages) {
        if (!shown.empty())
            list_file_line(shown, 1);
        list_file_line(message, 1);
    }
}

struct OpenedBatch {
    plat::fs::File file;
    BatchHeader header;
    // Record 0 as read: the header and what follows it up to RECSIZE (only the header when
    // the batch holds no entry, whose file may end there).
    std::string header_record;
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
        fail("Can't find %s", name, plat::error_text(errno));
    batch.header_record.assign(BATCH_HEADER_SIZE, '\0');
    read_whole(batch.file, batch.header_record.data(), BATCH_HEADER_SIZE,
               "Can't read file first record of file %s", name);
    std::array<char, BATCH_HEADER_SIZE> header_bytes{};
    std::copy_n(batch.header_record.begin(), BATCH_HEADER_SIZE, header_bytes.begin());
    batch.header = decode_batch_header(header_bytes);
    if (!batch_header_fits(batch.header, batch.file.size()))
        fail("Can't read file %s", name, "Its header counts records the file does not hold");
    return batch;
}

// Paginates one batch into its staged replacement in `change`, naming in `kept` the records
// that keep chapter|page numbers. A batch without entries has nothing to paginate and stays as
// it is.
void paginate_batch(IndexChange& change, int batch, const FirstPages& pages,
                    const PaginationChoices& choices, NamedRecords& kept)
{
    const std::string name = batch_file_name(index_path, batch);
    OpenedBatch opened = open_batch(name);
    const std::int32_t count = opened.header.record_count;
    cprintf("%nPaginating batch %d: Number of entries %d\n", colour_information, batch,
            count - 1);
    if (count < 2)
        return;
    std::string& record = opened.header_record;
    record.resize(RECSIZE, '\0');
    read_whole(opened.file, record.data() + BATCH_HEADER_SIZE, RECSIZE - BATCH_HEADER_SIZE,
               "Can't read file first record of file %s", name);

    const std::optional<std::string> staged = change.stage(name);
    if (!staged)
        fail_write("Can't write %s", "Can't write %s", name, FileStep::create, errno);
    plat::fs::OpenFlags write_flags;
    write_flags.access = plat::fs::Access::write;
    write_flags.share = plat::fs::Share::deny_all;
    plat::fs::File out = plat::fs::open(*staged, write_flags);
    if (!out)
        fail_write("Can't write %s", "Can't write %s", name, FileStep::create, errno);
    const auto write_record = [&out, &name](std::string_view bytes) {
        errno = 0;
        if (out.write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
            fail_write("Disk full %s", "Can't write %s", name, FileStep::write, errno);
    };
    write_record(record);
    for (std::int32_t r = 1; r < count; ++r) {
        read_whole(opened.file, record.data(), record.size(), "Can't read %s", name);
        const std::string_view text(record.data(), std::min(record.find('\0'), record.size()));
        const PaginatedRecord paginated = paginate_record(text, pages, choices.period_mode, RECSIZE);
        if (!paginated.message.empty()) {
            // Named as it now stands: its page references may have been paginated.
            const std::string_view now = paginated.outcome == PaginationOutcome::rewritten
                                             ? std::string_view(paginated.text)
                                             : text;
            const bool problem = paginated.outcome == PaginationOutcome::problem;
            show_kept(problem ? std::string_view(paginated.shown) : now, paginated.message,
                      choices);
            kept.add(now, paginated.message);
        }
        if (paginated.outcome != PaginationOutcome::rewritten) {
            write_record(record);
            continue;
        }
        std::string padded = paginated.text;
        padded.resize(RECSIZE, '\0');
        write_record(padded);
    }
    if (!out.close())
        fail_write("Disk full %s", "Can't write %s", name, FileStep::write, errno);
}

// Puts every paginated batch in place at once. When that fails before the first is in place
// the index stays as it was; when it fails part way, the next opening of the index finishes it.
void commit_pagination(IndexChange& change)
{
    if (change.commit())
        return;
    const std::string cause = file_failure_text(change.error(), FileStep::replace);
    const bool finished_later = plat::fs::exists_exact(index_change_journal_name(index_path));
    fail("Can't replace the batches of %s", index_path, cause,
         finished_later ? FINISHED_AT_OPENING : INDEX_UNCHANGED);
}

}  // namespace

std::string kept_records_caption(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " record keeps" : " records keep") +
           " chapter|page numbers";
}

NamedRecords paginate_batches(const FirstPages& pages, const PaginationChoices& choices)
{
    // Every batch is checked before the first is paginated: a damaged one stops the pass
    // before anything is written.
    for (int batch = 1; batch < final_batch; ++batch)
        open_batch(batch_file_name(index_path, batch));
    // The batches are paginated into new files, put in place together only once all are
    // whole: a failure or a kill on the way leaves the index as it was.
    IndexChange change(index_path);
    NamedRecords kept;
    for (int batch = 1; batch < final_batch; ++batch)
        paginate_batch(change, batch, pages, choices, kept);
    commit_pagination(change);
    return kept;
}

}  // namespace veldor
