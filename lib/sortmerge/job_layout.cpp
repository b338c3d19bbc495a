#include "sortmerge/job_layout.h"

#include "console/error_display.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace veldor {

namespace {

// The rows kept for a report at least: the path's line, two entries and the message, where
// such a report has always stood.
constexpr int SMALLEST_REPORT_ROWS = 4;
// The rows the job's lines keep however tall a report: room for the closing lines and their
// prompt.
constexpr int FEWEST_LINE_ROWS = 8;

// The cursor and the colour put back on the way out.
struct KeptCursor {
    int column = cursor_col;
    int row = cursor_row;
    std::uint16_t colour = text_colour;
    ~KeptCursor()
    {
        set_colour(colour);
        set_cursor(column, row);
    }
};

void clear_rows(int from, int to)
{
    from = std::max(from, 0);
    to = std::min<int>(to, screen_rows - 1);
    if (from > to)
        return;
    const ScopedValue whole{output_area, OutputArea{0, 0, screen_cols, screen_rows}};
    clear_rect_in_colour(colour_information, 0, from, screen_cols - 1, to);
}

// The cursor to (`column`, `row`), where the job's lines go on; both inside the screen.
void go_to(int column, int row)
{
    row = std::clamp<int>(row, 0, screen_rows - 1);
    job_layout.row = row;
    set_cursor(std::clamp<int>(column, 0, screen_cols - 1), row);
}

// The row the job's lines go on at. Where a smaller screen cut it off, the first row past the
// screen's bottom: the lines that were below it are gone, and the lines still shown go on
// without a gap, none written over.
int job_row()
{
    return std::min<int>(std::max<int>(job_layout.row, cursor_row), screen_rows);
}

// The most rows a report may take at this size.
int most_report_rows()
{
    return std::max(screen_rows - job_layout.first_row - FEWEST_LINE_ROWS - 1,
                    SMALLEST_REPORT_ROWS);
}

// The rows each line of the report takes at the screen's width: all it needs as far as `most`
// allows, the lines after it keeping one each.
std::vector<int> rows_of_lines(const std::vector<std::string>& lines, int most)
{
    std::vector<int> rows;
    int left = most;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int after = static_cast<int>(lines.size() - i - 1);
        const int needed =
            std::max(1, static_cast<int>((lines[i].size() + static_cast<std::size_t>(screen_cols) - 1) /
                                         static_cast<std::size_t>(screen_cols)));
        const int taken = std::clamp(needed, 1, std::max(1, left - after));
        rows.push_back(taken);
        left -= taken;
    }
    return rows;
}

// The rows kept for the report grow to what the one shown needs; they never shrink while the
// screen keeps its size, so that no older report's row is left under a shorter one.
void keep_rows_for_report()
{
    const std::vector<int> rows = rows_of_lines(job_layout.report, most_report_rows());
    const int needed = std::accumulate(rows.begin(), rows.end(), 0);
    job_layout.report_rows =
        std::min(std::max({job_layout.report_rows, needed, SMALLEST_REPORT_ROWS}),
                 most_report_rows());
}

// The last row the job's lines may take: the row above the report is left blank.
int lines_bottom()
{
    const int bottom = job_layout.report_rows > 0 ? screen_rows - job_layout.report_rows - 2
                                                  : screen_rows - 2;
    return std::max(bottom, job_layout.first_row);
}

// The job's lines up to row `last` move up `count` rows, as a console scrolls, and the rows
// they leave are blank; rows past the screen's bottom (cut off by a smaller screen) count as
// blank ones. The number of rows they moved.
int scroll_lines_up(int count, int last)
{
    const int top = job_layout.first_row;
    count = std::min(count, last - top + 1);
    if (count <= 0)
        return 0;
    const int shown = std::min<int>(last, screen_rows - 1);
    const int kept = std::max(shown - top - count + 1, 0);
    if (kept > 0) {
        std::vector<WideCell> cells(static_cast<std::size_t>(screen_cols) *
                                    static_cast<std::size_t>(kept));
        read_screen_rect(0, top + count, screen_cols - 1, shown, cells);
        write_screen_rect(0, top, screen_cols - 1, top + kept - 1, cells);
    }
    clear_rows(top + kept, shown);
    return count;
}

// Scrolls the lines up until the job's row is no lower than `bottom`; the cursor goes to that
// row, in `column`.
void scroll_lines_above(int bottom, int column = cursor_col)
{
    const int row = job_row();
    go_to(column, row > bottom ? row - scroll_lines_up(row - bottom, row) : row);
}

// The report at the bottom of the screen, the row above it blank, and how to interrupt on the
// bottom row while no report covers it.
void draw_report()
{
    const KeptCursor kept;
    const ScopedValue whole{output_area, OutputArea{0, 0, screen_cols, screen_rows}};
    if (!job_layout.report.empty()) {
        const int top = screen_rows - job_layout.report_rows;
        clear_rows(top - 1, screen_rows - 1);
        set_colour(colour_information);
        const std::vector<int> rows = rows_of_lines(job_layout.report, job_layout.report_rows);
        int row = top;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            set_cursor(0, row);
            // As text, not as a format: an entry's bytes are shown, never taken as controls.
            write_text(std::string_view(job_layout.report[i])
                           .substr(0, static_cast<std::size_t>(rows[i] * screen_cols)));
            row += rows[i];
        }
        if (row >= screen_rows)
            job_layout.interrupt_shown = false;
    }
    if (job_layout.interrupt_shown)
        write_bottom_line_message(MSG_PRESS_F1_TO_INTERRUPT);
}

// The rows kept for the report at the screen's size; true when the size changed since they
// were laid out.
bool fit_to_screen()
{
    if (job_layout.cols == screen_cols && job_layout.rows == screen_rows)
        return false;
    job_layout.cols = screen_cols;
    job_layout.rows = screen_rows;
    job_layout.report_rows = 0;
    if (!job_layout.report.empty())
        keep_rows_for_report();
    return true;
}

// After a change of size the screen shows what fitted of it as it was: the report and the
// interrupt line go to the new bottom, the lines up off them, and the cursor to the job's row
// in `column`.
void follow_screen_size(int column)
{
    if (!fit_to_screen())
        return;
    scroll_lines_above(lines_bottom(), column);
    clear_rows(cursor_row + 1, screen_rows - 1);
    draw_report();
}

int closing_rows(const ClosingLines& closing)
{
    const int lines = static_cast<int>(closing.lines.size());
    return 1 + 2 * lines + (closing.prompt && lines > 0 ? 2 : 0);
}

void draw_closing_lines(const ClosingLines& closing)
{
    clear_rows(closing.top, closing.top + closing_rows(closing) - 1);
    set_colour(colour_information);
    set_cursor(0, closing.top);
    cprintf("\x02%s\x01", closing.title);
    int row = closing.top;
    for (const std::string& line : closing.lines) {
        row += 2;
        set_cursor(0, row);
        cprintf("%s", line);
    }
    if (!closing.prompt)
        return;
    if (!closing.lines.empty())
        set_cursor(0, row + 2);
    write_any_key_prompt("");
}

// The closing lines at a new size: where they stood, or as far up as the report at the new
// bottom needs, the lines above them scrolled up as far; what stood under them is cleared.
void lay_out_closing_again(ClosingLines& closing)
{
    fit_to_screen();
    const int top = std::max(job_layout.first_row,
                             std::min(closing.top, lines_bottom() - closing_rows(closing) + 1));
    // The lines a smaller screen left above them go up with them, next to them.
    const int above = std::min<int>(closing.top, screen_rows) - 1;
    scroll_lines_up(above + 1 - top, above);
    closing.top = top;
    clear_rows(closing.top, screen_rows - 1);
    draw_report();
    draw_closing_lines(closing);
}

}  // namespace

JobScreen::JobScreen() : outer_(job_layout)
{
    job_layout = {};
    job_layout.active = true;
    job_layout.first_row = cursor_row;
    job_layout.row = cursor_row;
    job_layout.interrupt_shown = true;
    job_layout.cols = screen_cols;
    job_layout.rows = screen_rows;
}

JobScreen::~JobScreen() { job_layout = std::move(outer_); }

void job_line_room(int count)
{
    if (!job_layout.active)
        return;
    follow_screen_size(cursor_col);
    scroll_lines_above(lines_bottom() - count + 1);
}

void job_new_line()
{
    if (!job_layout.active) {
        cprintf("\n");
        return;
    }
    go_to(0, job_row());
    job_line_room(2);
    go_to(0, cursor_row + 1);
}

std::vector<std::string> index_report_lines(std::string_view index_path, std::string_view text1,
                                            std::string_view text2, std::string_view message)
{
    std::vector<std::string> lines{"Index - " + std::string(index_path)};
    for (std::string_view text : {text1, text2, message})
        if (!text.empty())
            lines.emplace_back(text);
    return lines;
}

void show_job_report(std::vector<std::string> lines)
{
    if (!job_layout.active)
        return;
    follow_screen_size(cursor_col);
    job_layout.report = std::move(lines);
    keep_rows_for_report();
    scroll_lines_above(lines_bottom());
    draw_report();
}

void end_interrupt_message()
{
    if (!job_layout.active)
        return;
    follow_screen_size(cursor_col);
    if (!job_layout.interrupt_shown)
        return;
    job_layout.interrupt_shown = false;
    clear_rows(screen_rows - 1, screen_rows - 1);
}

// The screen's drawing took the cursor away: it goes back where the job's lines go on.
JobLinesWhileWaiting::JobLinesWhileWaiting()
{
    if (job_layout.active)
        shown_.emplace([column = static_cast<int>(cursor_col)] {
            follow_screen_size(column);
            go_to(column, job_row());
        });
}

KeyCode wait_under_job_lines()
{
    const JobLinesWhileWaiting kept;
    return await_key();
}

JobQuestion::JobQuestion(bool own_row)
{
    // Outside a job's screen a row of its own is the next line, the screen scrolled for it on
    // the bottom row as a console scrolls.
    if (own_row && !job_layout.active)
        job_new_line();
    else
        job_line_room(own_row ? 2 : 1);
    column_ = cursor_col;
    row_ = cursor_row;
    const bool next_row = own_row && job_layout.active;
    question_column_ = own_row ? 0 : column_;
    question_row_ = next_row ? std::min<int>(row_ + 1, screen_rows - 1) : row_;
    set_cursor(question_column_, question_row_);
    if (job_layout.active)
        job_layout.row = question_row_;
}

void JobQuestion::take_back() const
{
    // The job's lines, the question's among them, may have scrolled up at a new size meanwhile:
    // the layout knows where its row went.
    const int question_row = job_layout.active ? job_layout.row : question_row_;
    const int row = question_row - (question_row_ - row_);
    // To the end of the area the question was written in: a job's is the whole screen.
    const int right = std::min<int>(output_area.right, screen_cols) - 1;
    if (question_row < screen_rows && question_column_ <= right)
        clear_rect_in_colour(colour_information, question_column_, question_row, right,
                             question_row);
    if (job_layout.active)
        job_layout.row = row;
    set_cursor(std::min<int>(column_, screen_cols - 1), std::clamp<int>(row, 0, screen_rows - 1));
}

std::vector<std::string> batch_left_closing_lines(const std::vector<std::string>& left)
{
    const std::vector<std::string>& report = job_layout.report;
    const bool named = std::find_first_of(report.begin(), report.end(), left.begin(),
                                          left.end()) != report.end();
    if (named || left.empty())
        return {};
    return {left.back()};
}

void show_closing_lines(ClosingLines& closing)
{
    job_line_room(closing_rows(closing));
    go_to(0, cursor_row);
    closing.top = cursor_row;
    draw_closing_lines(closing);
}

ClosingLinesWhileWaiting::ClosingLinesWhileWaiting(ClosingLines& closing)
    : shown_{[&closing] { lay_out_closing_again(closing); }}
{
}

KeyCode wait_under_closing_lines(ClosingLines& closing)
{
    const ClosingLinesWhileWaiting kept(closing);
    return wait_for_any_key();
}

}  // namespace veldor
