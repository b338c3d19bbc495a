// The menu after the cross-reference check, its table and listing; see the header.
#include "xref/xref_menu.h"

#include "xref/report_file.h"
#include "xref/xref_records.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/message_printer.h"
#include "console/nt_printer.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/print_outcome.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"
#include "sortmerge/merge_menus.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <memory>

namespace veldor {

namespace {

// The longest line of the report that the listing prints.
constexpr std::size_t LISTING_LINE = 98;

// The table's own printer in place of the message printer while it prints; the message
// printer, when there was one, is made anew afterwards.
class TablePrinter final : public TableOutput {
public:
    // The initialiser notes whether a message printer exists before the body resets it; read any
    // later, the flag would always be false and the destructor would never bring that printer
    // back.
    TablePrinter() : message_printer_before_(message_printer != nullptr)
    {
        message_printer.reset();
        printer_ = ntprinter_create_with_font(make_pitch(12, 6), 3, 0, PROGRAM_PRINTER_FACE);
    }
    // Leaving scope is what ends the print job, so a table stopped half way, or an early return
    // from the listing, still finishes its document and gets the message printer back.
    ~TablePrinter() override
    {
        // The outcome is kept because the printer must still exist to finish the document but is
        // released before any message is shown.
        const plat::print::DocumentOutcome outcome = ntprinter_finish_document(*printer_);
        printer_.reset();
        if (outcome.kind == plat::print::DocumentOutcome::Kind::failed)
            show_error(MSG_PRINTER_NOT_READY, ERROR_BOX);
        show_print_outcome(outcome);
        if (message_printer_before_)
            message_printer =
                ntprinter_create_with_font(make_pitch(12, 6), 3, 0, PROGRAM_PRINTER_FACE);
    }
    TablePrinter(const TablePrinter&) = delete;
    TablePrinter& operator=(const TablePrinter&) = delete;

    bool write_table_line(std::string_view text, int line_ends) override
    {
        // Without a device context the line is dropped, not held back. Any key but KEY_ABANDON
        // returns true, so the caller goes on and the question comes up again at the next line.
        if (!ntprinter_has_dc(*printer_))
            return show_error(MSG_PRINTER_NOT_READY, ERROR_BOX) != KEY_ABANDON;
        ntprinter_print_string(*printer_, text);
        for (int i = 0; i < line_ends; ++i)
            ntprinter_print_string(*printer_, "\n");
        return true;
    }

private:
    bool message_printer_before_;
    std::unique_ptr<NTPrinter> printer_;
};

// The table in a file, written beside the old one and put in its place when whole.
class TableFile final : public TableOutput {
public:
    explicit TableFile(const std::string& path) : file_(path) {}
    bool opened() { return file_.opened(); }

    bool write_table_line(std::string_view text, int line_ends) override
    {
        std::string line(text);
        line.append(static_cast<std::size_t>(line_ends), '\n');
        // The screen gets one line end fewer than the file: a heading written with 2 moves the
        // screen down once, a row written with 1 leaves it where it is.
        for (int i = 1; i < line_ends; ++i)
            cprintf("\n");
        return file_.write(line);
    }
    void finish() { file_.finish(); }

private:
    ReportFile file_;
};

template <typename... A>
std::string formatted(const char* form, const A&... args)
{
    std::string line;
    format_to_buffer(line, ENTRY_BUFFER_SIZE * 2, form, args...);
    return line;
}

// The table's header and the rows of the bad records; false when the output stopped.
bool write_missing_table(TableOutput& out, std::int32_t records)
{
    // The || stops at the first line that fails, so after a failure here the batch has not been
    // opened and needs no closing. Two line ends leave a blank line under each heading.
    if (!out.write_table_line(formatted("Cross Reference Table for Index: %-60.60s", index_path), 2) ||
        !out.write_table_line(formatted("%-33.33s%-28.26s%-18.18s", "Entry referred to",
                                        "Referred from", "Status"),
                              2))
        return false;
    if (open_batch_file(index_path, cross_reference_batch) != 0)
        throw ProgramExit{1};
    bool going = true;
    // Records count from 1. The output's answer is tested before the next read, so a stop ends the
    // loop early yet still reaches the close below.
    for (std::int32_t record = 1; going && record <= records; ++record) {
        const XrefRecord xref = split_xref_record(read_batch_record(cross_reference_batch, record));
        // Rows keep the headings' total width: 33 + 28 + 18 = 79 columns there, 33 + 1 + 27 + 18 =
        // 79 here, the marker taking one column from the referrer. The precisions cut long texts
        // so that the status column stays in line.
        if (xref.bad())
            going = out.write_table_line(formatted("%-33.32s%c%-27.26s%-18.18s", xref.target,
                                                   xref.marker(), xref.referrer,
                                                   xref_status_text(xref.code)),
                                         1);
        // The carriage return lets each record number overwrite the last; good records are counted
        // here too.
        cprintf(" %d\r", record);
    }
    close_batch_file(cross_reference_batch);
    return going;
}

void announce(const char* what)
{
    cprintf("%n\n%s of missing cross-references\n", colour_information, what);
}

void draw_menu()
{
    select_palette(two_column_menus_palette);
    clear_screen();
    option_line(0, "List missing cross-references on printer");
    option_line(1, "List missing cross-references in a file");
    option_line(2, "List all cross-references on printer");
    option_line(3, "Bad cross-reference tagging then Main Menu");
    show_nth_string(xref_tagging_items, TAG_XREF);
    option_line(4, "Main Menu");
    cprintf("%h%nNote that a complete listing is contained in the file %n%s.XRF"
            "%h%nSelect as required, press <ENTER> when done ==> ",
            18 << 8, colour_information, colour_emphasis, index_path, 20 << 8, colour_question);
}

}  // namespace

void xref_missing_table(std::int32_t records, int target)
{
    // Any target other than XREF_TABLE_PRINTER is taken as a file.
    if (target == XREF_TABLE_PRINTER) {
        announce("Printing table");
        TablePrinter printer;
        write_missing_table(printer, records);
        return;
    }
    std::string name = index_path + ".XRC";
    // A non-zero answer leaves before anything is opened or written; otherwise the name may have
    // been changed from the default.
    if (ask_file_name(name, "XRC", "Name the cross reference file to make ==>", "*.XRC", '/', 0,
                      0) != 0)
        return;
    TableFile file(name);
    if (!file.opened()) {
        show_error(MSG_CANT_OPEN_XREF_FILE, ERROR_BOX);
        return;
    }
    announce("Creating file");
    write_missing_table(file, records);
    file.finish();
}

void print_xref_listing()
{
    plat::fs::File report = plat::fs::open(index_path + ".XRF", plat::fs::OpenFlags{});
    if (!report) {
        show_error(MSG_CANT_OPEN_XREF_FILE, ERROR_BOX);
        return;
    }
    // The report is read whole before the printer is made, so a report that cannot be opened
    // leaves the message printer untouched.
    std::string text;
    char buffer[4096];
    for (long got = report.read(buffer, sizeof buffer); got > 0;
         got = report.read(buffer, sizeof buffer))
        text.append(buffer, static_cast<std::size_t>(got));
    TablePrinter printer;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A line counts as ended only when its newline lies within LISTING_LINE characters. A line
        // of 250 characters prints as pieces of 98, 98 and 54; a last line without a newline takes
        // the other branch and stops at the end of the text.
        const bool line_end = end != std::string::npos && end - at <= LISTING_LINE;
        if (!line_end)
            end = std::min(at + LISTING_LINE, text.size());
        if (!printer.write_table_line(std::string_view(text).substr(at, end - at), 1))
            return;
        // The newline is skipped only when it was reached. A line of exactly 98 characters
        // therefore gives no empty line after it, and an empty line still moves on by one.
        at = line_end ? end + 1 : end;
    }
}

void cross_reference_menu()
{
    // The menu is drawn anew after each table or listing, since their output has written over the
    // screen.
    for (;;) {
        draw_menu();
        const KeyCode key = option_menu_keys("ABCDE\r\x11", 'E', HELP_PAGE_NOT_READY);
        cprintf("%n\nWorking", colour_information);
        switch (key) {
        case 'A': xref_missing_table(xref_records_checked, XREF_TABLE_PRINTER); break;
        case 'B': xref_missing_table(xref_records_checked, XREF_TABLE_FILE); break;
        case 'C': print_xref_listing(); break;
        case 'D':
            // The choice is stored before returning, and the menu shows the stored value as its
            // current tagging item whenever it is drawn.
            TAG_XREF = static_cast<std::int16_t>(choose_xref_tagging(TAG_XREF));
            xref_tagging_chosen_once = true;
            return;
        default: return;
        }
    }
}

}  // namespace veldor
