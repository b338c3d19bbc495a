#include "importing/load_import_file.h"

#include "choosers/file_type_choice.h"
#include "importing/backup_options.h"
#include "importing/delimited_line.h"
#include "importing/entry_intake.h"
#include "importing/util_options.h"
#include "recordlength/change_record_length.h"
#include "state/util_batches.h"
#include "state/util_state.h"

#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/message_printer.h"
#include "console/option_keys.h"
#include "console/resolve_path.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/load_correction.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/utility_routines.h"
#include "platform/console_device.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"

#include <array>

namespace veldor {

namespace {

constexpr int PROGRESS_STEP = 10;
constexpr int MESSAGE_PRINTER_TAB_WIDTH = 3;
constexpr int LENGTH_COUNT_ROW = 3;
constexpr int LENGTH_COUNT_COLUMN = 23;
constexpr int LOADING_COUNT_ROW = 19;
// A line this much shorter than the record length still leaves room for what the checks add.
constexpr int LINE_LENGTH_MARGIN = 5;

// The record counts of batches 1 to 11 before the load, to go back to when the user does not
// keep the entries loaded.
using BatchCounts = std::array<std::int32_t, final_batch + 1>;

BatchCounts note_counts()
{
    BatchCounts counts{};
    for (int batch = 1; batch <= final_batch; ++batch)
        counts[batch] = batch_table[batch].header.record_count;
    return counts;
}

// The batches as they were: their counts, and their files without the records appended.
void restore_counts(const BatchCounts& counts)
{
    for (int batch = 1; batch <= final_batch; ++batch) {
        batch_table[batch].header.record_count = counts[batch];
        if (batch_table[batch].file)
            batch_table[batch].file.truncate(std::int64_t{counts[batch]} * RECSIZE);
    }
}

// Records appended to the batches are on the disk before any header counts them.
void sync_batches()
{
    for (int batch = 1; batch <= final_batch; ++batch)
        if (batch_table[batch].file)
            batch_table[batch].file.sync();
}

bool is_backup_extension(std::string_view extension)
{
    std::string lower(extension);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == ".vbk";
}

// Whether the load reads a backup file: the entries an index held, written by this system or
// stored by an earlier version, rather than a text file typed elsewhere.
bool reads_backup(int mode, bool given_file)
{
    return given_file || mode == LOAD_MODE_BACKUP ||
           (FILE_TYPE == FILE_TYPE_TEXT && is_backup_extension(DATA_FILE_EXTENSION));
}

std::string folder_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string{} : std::string(path.substr(0, slash + 1));
}

// The file chosen in the selector, open for reading; nothing when the user gave up.
std::optional<std::string> select_import_file(std::string_view extension,
                                              plat::fs::Stream& stream)
{
    const std::string proposal = index_path + std::string(extension);
    const std::string pattern = folder_of(proposal) + "*" + std::string(extension);
    for (;;) {
        std::string name = proposal;
        if (select_file(pattern, name, "Select the text file to load and correct ==>",
                        LIST_DATES, 0) != KEY_ENTER)
            return std::nullopt;
        const int resolved = resolve_path(name);
        int error = resolved == 1 ? 0 : resolved;
        if (error == 0) {
            stream = plat::fs::fopen(name, "rb");
            if (stream)
                return name;
            error = MSG_CANT_FIND_FILE;
        }
        if (show_error(error, ERROR_BOX, name) == KEY_ABANDON)
            return std::nullopt;
    }
}

// The longest line of a backup file, counted as the loader reads it.
int longest_line(std::string_view name, plat::fs::Stream& stream)
{
    clear_screen();
    cprintf("%h%nChecking length of lines in %s\n\nChecking line number: ", 0, colour_information,
            name);
    int longest = 0;
    std::string line;
    for (long count = 1;; ++count) {
        const int length = read_file_line(line, stream, false);
        if (length < 0)
            break;
        longest = std::max(longest, length);
        if (count % PROGRESS_STEP == 0)
            cprintf("%h%ld", LENGTH_COUNT_ROW << 8 | LENGTH_COUNT_COLUMN, count);
    }
    stream.close();
    return longest;
}

// The running load: its counts and the free room left on the disk.
struct Load {
    std::int32_t entries = 0;  // in the index before the load (or the last change of length)
    std::int32_t added = 0;
    BatchCounts noted{};
    std::int64_t free_bytes = 0;
    std::string file_name;
};

// The batches under the record length now in force. While every record kept its place, the
// counts noted before the load still mark where the entries it added begin, so that not keeping
// them drops them all; entries listed or edited by a shorter length moved the records, and
// the entries in the batches now are taken as the load's start.
void reopen_after_length_change(Load& load, RecordPlaces places)
{
    const std::int32_t entries = open_batches(index_path);
    if (places == RecordPlaces::moved) {
        load.entries = entries;
        load.added = 0;
        load.noted = note_counts();
    }
    load.free_bytes = index_drive_free_bytes(util_drive_number(index_drive));
}

// Offers a longer record before loading; false when the user abandons the load.
bool offer_longer_record(Load& load, int longest)
{
    if (longest < RECSIZE - LINE_LENGTH_MARGIN)
        return true;
    cprintf("%n\n\nThe longest line in %s is %d characters\nThe current record length is %d "
            "characters\n\nDo you want to change the record length before loading (Y or N)? ",
            colour_question, load.file_name, longest, static_cast<int>(RECSIZE));
    const KeyCode answer = wait_option_key("YN\r\x11", 'Y');
    if (answer == KEY_ABANDON)
        return false;
    if (answer == 'Y') {
        close_batches();
        reopen_after_length_change(load, change_record_length());
        clear_screen();
    }
    return true;
}

void show_loading(const Load& load)
{
    cprintf("%h%nLoading %s into index %s\x06", 1 << 8, colour_information, load.file_name,
            index_path);
}

// After F4 in the correction: true when the record was made longer.
bool lengthen_record(Load& load, int length)
{
    cprintf("%h%nThe current line is %d characters\nThe current record length is %d characters"
            "\n\nDo you want to change the record length (Y or N)? ",
            (screen_rows - 8) << 8, colour_question, length, static_cast<int>(RECSIZE));
    if (wait_option_key("YN\r", 'Y') != 'Y')
        return false;
    sync_batches();
    write_all_batch_headers(load.entries + load.added + 1);
    close_batches();
    reopen_after_length_change(load, change_record_length());
    clear_screen();
    show_loading(load);
    return true;
}

// The entry appended to its batch; false when the disk is full.
bool store_entry(Load& load, std::string_view entry)
{
    const Appended appended = append_to_batch(entry, load.free_bytes);
    if (appended == Appended::stored)
        ++load.added;
    return appended != Appended::disk_full;
}

enum class LoadEnd { complete, ask_keep };

LoadEnd load_lines(Load& load, plat::fs::Stream& stream, int mode)
{
    std::string line;
    std::int32_t& counter = load_line_number;
    counter = 0;
    while (read_file_line(line, stream, FILE_TYPE == FILE_TYPE_TAB) >= 0) {
        int converted = convert_line_encoding(line, CHARACTER_ENCODING);
        if (converted == 0 && FILE_TYPE != FILE_TYPE_TEXT)
            converted = delimited_line_to_entry(
                line, {FILE_TYPE, cindex_conversion, static_cast<std::size_t>(RECSIZE)});
        if (converted != 0) {
            show_error(converted, ERROR_BOX);
            return LoadEnd::ask_keep;
        }
        if (interrupt_confirmed(screen_rows - 3, "Interrupt Loading (Y or N)? "))
            return LoadEnd::ask_keep;
        if (!line.empty() && line.front() == '0')
            continue;
        for (;;) {
            std::string entry = line;
            const CheckedEntry checked =
                check_loaded_entry(entry, static_cast<char>(FIRST_LETTER),
                                   static_cast<char>(LAST_LETTER), PRINT_MESSAGE != 0, mode);
            const int result = checked.result;
            if (result == LOAD_STOPPED)
                return LoadEnd::ask_keep;
            if (result == LOAD_OUTSIDE_LETTERS)
                break;
            if (result < 0) {
                // F4, or a link that makes the entry too long: a longer record, then the line
                // is checked again under it. An entry too long with its link is left out when
                // the user keeps the length, since the link cannot be edited here.
                if (!lengthen_record(load, -result) && checked.too_long_with_link) {
                    show_entry_too_long("The line is left out: its link cannot be edited here");
                    break;
                }
                continue;
            }
            if (!store_entry(load, entry))
                return LoadEnd::complete;
            break;
        }
        ++counter;
        if (counter % PROGRESS_STEP == 0)
            cprintf("%h%nLoading line number: %ld", LOADING_COUNT_ROW << 8, colour_information,
                    counter);
    }
    return LoadEnd::complete;
}

void ask_keep(Load& load)
{
    cprintf("%h%nKeep entries loaded so far (Y or N)? \x06", (screen_rows - 2) << 8,
            colour_question);
    if (wait_option_key("YN\r", 'N') != 'Y') {
        restore_counts(load.noted);
        load.added = 0;
    }
}

}  // namespace

int convert_line_encoding(std::string& line, int encoding)
{
    if (encoding == ENCODING_ANSI)
        return ansi_to_codes(line) == 0 ? 0 : MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    if (encoding != ENCODING_CP437)
        return 0;
    std::u16string wide;
    wide.reserve(line.size());
    for (const char c : line)
        wide += static_cast<char16_t>(cp437_to_unicode[static_cast<unsigned char>(c)]);
    std::string converted;
    int status = 0;
    constexpr int limit = static_cast<int>(ENTRY_BUFFER_SIZE);
    unicode_to_codes(wide, converted, &status, limit, nullptr);
    if (status != limit)
        return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    line = std::move(converted);
    return 0;
}

std::int32_t load_import_file(std::int32_t entries, int mode,
                              const std::optional<std::string>& given_file)
{
    Load load;
    load.entries = entries;
    load.noted = note_counts();
    load.free_bytes = index_drive_free_bytes(util_drive_number(index_drive));
    plat::fs::Stream stream;
    if (given_file) {
        load.file_name = *given_file;
        stream = plat::fs::fopen(load.file_name, "rb");
        if (!stream) {
            show_error(MSG_CANT_FIND_FILE, ERROR_FILE_BOX, load.file_name);
            return entries;
        }
        FILE_TYPE = FILE_TYPE_TEXT;
        DATA_FILE_EXTENSION = ".vbk";
        cindex_conversion = false;
        CHARACTER_ENCODING = ENCODING_CP850;
        FIRST_LETTER = FIRST_LETTER_TABLE[FIRST_LETTER];
        LAST_LETTER = FIRST_LETTER_TABLE[LAST_LETTER];
    } else {
        const std::string extension = mode == LOAD_MODE_BACKUP ? ".vbk" : DATA_FILE_EXTENSION;
        clear_screen();
        const std::optional<std::string> chosen = select_import_file(extension, stream);
        if (!chosen)
            return entries;
        load.file_name = *chosen;
        if (read_backup_options(load.file_name, "load") == KEY_ABANDON)
            return entries;
        if (is_backup_extension(extension)) {
            const int longest = longest_line(load.file_name, stream);
            if (!offer_longer_record(load, longest))
                return load.entries;
            stream = plat::fs::fopen(load.file_name, "rb");
            if (!stream) {
                show_error(MSG_CANT_FIND_FILE, ERROR_FILE_BOX, load.file_name);
                return load.entries;
            }
        }
    }

    show_error(MSG_PRESS_F1_TO_INTERRUPT, ERROR_BOTTOM_LINE);
    set_cursor_shape(CURSOR_BLOCK);
    if (cindex_conversion)
        ALLOW_SORT = ALLOW_SORT_AFTER_CONVERTING_IMPORT;
    clear_screen();
    show_error(MSG_PRESS_F1_TO_INTERRUPT, ERROR_BOTTOM_LINE);
    show_loading(load);
    {
        // A backup's entries are loaded as they stand, read as the merge reads them: numbers
        // beside a cross-reference are judged only in a text file, as they are when typed.
        const ScopedValue stored_reading{
            judge_cross_reference_numbers,
            judge_cross_reference_numbers && !reads_backup(mode, given_file.has_value())};
        // Only a load that prints its refusals opens the printer, once its options screen has
        // had its say; the printer's end, however the load ends, puts out what was printed.
        const ScopedValue printing{
            message_printer,
            PRINT_MESSAGE ? std::make_unique<NTPrinter>(make_pitch(12, 6),
                                                        MESSAGE_PRINTER_TAB_WIDTH, 0u,
                                                        PROGRAM_PRINTER_FACE)
                          : nullptr};
        if (load_lines(load, stream, mode) == LoadEnd::ask_keep)
            ask_keep(load);
    }
    stream.close();
    sync_batches();
    write_all_batch_headers(load.entries + load.added + 1);
    plat::con::device().beep();
    return load.entries + load.added;
}

}  // namespace veldor
