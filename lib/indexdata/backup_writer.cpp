#include "indexdata/backup_writer.h"

#include "console/drive_chooser.h"
#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/backup_names.h"
#include "indexdata/backup_options.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "indexdata/progress_count.h"
#include "indexdata/sort_letter.h"
#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace veldor {

namespace {

// Bytes gathered before they go to the file.
constexpr std::size_t WRITE_CHUNK = 1 << 16;

struct WriteOutcome {
    int result = 0;    // 0, MSG_WRITING_BACKUP_INTERRUPTED or MSG_DISK_FULL
    int longest = 0;
    int error = 0;     // with MSG_DISK_FULL: what the system said of the write (errno)
};

// The idle autosave is held off while a backup is written; the time of the last save is the
// moment it ends, however it ends.
struct AutosaveHeld {
    AutosaveHeld() { SAVE_INTERVAL = 0; }
    ~AutosaveHeld()
    {
        SAVE_INTERVAL = interval;
        last_save_time = plat::clock().now_seconds();
    }
    AutosaveHeld(const AutosaveHeld&) = delete;
    AutosaveHeld& operator=(const AutosaveHeld&) = delete;
    std::int32_t interval = SAVE_INTERVAL;
};

bool quit_key_waiting()
{
    return key_waiting() && get_key(0, 0) == KEY_ABANDON;
}

bool write_all(plat::fs::File& file, std::string& pending)
{
    const bool whole = pending.empty() ||
                       file.write(pending.data(), pending.size()) ==
                           static_cast<long>(pending.size());
    pending.clear();
    return whole;
}

// The batches a walk over `range` visits: the letter batches of the range, and the final batch
// for its keyword records when the range stops short of it.
std::pair<int, int> range_batches(LetterRange range)
{
    const int first = std::max(letter_batch(range.first), 1);
    const int last = range.last == '[' ? final_batch : std::max(letter_batch(range.last), first);
    return {first, last};
}

WriteOutcome write_entries(plat::fs::File& file, std::int32_t count, LetterRange range)
{
    WriteOutcome outcome;
    std::string pending;
    const auto [first_batch, last_batch] = range_batches(range);
    auto write_batch = [&](int batch) {
        const std::int32_t end = std::min(batch_first_entry(batch + 1), count);
        for (std::int32_t entry = batch_first_entry(batch); entry < end; ++entry) {
            if (quit_key_waiting())
                return MSG_WRITING_BACKUP_INTERRUPTED;
            const std::string_view text = get_entry_text(entry);
            if (!backup_takes_entry(text, range))
                continue;
            show_progress_count(entry);
            pending.append(text);
            pending.append("\r\n");
            outcome.longest = std::max(outcome.longest, static_cast<int>(text.size()));
            if (pending.size() >= WRITE_CHUNK && !write_all(file, pending)) {
                outcome.error = errno;
                return MSG_DISK_FULL;
            }
        }
        return 0;
    };
    for (int batch = first_batch; batch <= last_batch && outcome.result == 0; ++batch)
        outcome.result = write_batch(batch);
    if (outcome.result == 0 && last_batch < final_batch)
        outcome.result = write_batch(final_batch);
    if (outcome.result == 0 && !write_all(file, pending)) {
        outcome.error = errno;
        outcome.result = MSG_DISK_FULL;
    }
    return outcome;
}

// A write, sync or close that failed with `error` (errno): a full disk has the backup's own
// message; another cause (a failing disk) is named, and its code is the result.
int report_write_failure(int error)
{
    const int message = file_failure_message(error, FileStep::write);
    if (message == MSG_DISK_FULL) {
        show_error(MSG_BACKUP_DISK_FULL, ERROR_BOX);
        return MSG_DISK_FULL;
    }
    show_error(message, ERROR_BOX);
    return message;
}

// Writes the entries into the new file: their outcome, with a full disk reported (-16), or -19
// when the file could not be created.
WriteOutcome fill_backup(plat::fs::Replacement& output, std::int32_t count, LetterRange range)
{
    if (!output.file())
        return {MSG_DIRECTORY_FULL, 0};
    WriteOutcome outcome = write_entries(output.file(), count, range);
    if (outcome.result == MSG_DISK_FULL)
        outcome.result = report_write_failure(outcome.error);
    return outcome;
}

void after_success()
{
    if (BEEP_ON)
        plat::con::device().beep();
}

// The chosen file replaced; the old one becomes the ".BAK" file once the new one is whole.
int write_replacing(std::string_view name, std::int32_t count, LetterRange range)
{
    const std::string temporary = with_extension(name, "$$$");
    const std::string kept = with_extension(name, "BAK");
    // A backup chosen to be named as the temporary is written under a temporary of its own.
    const bool own_temporary = plat::fs::same_file(temporary, name) || temporary == name;
    // A temporary left by a backup that was killed.
    if (!own_temporary)
        plat::fs::remove(temporary);
    std::optional<plat::fs::Replacement> replacement;
    if (own_temporary)
        replacement.emplace(name);
    else
        replacement.emplace(name, temporary);
    plat::fs::Replacement& output = *replacement;
    const WriteOutcome outcome = fill_backup(output, count, range);
    if (outcome.result != 0)
        return outcome.result;
    const bool had_old = plat::fs::exists(name);
    plat::fs::remove(kept);
    const bool moved = had_old && plat::fs::rename(name, kept);
    if (!output.commit()) {
        const int error = errno;
        if (moved)
            plat::fs::rename(kept, name);
        return report_write_failure(error);
    }
    after_success();
    return outcome.longest;
}

// A numbered backup: written under the first free number, and only then are the older ones
// moved down when too many are kept.
int write_numbered(std::string_view name, std::int32_t count, LetterRange range)
{
    std::string extension = "." + std::string(backup_extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string numbered(name);
    const int number = unique_backup_name(numbered, extension);
    if (number < 0)
        return MSG_DIRECTORY_FULL;
    plat::fs::Replacement output(numbered);
    const WriteOutcome outcome = fill_backup(output, count, range);
    if (outcome.result != 0)
        return outcome.result;
    if (!output.commit())
        return report_write_failure(errno);
    rotate_cumulative_backups(name, number, extension, NUMBER_OF_CUMULATIVE_BACKUPS);
    after_success();
    return outcome.longest;
}

// The drive, name and options of a backup made on request. 0 with `name`, `range` and `mode`
// chosen, or MSG_WRITING_BACKUP_INTERRUPTED.
int ask_backup_details(std::string_view index, std::string& name, LetterRange& range, int& mode)
{
    clear_screen();
    if (choose_drive("Select drive on which to WRITE a backup file ==> ", {}, 0, 2) ==
        KEY_ABANDON)
        return MSG_WRITING_BACKUP_INTERRUPTED;
    const std::string extension(backup_extension());
    name = std::string(index) + "." + extension;
    const std::string folder = name.substr(0, name.rfind('/') + 1);
    if (select_file(folder + "*." + extension, name,
                    "Enter a name for the backup file to make ==>", 0, 1) != 13 ||
        name.empty())
        return MSG_WRITING_BACKUP_INTERRUPTED;
    const std::size_t slash = name.rfind('/');
    if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        name += "." + extension;
    bool cumulative = mode == BACKUP_CUMULATIVE;
    if (backup_options_menu(range, cumulative, name, "back up") == KEY_ABANDON)
        return MSG_WRITING_BACKUP_INTERRUPTED;
    mode = cumulative ? BACKUP_CUMULATIVE : BACKUP_REPLACE;
    return 0;
}

}  // namespace

std::string_view backup_extension() { return ALLOW_SORT == 0 ? "PNO" : "VBK"; }

bool backup_takes_entry(std::string_view text, LetterRange range)
{
    if (is_marker_record(text) || text.empty())
        return false;
    const unsigned char letter = entry_filing_letter(text);
    // A backup of the whole index keeps every entry it holds, also one the code page in force
    // files under no letter (typed under another page): the backup is the indexer's work.
    if (letter == 0)
        return range.first == LetterRange{}.first && range.last == LetterRange{}.last;
    if (letter < range.first)
        return false;
    return text.front() == '#' || text.front() == '*' || letter <= range.last;
}

int write_backup_to(std::string_view name, std::int32_t count, int mode, LetterRange range)
{
    AutosaveHeld held;
    set_cursor_shape(CURSOR_HIDDEN);
    if (mode != BACKUP_AUTOMATIC)
        cprintf("Saving entry number.. ");
    show_error(MSG_PRESS_F1_TO_INTERRUPT, ERROR_BOTTOM_LINE);
    return mode == BACKUP_REPLACE ? write_replacing(name, count, range)
                                  : write_numbered(name, count, range);
}

int write_backup_file(std::string_view index, std::int32_t count, int mode)
{
    LetterRange range;
    std::string name(index);
    if (mode != BACKUP_AUTOMATIC) {
        const int asked = ask_backup_details(index, name, range, mode);
        if (asked != 0)
            return asked;
    }
    return write_backup_to(name, count, mode, range);
}

}  // namespace veldor
