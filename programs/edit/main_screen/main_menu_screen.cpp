#include "main_screen/main_menu_screen.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/session.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

namespace {

constexpr int TEXT_COLUMN = 8;

constexpr std::string_view guide_format =
    "%h%nUse arrow keys or \x02mouse\x01 to select as required"
    "%h\x02I\x01nput->Add on \x02" "E\x01" "dit to add entries"
    "%hSave/\x02Q\x01uit->E\x02x\x01it and Save to quit"
    "%h%nMenu key shortcuts:%n Use <ALT><SHIFT><letter> for top line menu"
    "%h                    Use <ALT><letter> for items in drop-down menus"
    "%h%nSingle key shortcuts: I%nnspect, Add/%nE%ndit, RT%nF%n file, %nT%next file, %nA%ndd only"
    "%hOut%np%nut, %nB%nackup, %nR%nead VBK, %nS%nort, %nM%nerge, %nC%nombined Sort/merge, "
    "%nU%ntilities"
    "%h%nW%nrite to disk, %nN%new Index%n, O%nptions, %nQ%nuit, %nD%nelete";

// The rows of the guide's %h directives, in order.
constexpr std::array<int, 8> guide_rows = {14, 15, 16, 22, 23, 18, 19, 20};

int at(int row, int column) { return (row << 8) + column; }

// The guide's arguments: its rows at the text column, the first colour the question's, then
// emphasis (the shortcut letters) and information by turns.
std::vector<FormatArg> guide_args()
{
    std::vector<FormatArg> args;
    std::size_t row = 0;
    int colours = 0;
    for (std::size_t i = 0; i + 1 < guide_format.size(); ++i) {
        if (guide_format[i] != '%')
            continue;
        const char directive = guide_format[++i];
        if (directive == 'h')
            args.emplace_back(at(guide_rows[row++], TEXT_COLUMN));
        else if (directive == 'n')
            args.emplace_back(colours++ == 0       ? colour_question
                              : colours % 2 == 0 ? colour_emphasis
                                                 : colour_information);
    }
    return args;
}

// Where the bottom row's report ended, and whether it was the disk space, which the memory
// line continues.
struct ReportEnd {
    int column = 0;
    int row = 0;
    bool disk_space = false;
};

ReportEnd report_last_result()
{
    const int bottom = at(screen_rows - 1, 0);
    if (start_mode < 0)
        show_error(start_mode, ERROR_BOTTOM_LINE);
    else if (start_mode > 1)
        cprintf("%h%n Longest entry was %d characters ", bottom, colour_error, start_mode);
    else
        show_disk_space();
    const ReportEnd end{cursor_col, cursor_row, start_mode == 0 || start_mode == 1};
    set_cursor(0, 0);
    start_mode = 1;
    return end;
}

// Where the memory line's second half goes: under the guide on screens tall enough, else on
// the guide's free row, since the bottom row holds its first half.
int memory_line_row()
{
    const int row = screen_rows >= 27 ? 25 : 24;
    return row < screen_rows - 1 ? row : 21;
}

void show_memory_in_use(ReportEnd report)
{
    std::int64_t total = 0;
    for (int batch = 1; batch <= 10; ++batch)
        total += batch_table[static_cast<std::size_t>(batch)].header.record_count - 1;
    const std::int64_t average = measure_average_entry_length();
    const std::int64_t free_bytes = pool_free_bytes();
    // The free memory continues the disk space. After a message it would read as the message's
    // end (and after a long one, a full disk's say, run past the row's end and be written over
    // the message's start): the message keeps its row to itself, and the free memory is shown
    // with the disk space at the next pass.
    const std::size_t first_half =
        (".  RAM available: " + std::to_string(free_bytes) + " bytes.").size();
    if (report.disk_space && report.row == screen_rows - 1 &&
        static_cast<std::size_t>(report.column) + first_half <= static_cast<std::size_t>(screen_cols)) {
        set_cursor(report.column, report.row);
        cprintf("%n.  RAM available: %n%ld %nbytes.", colour_information, colour_emphasis,
                free_bytes, colour_information);
    }
    cprintf("%hAverage entry length %n%d%n.  Total entries/Maximum %n%ld%n/%n%ld%n",
            at(memory_line_row(), TEXT_COLUMN), colour_emphasis, average, colour_information,
            colour_emphasis, total, colour_information, colour_emphasis, entry_capacity,
            colour_information);
}

}  // namespace

std::int64_t measure_average_entry_length()
{
    const std::int64_t average =
        entry_count < 2 ? RECSIZE / 3
                        : std::int64_t{pool_text_end - pool_text_start} / (entry_count - 1);
    AV_LENGTH = static_cast<std::int16_t>(
        std::min<std::int64_t>(average, std::numeric_limits<std::int16_t>::max()));
    return average;
}

std::int64_t pool_free_bytes() { return std::int64_t{pool_end} - pool_text_end; }

MainScreenFrame::MainScreenFrame() { open(); }

MainScreenFrame::~MainScreenFrame()
{
    if (std::uncaught_exceptions() > 0)
        return;
    close();
}

void MainScreenFrame::reopen()
{
    close();
    open();
}

void MainScreenFrame::open()
{
    const int bottom = screen_rows - 1;
    const int right = screen_cols - 1;
    window_open(left_, 0, 1, 0, bottom, colour_popup, BORDER_NONE);
    window_open(bottom_, 0, bottom, right, bottom, colour_popup, BORDER_NONE);
    window_open(right_, right, 1, right, bottom, colour_popup, BORDER_NONE);
}

void MainScreenFrame::close()
{
    window_close(right_);
    window_close(bottom_);
    window_close(left_);
}

void clear_main_screen()
{
    select_palette(main_menu_palette);
    set_colour(colour_background);
    clear_screen();
}

void show_disk_space()
{
    cprintf("%h%nDisk space available = %w bytes", at(screen_rows - 1, 0), colour_information,
            free_disk_bytes);
}

void paint_main_screen()
{
    const ReportEnd report = report_last_result();
    cprintf("%h%nV E L D O R    9    M A I N    M E N U", at(10, TEXT_COLUMN), colour_menu_bold);
    const std::vector<FormatArg> args = guide_args();
    vcprintf(guide_format, args);
    if (INSTASORT)
        show_memory_in_use(report);
}

}  // namespace veldor
