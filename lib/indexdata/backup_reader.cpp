/*
 * Loads the lines of a backup file into the batches of the open index. read_backup_file lets the
 * user choose file and options, then load_backup_stream reads line by line; load_line has
 * checked_batch tidy and judge each line before it goes to the pool or the appender. One Loading
 * object carries the state through these steps, and its stopped flag ends the loop from wherever a
 * stop is decided. Entries only gathered so far must be settled before headers are written.
 */
#include "indexdata/backup_reader.h"

#include "console/drive_chooser.h"
#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "indexdata/backup_options.h"
#include "indexdata/batch_appender.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_checks.h"
#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/pool_load.h"
#include "indexdata/program_options.h"
#include "indexdata/progress_count.h"
#include "indexdata/session.h"
#include "indexdata/sort_letter.h"
#include "platform/console_device.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int FIRST_ERROR_ROW = 8;
constexpr int WRAPPED_ERROR_ROW = 11;
constexpr int PROGRESS_ROW = 5;

// The messages about how page numbers are written, from "Page numbers must be separated by a
// comma" to "Can't use "--" in page numbers".
bool is_page_separation_error(int code)
{
    // The codes run downward, the first message having the larger number, so this test depends on
    // their numeric order.
    return code <= MSG_PAGE_NUMBERS_NOT_SEPARATED && code >= MSG_TWO_HYPHENS_IN_PAGE_NUMBERS;
}

bool is_page_style_error(int code)
{
    return is_page_separation_error(code) || code == MSG_CARET_VOLUME_PAGE ||
           code == MSG_BACKSLASH_VOLUME_PAGE;
}

// One reading: what it started from, and how far it got. The entries it stores are gathered
// (the batch files' records a block at a time, the pool's placed in order at the end) and
// settled before the reading waits for the user and when it ends.
struct Loading {
    std::string_view file_name;
    const RestoreChoice& choice;
    // The caller's own variable, so a change made during the reading needs no copying back.
    std::int32_t& count;
    // Record counts of the batches before the reading, indexed by batch number from 1. They are
    // what an interrupted reading returns to when its entries are not kept.
    std::array<std::int32_t, 12> record_counts{};
    std::int32_t count_before = 0;
    // Set once an entry has been stored; without it there is nothing to ask about keeping.
    bool added = false;
    bool reported = false;
    // Set when the older page checks have been offered, so that the question comes once in a
    // reading.
    bool warned = false;
    bool stopped = false;
    bool disk_full = false;
    int error_row = FIRST_ERROR_ROW;
    // The line being loaded, tidied.
    std::string entry{};
    BatchAppender appender{};
    PoolLoad pool{};
};

void stop_for_full_disk(Loading& loading)
{
    // The message appears once, although settle runs again at the end of the reading and may fail
    // again.
    if (!loading.disk_full)
        report_disk_full(loading.appender.first_lost_text());
    loading.disk_full = true;
    loading.stopped = true;
}

// The entries gathered so far into their places: the pool's in their sorted places, the
// records into their batch files. False when the disk filled (the reading then ends).
bool settle(Loading& loading)
{
    loading.pool.place();
    if (loading.appender.flush(loading.count) == 0)
        return true;
    stop_for_full_disk(loading);
    return false;
}

bool interrupt(Loading& loading)
{
    // Settling first brings the counts up to date before the user is asked about them. True means
    // the reading ends, whether by the user's answer or because the disk filled.
    if (!settle(loading))
        return true;
    if (ask_interrupt_loading(loading.count, loading.added, loading.record_counts,
                              loading.count_before)) {
        start_mode = MSG_READING_BACKUP_INTERRUPTED;
        loading.stopped = true;
    }
    return loading.stopped;
}

// Shows why the line was not loaded and lists it. False when the user stopped the reading.
bool report_bad_line(Loading& loading, int code, std::string_view line)
{
    // Page separation errors use the bottom line and settle nothing. The others open a box, and
    // cancelling it asks about interrupting; if the user then reads on, the same box returns, and
    // the line is listed once it is answered.
    if (is_page_separation_error(code))
        show_error(code, ERROR_BOTTOM_LINE);
    else if (!settle(loading))
        return false;
    else
        while (show_error(code, ERROR_BOX) == KEY_ABANDON)
            if (interrupt(loading))
                return false;
    // The line is cut or padded to 79 characters, so after the list wraps it covers a longer line
    // written there before.
    cprintf("%h%n%-79.79s", loading.error_row * 256, colour_error, line);
    // The list starts at row 8 and goes back to row 11 on reaching the second last row count. With
    // 25 rows it fills rows 8 to 23, then continues at 11, leaving the first three lines unwritten
    // over.
    if (++loading.error_row >= screen_rows - 1)
        loading.error_row = WRAPPED_ERROR_ROW;
    if (loading.choice.printer)
        list_file_line(line, 1);
    loading.reported = true;
    return true;
}

// The first page-number style error of a reading offers the laxer checks of the fifth
// version. True when the user took them (the line is then checked again).
bool offer_older_checks(Loading& loading)
{
    // Set before the question, so it is not asked again whatever the answer.
    loading.warned = true;
    if (!settle(loading))
        return false;
    cprintf("\x0c%n%s", colour_question,
            "The page number style used in this entry is not allowed in VELDOR Version 7\n"
            "You are recommended to correct the backup file with the read and correct\n"
            "option of the utilities program, or you can use the older page checks\n\n"
            "Swap to Version 5 page checks (Y or N)? ");
    if (wait_option_key("YN\r\x11", 'N') == 'Y') {
        // This is a program-wide setting and is not put back when the reading ends.
        VERSION5_PAGE_CHECK = 1;
        return true;
    }
    // Refusing leads to the interrupt question. The result is false either way: this line is not
    // loaded even when the user reads on.
    interrupt(loading);
    return false;
}

// The line's batch once it passed the checks, its tidied text in loading.entry; 0 when it is
// not to be loaded.
int checked_batch(Loading& loading, std::string_view line)
{
    // Lines beginning with '0' are passed over without a message.
    if (!line.empty() && line.front() == '0')
        return 0;
    // The raw line is tested first, so one with no batch is reported before any tidying.
    if (entry_batch(line) < 0) {
        report_bad_line(loading, MSG_FIRST_LETTER_NOT_RECOGNIZED, line);
        return 0;
    }
    std::string& entry = loading.entry;
    int error = check_loaded_entry(line, entry);
    if (error != 0 && is_page_style_error(error) && VERSION5_PAGE_CHECK == 0 && !loading.warned) {
        if (!offer_older_checks(loading))
            return 0;
        // The check runs again from the raw line and refills entry, now under the older page
        // rules.
        error = check_loaded_entry(line, entry);
    }
    if (error != 0) {
        // The result can be ignored, because a stop is also recorded in loading.stopped, which the
        // reading loop tests.
        report_bad_line(loading, error, entry);
        return 0;
    }
    // The tidied text is what gets stored, so its batch is looked up afresh; tidying may have
    // changed how the entry begins.
    const int batch = entry_batch(entry);
    if (batch < 0) {
        report_bad_line(loading, MSG_FIRST_LETTER_NOT_RECOGNIZED, entry);
        return 0;
    }
    // An entry outside the user's choice gives 0 like a rejected one, but without a message or a
    // place in the list.
    return restore_takes_entry(entry, batch, loading.choice) ? batch : 0;
}

void load_line(Loading& loading, std::string_view line)
{
    const int batch = checked_batch(loading, line);
    if (batch == 0 || loading.stopped)
        return;
    const std::string& entry = loading.entry;
    // One more record must fit with the margin still left over, otherwise the reading stops before
    // this entry is stored.
    if (free_disk_bytes - DISK_MARGIN < RECSIZE) {
        report_disk_full(entry);
        loading.stopped = true;
        return;
    }
    // With INSTASORT on, entries go to the pool, except those of the final batch, which go through
    // the appender as all do when it is off.
    if (INSTASORT && batch != final_batch) {
        if (const int error = loading.pool.add(batch, entry, loading.count); error != 0) {
            // The box waits for a key: what was loaded is in place first.
            if (settle(loading))
                show_error(error, ERROR_BOX);
            loading.stopped = true;
            return;
        }
    } else if (loading.appender.append(batch, entry, loading.count) != 0) {
        stop_for_full_disk(loading);
        return;
    }
    loading.added = true;
    // The count stands above the list of lines not loaded.
    cprintf("%h", PROGRESS_ROW * 256);
    show_progress_count(loading.count);
}

}  // namespace

// Returns 0 for an acceptable line and a message code otherwise. On return entry holds the tidied
// text, or the raw line when tidying itself failed, so that the report shows what the file
// contains.
int check_loaded_entry(std::string_view line, std::string& entry)
{
    int tidied = 0;
    // Without HTML_INDEX the text is tidied straight into entry; with it, the line is copied first
    // and tidied in place.
    if (HTML_INDEX == 0) {
        tidied = tidy_entry_text_into(line, entry);
    } else {
        entry.assign(line);
        tidied = tidy_entry(entry);
    }
    if (tidied < 0) {
        entry.assign(line);
        return tidied;
    }
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t page_part = find_page_refs(entry, last_comma, error);
    if (page_part == NO_POSITION)
        return 0;
    // Only the text from the page references onward is passed to this check, not the heading
    // before them.
    return check_entry_markup(std::string_view(entry).substr(static_cast<std::size_t>(page_part)));
}

bool restore_takes_entry(std::string_view line, int batch, const RestoreChoice& choice)
{
    // The final batch has its own rule: lines starting with '?' are taken only when the range runs
    // to '[', the others only when keywords are wanted. The line must not be empty here, since its
    // first character is read.
    if (batch == final_batch)
        return line.front() == '?' ? choice.range.last == '[' : choice.keywords;
    const unsigned char letter = entry_filing_letter(line);
    if (letter == 0)
        return false;
    // Both ends are included: with C to F, an entry filed under F is taken and one under G is not.
    return letter >= choice.range.first && letter <= choice.range.last;
}

bool ask_interrupt_loading(std::int32_t& count, bool entries_added,
                           const std::array<std::int32_t, 12>& before, std::int32_t count_before)
{
    cprintf("%h%n\nInterrupt Loading (Y or N)? ", (screen_rows - 3) * 256, colour_question);
    if (wait_option_key("YN\r\x11", 'N') != 'Y')
        return false;
    // The choice to discard is offered only when something was added and INSTASORT is off; in
    // other cases the entries stay.
    if (entries_added && !INSTASORT) {
        cprintf("\nKeep entries loaded so far (Y or N)? ");
        if (wait_option_key("YN\r\x11", 'N') != 'Y') {
            // Putting back the old counts is what drops the new entries: 50 records before and 80
            // now become 50 again, and the later ones are no longer counted.
            for (int batch = 1; batch <= final_batch; ++batch)
                batch_table[static_cast<std::size_t>(batch)].header.record_count =
                    before[static_cast<std::size_t>(batch)];
            count = count_before;
            // The cached entry might be one of those just dropped.
            forget_cached_entry();
        }
    }
    // Headers are written whether entries were kept or dropped, so the files agree with the counts
    // in memory.
    write_all_batch_headers(count);
    return true;
}

void report_disk_full(std::string_view line)
{
    show_error(MSG_DISK_FULL, ERROR_BOTTOM_LINE);
    // The drive shown is the first character of the index path, or the root drive when that path
    // is empty.
    cprintf("\x0c%nDisk %c is probably full\nCan't copy from\n%s\nin the backup file\n\n",
            colour_error, index_path.empty() ? plat::fs::root_drive : index_path.front(), line);
    start_mode = MSG_DISK_FULL;
}

void load_backup_stream(plat::fs::Stream& file, std::string_view file_name,
                        std::int32_t& count, const RestoreChoice& choice)
{
    Loading loading{file_name, choice, count};
    // The counts must be copied before the first line is loaded, because loading changes the
    // headers they come from.
    for (int batch = 1; batch <= final_batch; ++batch)
        loading.record_counts[static_cast<std::size_t>(batch)] =
            batch_table[static_cast<std::size_t>(batch)].header.record_count;
    loading.count_before = count;
    // The save interval is zero during the reading and restored on the last line, so an early
    // return added in between would leave it at zero.
    const std::int32_t interval = SAVE_INTERVAL;
    SAVE_INTERVAL = 0;
    show_error(MSG_PRESS_F1_TO_INTERRUPT, ERROR_BOTTOM_LINE);
    cprintf("%h%nLoading %s into index %s\n", 2 * 256, colour_information, file_name,
            index_path);
    std::string line;
    while (!loading.stopped && read_file_line(line, file, false) >= 0) {
        // key_waiting is tested first so that get_key is called only when a key is there. If the
        // user does interrupt, the line just read is not loaded.
        if (key_waiting() && get_key(0, 0) == KEY_ABANDON && interrupt(loading))
            break;
        load_line(loading, line);
    }
    // This stores what is still gathered, and must come before the headers below, whose counts it
    // can change.
    settle(loading);
    file.close();
    if (!INSTASORT)
        write_all_batch_headers(count);
    if (loading.reported)
        show_error(MSG_ENTRIES_NOT_LOADED, ERROR_BOX);
    if (BEEP_ON)
        plat::con::device().beep();
    SAVE_INTERVAL = interval;
}

std::int32_t read_backup_file(std::string_view index, std::int32_t count)
{
    clear_screen();
    if (choose_drive("Select drive from which to READ a backup file ==> ", {}, 0, 2) ==
        KEY_ABANDON)
        return count;
    std::string name = std::string(index) + ".VBK";
    // The folder keeps its slash: "/books/BOOK.VBK" gives "/books/". With no slash, npos + 1 wraps
    // to 0 and the folder is empty.
    const std::string folder = name.substr(0, name.rfind('/') + 1);
    plat::fs::Stream file;
    for (;;) {
        if (select_file(folder + "*.VBK", name, "Name the backup file to load ==>", 0, 0) != 13 ||
            name.empty())
            return count;
        // A name that can't be resolved leaves the stream unopened, so it gets the same message as
        // a file that won't open, and the user chooses again.
        if (resolve_path(name) == 1)
            file = plat::fs::fopen(name, "rb");
        if (file)
            break;
        show_error(MSG_CANT_FIND_FILE, ERROR_BOX, name);
    }
    RestoreChoice choice;
    // Cancelling the options needs confirming. If the user declines to interrupt, loading goes on
    // with the choices as the menu left them.
    if (restore_options_menu(choice.range, choice.keywords, choice.printer, name, "load") ==
        KEY_ABANDON) {
        // Nothing has been added yet, so these zero counts are not read; they only fill the
        // parameter.
        const std::array<std::int32_t, 12> unchanged{};
        std::int32_t kept = count;
        if (ask_interrupt_loading(kept, false, unchanged, count)) {
            start_mode = MSG_READING_BACKUP_INTERRUPTED;
            return count;
        }
    }
    clear_screen();
    load_backup_stream(file, name, count, choice);
    return count;
}

}  // namespace veldor
