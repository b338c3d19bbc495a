#include "restore/restore_alphabetical_order.h"

#include "importing/entry_intake.h"
#include "state/util_batches.h"
#include "state/util_state.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_change.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/load_correction.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/utility_routines.h"

#include <optional>
#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr std::int16_t ALLOW_SORT_PAGE_ORDER = 0;
constexpr std::int16_t ALLOW_SORT_RESTORED = 2;
constexpr std::int16_t FORMATTED_LIST_RESTORED = 2;
// The space check counts a record for each entry and for each batch's header.
constexpr std::int64_t HEADER_RECORDS = 11;
constexpr int PROGRESS_ROW = 10;
constexpr int MESSAGE_ROW = 12;
constexpr int PROGRESS_STEP = 10;
constexpr std::size_t COPY_CHUNK = 64 * 1024;

void show_title()
{
    clear_screen();
    cprintf("%h%nVELDOR RESTORE ALPHABETICAL ORDER UTILITY (%s) - INDEX %s\n\n", 0,
            colour_information, UTIL_BUILD_STAMP, index_path);
}

bool explanation_accepted()
{
    cprintf("%nAn index put into page number order with the convert to Page number order\n"
            "option can be converted back to alphabetical order. The entries will be sorted\n"
            "into their letter batches but not merged again: choose merging, and automatic\n"
            "sorting and merging, again afterwards.\n\n"
            "Press F1 to cancel or any other key to continue ==> ",
            colour_question);
    return await_key() != KEY_ABANDON;
}

// The entries and a header for each batch must fit on the disk beside the page-order index.
bool enough_space(std::int32_t entries)
{
    const std::int64_t needed = std::int64_t{RECSIZE} * (entries + HEADER_RECORDS);
    const std::int64_t available = index_drive_free_bytes(util_drive_number(index_drive));
    if (available >= needed)
        return true;
    const char drive = index_path.empty() ? ' ' : index_path.front();
    cprintf("%nInsufficient disk space on drive %c\nDisk space available: %w kbytes\n"
            "Disk space needed: %w kbytes\n\nPress any key to continue ==> ",
            colour_error, drive, available / 1000, needed / 1000);
    await_key();
    return false;
}

[[noreturn]] void fail(std::string_view first_line, std::string_view name,
                       std::string_view second_line)
{
    end_on_failure(std::string(first_line) + std::string(name) + "\n" + std::string(second_line),
                   colour_error);
}

std::int32_t entries_in_batches()
{
    std::int32_t entries = 0;
    for (int batch = 1; batch <= final_batch; ++batch)
        entries += batch_table[batch].header.record_count - 1;
    return entries;
}

// The restore under way: the staged batches, which the batch rows now write, and the
// page-order batch read from its own file.
class Restore {
public:
    Restore() : change_(index_path)
    {
        free_bytes_ = index_drive_free_bytes(util_drive_number(index_drive));
    }

    void stage_batches();
    void restore_records();
    [[noreturn]] void finish();
    [[noreturn]] void abandon();

private:
    void stage_batch(int batch);
    void store(std::string& entry);

    IndexChange change_;
    plat::fs::File page_order_;
    std::int32_t page_order_records_ = 1;
    std::int64_t free_bytes_ = 0;
    std::int32_t stored_ = 0;
};

// The batch's staged file in place of its own in the batch row: batch 1 starts empty, the
// others with a copy of every record they hold.
void Restore::stage_batch(int batch)
{
    const std::string name = batch_file_name(index_path, batch);
    const std::optional<std::string> staged = change_.stage(name);
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.share = plat::fs::Share::deny_all;
    plat::fs::File file = staged ? plat::fs::open(*staged, flags) : plat::fs::File{};
    const std::string failure = "Can't create new batch " + std::to_string(batch) + ": ";
    if (!file)
        fail(failure, name, "Disk or directory full");
    BatchRow& row = batch_table[batch];
    std::vector<char> chunk(std::max<std::size_t>(COPY_CHUNK, RECSIZE), '\0');
    if (batch == 1) {
        row.header = {};
        if (file.write(chunk.data(), RECSIZE) != static_cast<long>(RECSIZE))
            fail(failure, name, "Disk or directory full");
    } else {
        std::int64_t left = std::int64_t{row.header.record_count} * RECSIZE;
        if (row.file.seek(0, plat::fs::Origin::begin) != 0)
            fail("Can't read file ", name, "Probable disk error");
        while (left > 0) {
            const long part = static_cast<long>(std::min<std::int64_t>(left, chunk.size()));
            if (row.file.read(chunk.data(), part) != part)
                fail("Can't read file ", name, "Probable disk error");
            if (file.write(chunk.data(), part) != part)
                fail(failure, name, "Disk or directory full");
            left -= part;
        }
    }
    row.file = std::move(file);
}

void Restore::stage_batches()
{
    page_order_ = std::move(batch_table[1].file);
    page_order_records_ = batch_table[1].header.record_count;
    for (int batch = 1; batch <= final_batch; ++batch)
        stage_batch(batch);
}

// The entry passes the checks, with the user's corrections, and goes to its batch. F4 in the
// correction stores nothing: a longer record is no choice here, so the entry is checked again.
void Restore::store(std::string& entry)
{
    for (;;) {
        const CheckedEntry checked = check_loaded_entry(entry, 'A', '[', false, LOAD_MODE_IMPORT);
        if (checked.result == LOAD_STOPPED)
            abandon();
        if (checked.too_long_with_link) {
            // Its link cannot be edited here, and the entry cannot be cut.
            show_error(MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH, ERROR_BOX);
            abandon();
        }
        if (checked.result >= 0 || checked.result == LOAD_OUTSIDE_LETTERS)
            break;
    }
    const Appended appended = append_to_batch(entry, free_bytes_);
    if (appended == Appended::disk_full)
        abandon();
    if (appended == Appended::stored && ++stored_ % PROGRESS_STEP == 0)
        cprintf("%h%nProcessing line number: %ld", PROGRESS_ROW << 8, colour_information,
                static_cast<long>(stored_));
}

void Restore::restore_records()
{
    // The corrections take the rows below, which the batches' opening reports filled.
    show_title();
    cprintf("%nConverting %s to alpabetical order\n", colour_information, index_path);
    // The page-order batch is read from batch 1's file, which its staged copy replaces later.
    const std::string page_order_name = batch_file_name(index_path, 1);
    std::string text;
    for (std::int32_t record = 1; record < page_order_records_; ++record) {
        read_record_at(page_order_, page_order_name, record, text);
        load_line_number = record;
        if (is_marker_record(text))
            continue;
        if (!text.starts_with(PAGE_ORDER_ENTRY_PREFIX)) {
            cprintf("%h%nCan't restore order - no prefix on entry\nPress any key ==>",
                    MESSAGE_ROW << 8, colour_error);
            await_key();
            abandon();
        }
        if (interrupt_confirmed(MESSAGE_ROW, "Sure you want to stop (Y or N)? "))
            abandon();
        std::string entry = text.substr(PAGE_ORDER_ENTRY_PREFIX.size());
        store(entry);
    }
}

// The new batches, the definition and the hand-over file take the place of the page-order
// index together.
void Restore::finish()
{
    write_all_batch_headers(entries_in_batches() + 1);
    close_batches();
    page_order_.close();
    FORMATTED_LIST = FORMATTED_LIST_RESTORED;
    ALLOW_SORT = ALLOW_SORT_RESTORED;
    const std::string definition = index_path + ".vd9";
    const std::optional<std::string> staged_handover = change_.stage(handover_file_name(index_path));
    const std::optional<std::string> staged_definition = change_.stage(definition);
    if (!staged_handover || !staged_definition)
        fail("Can't create ", definition, "Disk or directory full");
    if (write_handover_file_named(*staged_handover, PAGE_SORT_REMOVED_STATUS) != 0)
        program_exit(1);
    write_index_definition(*staged_definition);
    if (!change_.commit()) {
        end_on_failure("Can't complete restore of alphabetical order", colour_error);
    }
    handover_status_written = true;
    util_exit(UTILITY_EXIT_TO_INDEX);
}

// The page-order index stays as it was: the staged files go.
void Restore::abandon()
{
    close_batches();
    page_order_.close();
    change_.abandon();
    util_exit(UTILITY_EXIT_TO_INDEX);
}

}  // namespace

void restore_alphabetical_order(bool with_questions)
{
    if (ALLOW_SORT != ALLOW_SORT_PAGE_ORDER)
        return;
    show_title();
    if (with_questions) {
        if (!explanation_accepted())
            return;
        // The run's reports come under the title alone.
        show_title();
    }
    std::optional<Restore> restore;
    {
        // The entries of a page-order index are restored as they stand: ranges, brackets and
        // numbers beside a cross-reference they were accepted with are not judged again.
        const ScopedValue ignore_ranges{IGNORE_BAD_PAGE_RANGE, 1};
        const ScopedValue stored_reading{judge_cross_reference_numbers, false};
        const ScopedValue no_bracket_check{MISMATCHED_BRACKETS, 0};
        const ScopedValue no_pair_check{MISMATCHED_CODE_PAIRS, 0};
        const ScopedValue no_range_check{CHECK_PAGE_RANGES, 0};
        const std::int32_t entries = open_batches(index_path);
        if (!enough_space(entries)) {
            close_batches();
            util_exit(UTILITY_EXIT_TO_INDEX);
        }
        restore.emplace();
        restore->stage_batches();
        restore->restore_records();
    }
    restore->finish();
}

}  // namespace veldor
