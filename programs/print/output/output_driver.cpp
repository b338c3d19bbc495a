#include "output/output_driver.h"

#include "output/batch_reader.h"
#include "output/heading_dialog.h"
#include "output/left_out_entries.h"
#include "layout/heading_layout.h"
#include "options/layout_options.h"
#include "layout/line_output.h"
#include "state/output_state.h"
#include "layout/output_target.h"
#include "layout/page_assembly.h"
#include "layout/page_pause.h"
#include "pagesort/page_sort.h"
#include "output/printer_check.h"
#include "codes/printer_codes.h"
#include "output/printer_setup.h"
#include "output/progress_box.h"
#include "output/rtf_code_page.h"
#include "codes/replacement_codes.h"
#include "pagesort/shared_levels.h"
#include "pagesort/subheading_page_order.h"
#include "state/entry_buffer.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/print_outcome.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_scan.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/pattern_matcher.h"
#include "indexdata/program_options.h"
#include "indexdata/sort_letter.h"
#include "indexdata/subprogram_routines.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_limit.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace veldor {
namespace {

// The letter-header text is built in a buffer of this many bytes, terminator included.
constexpr std::size_t LETTER_HEADER_ROOM = 3005;
constexpr std::int32_t LIMIT_FLOOR = 50;
constexpr std::int32_t LIMIT_EXTRA = 20;
constexpr int READING_ROW = 1;
constexpr int LINES_ROW = 4;
constexpr int INTERRUPT_ROW = 8;
constexpr char END_OF_FILE_MARK = 26;
constexpr std::string_view SCREEN_DEVICE = "SCRN";

char shown_letter(int c) { return c == '[' ? '?' : static_cast<char>(c); }

int batch_of(int c) { return letter_batch(static_cast<unsigned char>(shown_letter(c))); }

// The letter a record is filed under; 0 when it has none.
int record_letter(std::string_view text)
{
    return entry_filing_letter(text);
}

// The print range's limits keyed once for an output (the settings stay as they are while it
// runs), each as a heading's beginning; an entry that begins with a limit's text counts as equal
// to it. Each entry is judged by itself: a batch may keep an entry out of the order the code page
// in force sorts it (one typed under another code page), so where one entry stands tells nothing
// of the next. Most entries need no key of their own for the last limit (see SortLimitBytes), and
// each is keyed at most once.
class PrintRange {
public:
    PrintRange()
        : first_(heading_sort_key(SFIRST_LETTER, first_key_)),
          last_(heading_sort_key(SLAST_LETTER, last_key_)),
          last_bytes_(last_)
    {
    }
    // Whether `record`, filed under `letter`, lies inside the range. Under the letter of the
    // keywords and queries ('[') the first limit does not apply, nor the last when the range
    // ends there.
    bool holds(std::string_view record, int letter) const
    {
        const bool check_first = letter != '[';
        const bool check_last = last_print_letter != '[' && last_bytes_.may_sort_after(record);
        if (!check_first && !check_last)
            return true;
        const std::string_view key = sort_key_fn(record, record_key_);
        if (check_first && print_collate_compare(first_, key) > 0)
            return false;
        return !check_last || print_collate_compare(last_, key) >= 0;
    }

private:
    SortKey first_key_;
    SortKey last_key_;
    std::string_view first_;
    std::string_view last_;
    SortLimitBytes last_bytes_;
    mutable SortKey record_key_;
};

bool in_print_group(std::string_view record)
{
    if (PRINT_GROUP != 1)
        return true;
    // Record and pattern are folded alike: a group text that the editing program kept in the
    // case typed (its case-respecting modes) selects the same entries here.
    std::string copy(record);
    std::string pattern(SELECT_PATTERN);
    if (output_state.case_fold) {
        output_state.case_fold(copy);
        output_state.case_fold(pattern);
    }
    std::optional<std::size_t> match;
    pattern_find(copy, pattern, match);
    return match.has_value();
}

void show_message(const std::string& text)
{
    MessageBox box;
    const MessageBoxGuard guard{box};
    message_box_create(box, text + "\nPress any key", colour_information_box, -1, -1);
    message_box_wait(box);
}

// The engine's state for a fresh output; the target flags are the caller's.
void start_output_state(std::string_view index_path)
{
    OutputState& state = output_state;
    begin_line_output();
    reset_output_target();
    reset_page_assembly();
    reset_page_pause();
    set_page_file_folder(index_path);
    reset_heading_layout();
    set_note_file(index_path);
    state.line_buffer.clear();
    state.pending_level = 0;
    state.pending_wrap = 0;
    state.current_level = 0;
    state.lines_on_page = 0;
    state.lines_printed = 0;
    state.hold_back = READING_HOLD_BACK;
    state.page_open = false;
    state.left_column_next = true;
    state.previous_slot = {};
    state.page_sort_count = 0;
    state.current_page = FIRST_PAGE_NUMBER;
    // A definition loaded from a menu moves the code store's free position, and the pool
    // begins behind it.
    TextPool& pool = state.text_pool;
    if (output_entry_buffer.start()) {
        pool.block = {output_entry_buffer.start(),
                      static_cast<std::size_t>(output_entry_buffer.size)};
        pool.base = static_cast<std::size_t>(code_store_free());
    }
    pool.next_free = pool.base;
}

// On a fatal end in the middle of an output nothing half-written is left: the printer's
// document is dropped unprinted, the word-processor file and the page file removed.
class DropUnfinishedOutput {
public:
    ~DropUnfinishedOutput()
    {
        if (std::uncaught_exceptions() <= exceptions_)
            return;
        OutputState& state = output_state;
        if (state.printer) {
            // Not ended, so its device discards the document instead of printing it.
            state.printer->document_started = false;
            state.printer.reset();
        }
        // The file is written beside its name: dropping it unfinished keeps the old file.
        state.out_file = plat::fs::Stream();
        remove_page_file();
        if (state.progress_window) {
            window_close(*state.progress_window);
            state.progress_window.reset();
        }
    }

private:
    int exceptions_ = std::uncaught_exceptions();
};

class IndexOutput {
public:
    IndexOutput(std::string_view index_path, bool quiet) : index_path_(index_path), quiet_(quiet)
    {
    }
    bool run();

private:
    bool ask_heading();
    bool page_file_possible();
    bool open_target();
    void open_progress_window();
    void copy_initialisation_files();
    bool scan_letters();
    void open_batch(int batch);
    void add_letter_header(int letter);
    bool read_letter_entries(int letter);
    bool flush_table(bool final);
    bool flush_remaining();
    bool finish();

    plat::fs::Stream* target()
    {
        return output_state.to_wp_file ? &output_state.out_file : nullptr;
    }

    std::string index_path_;
    bool quiet_;
    std::string heading_;
    std::int32_t limit_ = 0;
    BatchReader reader_;
    // The letter each entry of the open batch is filed under; 0 for one that is not printed.
    std::vector<std::uint8_t> entry_letters_;
    std::optional<PrintRange> range_;
    LeftOutEntries left_out_;
};

bool IndexOutput::run()
{
    OutputState& state = output_state;
    state.to_screen = DEVICE == SCREEN_DEVICE;
    check_batch_files(index_path_, batch_of(first_print_letter),
                      batch_of(std::max<int>(first_print_letter, last_print_letter)));
    if (!state.to_wp_file && !state.to_screen && !printer_check())
        return false;
    if (!state.to_screen && !ask_heading())
        return false;
    choose_case_fold();
    set_cursor_shape(CURSOR_BLOCK);
    if (!state.to_screen && !write_heading_file(index_path_, heading_) && !quiet_)
        show_message("Can't save the heading in " + heading_file_path(index_path_));
    start_output_state(index_path_);
    if (!page_file_possible()) {
        set_cursor_shape(CURSOR_INSERT);
        return false;
    }

    DropUnfinishedOutput drop_on_failure;
    if (!state.to_screen && !open_target()) {
        set_cursor_shape(CURSOR_INSERT);
        return false;
    }
    if (!quiet_ && !state.to_screen)
        open_progress_window();
    limit_ = batch_limit();
    copy_initialisation_files();
    if (scan_letters())
        flush_remaining();
    remove_page_file();
    return finish();
}

bool IndexOutput::ask_heading()
{
    const std::optional<std::string> heading = ask_index_heading(index_path_, quiet_);
    if (!heading)
        return false;
    heading_ = *heading;
    return true;
}

// Two-column pages need the page file; without it the output cannot go on.
bool IndexOutput::page_file_possible()
{
    if (TWO_COLUMN != 1)
        return true;
    if (create_page_file()) {
        remove_page_file();
        return true;
    }
    show_message("Can't create the two-column page file\n" + page_file_path());
    return false;
}

bool IndexOutput::open_target()
{
    OutputState& state = output_state;
    if (state.to_wp_file) {
        // Written beside its name and put in its place only when whole, so that a failed
        // write never costs the user the file that was there.
        state.out_file = plat::fs::fopen_replacing(DEVICE, false);
        if (!state.out_file.is_open()) {
            show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX);
            return false;
        }
        return true;
    }
    state.printer = ntprinter_create_with_font(printer_setup_pitch(), printer_tab_width, 0,
                                               printer_face_name);
    if (windows_printer_setup() == PRINTER_SETUP_ABANDON) {
        state.printer.reset();
        return false;
    }
    ntprinter_set_charset(*state.printer, printer_charset);
    return true;
}

void IndexOutput::open_progress_window()
{
    OutputState& state = output_state;
    // The screens before the output (printer check, heading, printer layout) give way.
    clear_screen();
    open_progress_box();
    const std::string destination =
        state.to_wp_file ? DEVICE
                         : (state.printer && state.printer->device
                                ? state.printer->device->destination()
                                : checked_printer_name());
    progress_box_line(0, "Printing to: " + destination);
    progress_box_line(INTERRUPT_ROW, "To interrupt printing press <ESCAPE>");
}

void IndexOutput::copy_initialisation_files()
{
    OutputState& state = output_state;
    if (state.to_wp_file) {
        // The header names the code page the index's text is kept in, whichever one the
        // definition and its initialisation file were made under.
        state.out_file.write(naming_code_page(wp_codes_of(initializer_record), code_page));
        // A definition without an initialisation file names none.
        if (wp_init_file.empty())
            return;
        plat::fs::Stream init = open_config_text(wp_init_file);
        if (!init.is_open()) {
            show_error(MSG_CANT_OPEN_INITIALIZATION_FILE, ERROR_BOX, wp_init_file);
            return;
        }
        std::string header;
        for (int c = init.get(); c >= 0; c = init.get())
            header.push_back(static_cast<char>(c));
        state.out_file.write(naming_code_page(header, code_page));
        return;
    }
    if (state.to_screen || printer_init_file.empty())
        return;
    const std::string name(file_name_part(printer_init_file));
    plat::fs::Stream init = open_config_binary(name);
    if (!init.is_open()) {
        press_any_key("Can't find initialization file " + name);
        return;
    }
    for (int c = init.get(); c >= 0; c = init.get())
        output_char(c, nullptr);
}

// The letters of the print range in turn; false when the user abandoned.
bool IndexOutput::scan_letters()
{
    range_.emplace();
    for (int letter = first_print_letter; letter <= last_print_letter; ++letter) {
        progress_box_line(READING_ROW, std::string("Reading ") + shown_letter(letter));
        const int batch = batch_of(letter);
        if (batch < 1)
            continue;
        if (batch != reader_.batch())
            open_batch(batch);
        if (!read_letter_entries(letter))
            return false;
    }
    return true;
}

// Opens the batch and reads the letter each of its entries is filed under. An entry the code
// page in force files under no letter, or under a letter of another batch than the one it is
// kept in (typed under another code page), has no place among the entries read: it is named
// once the output is done. One it files under another letter of this batch, out of that letter's
// order, is read with its letter.
void IndexOutput::open_batch(int batch)
{
    const BatchReadResult opened = reader_.open(index_path_, batch);
    if (opened != BatchReadResult::ok)
        fail_batch_read(opened, batch_file_name(index_path_, batch));
    entry_letters_.assign(static_cast<std::size_t>(std::max(reader_.entry_count(), 0)), 0);
    for (std::uint8_t& letter : entry_letters_) {
        const std::string_view record = reader_.next_batch_record();
        if (is_marker_record(record) || !in_print_group(record))
            continue;
        const int found = record_letter(record);
        if (found == 0 || batch_of(found) != batch)
            left_out_.add(record);
        else
            letter = static_cast<std::uint8_t>(found);
    }
}

void IndexOutput::add_letter_header(int letter)
{
    if (LINE_GAP == 0 && HEAD_LETTER == 0)
        return;
    add_to_page_sort(letter_header_text(static_cast<char>(letter)), SLOT_LETTER_HEADER);
}

// The entries of `letter` inside the print range, in the order the batch keeps them, under its
// header; in a group listing only the group's entries count, so that no letter gets a header
// with nothing under it. False when the user abandoned.
bool IndexOutput::read_letter_entries(int letter)
{
    OutputState& state = output_state;
    bool headed = false;
    for (std::size_t entry = 0; entry < entry_letters_.size(); ++entry) {
        if (entry_letters_[entry] != letter)
            continue;
        if (check_print_interrupt(0) == 1) {
            reader_.close();
            return false;
        }
        reader_.go_to(static_cast<std::int32_t>(entry));
        const std::string_view record = reader_.next_batch_record();
        if (!range_->holds(record, letter))
            continue;
        if (!headed) {
            add_letter_header(letter);
            headed = true;
        }
        const std::size_t pool_before = state.text_pool.next_free;
        add_to_page_sort(record, SLOT_ENTRY);
        // An entry that repeats the one before with nothing of its own (an identical
        // cross-reference, not merged) is printed once: laid out, it ended an empty line.
        if (repeats_slot_before(state.page_sort_count - 1)) {
            --state.page_sort_count;
            state.text_pool.next_free = pool_before;
            continue;
        }
        if (state.page_sort_count < limit_)
            continue;
        if (state.page_sort_count > PAGE_SORT_COUNT_LIMIT) {
            end_on_failure("Too many subheadings for page sort", colour_error);
        }
        if (!flush_table(false))
            return false;
    }
    return true;
}

// Lays out what the table holds; false when the user abandoned.
bool IndexOutput::flush_table(bool final)
{
    const std::int32_t n = output_state.page_sort_count;
    compute_shared_levels(n);
    if (order_subheadings_by_page(n, final, limit_) == ORDER_NEEDS_MORE_SLOTS)
        return true;
    pool_slot_texts(n);
    return lay_out_page(n, heading_) >= 0;
}

// The last pages: at least one, so that an index with nothing to print still gets its heading.
bool IndexOutput::flush_remaining()
{
    OutputState& state = output_state;
    reader_.close();
    state.hold_back = 0;
    // Each page lays out at least one slot; the bound only guards against one that does not.
    for (std::size_t pass = 0; pass <= PAGE_SORT_SLOTS; ++pass) {
        if (!flush_table(true))
            return false;
        if (state.page_sort_count <= 0)
            break;
    }
    // A last page that is only a left column gets an empty right column beside it, which
    // writes out the left one, numbers the page and ends it as any other.
    if (TWO_COLUMN == 1 && !state.left_column_next)
        return lay_out_page(0, heading_) >= 0;
    return true;
}

bool IndexOutput::finish()
{
    OutputState& state = output_state;
    state.page_sort_count = 0;
    state.text_pool.next_free = state.text_pool.base;
    set_cursor_shape(CURSOR_INSERT);
    left_out_.show();
    if (state.to_screen)
        return true;
    plat::fs::Stream* out = target();
    for (const char c : END_OF_PRINT)
        output_char(static_cast<unsigned char>(c), out);
    bool written = true;
    if (state.to_wp_file) {
        if (wp_type != WP_TYPE_USER_DEFINED && wp_type != 5 && wp_type != 8)
            output_char(END_OF_FILE_MARK, out);
        // Any failed write, the flush or the rename: the old file stays as it was.
        written = state.out_file.close();
        if (!written)
            show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX, DEVICE);
    }
    // Ends the printed document. A kept PDF, or a failure, is told in a box, whose key is then
    // the last one asked for: a second prompt would take the key meant for the menu.
    plat::print::DocumentOutcome outcome;
    if (state.printer)
        outcome = ntprinter_finish_document(*state.printer);
    state.printer.reset();
    set_cursor(0, screen_rows - 3);
    // The box stands where the window's key prompt would, below the count, which stays readable.
    int box_row = -1;
    if (state.progress_window) {
        progress_box_line(LINES_ROW, "Lines printed: " + std::to_string(state.lines_printed));
        box_row = state.progress_window->top + 1 + LINES_ROW + 1;
    }
    const bool told = show_print_outcome(outcome, box_row);
    if (!state.to_wp_file && !told) {
        if (state.progress_window) {
            progress_box_line(LINES_ROW + 1, "Press any key ==> ");
        } else {
            set_cursor(0, screen_rows - 1);
            cprintf("Press any key ==> ");
        }
        await_key(0, 1);
    }
    // A quiet output's window is its caller's, who has the last word in it.
    if (state.progress_window && !quiet_) {
        window_close(*state.progress_window);
        state.progress_window.reset();
    }
    return written;
}

}  // namespace

std::int32_t batch_limit()
{
    std::int32_t limit = static_cast<std::int32_t>(PAGE_LENGTH) - TOP_MARGIN - BOTTOM_MARGIN +
                         LIMIT_EXTRA;
    if (RUNON == 1)
        limit *= 2;
    return std::clamp(limit, LIMIT_FLOOR, BATCH_LIMIT_CAP);
}

std::string letter_header_text(char letter)
{
    std::string text;
    if (HEAD_LETTER == 0 && INSERT_LETTER_LINEFEED == 1)
        text += LETTER_LINEFEED;
    const int gaps = LINE_GAP + HEAD_LETTER - 1;
    for (int i = 0; i < gaps && text.size() < LETTER_HEADER_ROOM; ++i)
        text += LETTER_LINEFEED + '\n';
    if (HEAD_LETTER == 1) {
        const char shown = shown_letter(static_cast<unsigned char>(letter));
        text += NEW_LETTER_PUNCT;
        text += shown;
        if (!BETWEEN_HEADER_LETTERS_TEXT.empty())
            text += BETWEEN_HEADER_LETTERS_TEXT + shown;
        text += CANCEL_NEW_LETTER;
    }
    if (text.size() > LETTER_HEADER_ROOM - 1)
        text.resize(LETTER_HEADER_ROOM - 1);
    return text;
}

bool output_index(std::string_view index_path, bool quiet)
{
    return IndexOutput(index_path, quiet).run();
}

}  // namespace veldor
