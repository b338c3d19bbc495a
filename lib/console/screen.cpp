/*
 * Keeps the screen's size, cursor, output area, colour and clip in process-wide variables and
 * turns text into writes on the platform's console device. console_init matches those variables to
 * the device and so belongs before any drawing. Text is gathered into runs by write_wrapping and
 * passed to write_cells or write_cells_wide, which apply the clip, draw and move the logical
 * cursor. The device's own cursor follows when show_cursor is called. Size changes update the
 * screen size together with the right and bottom edges of the output area, so that wrapping
 * follows the new size.
 */
#include "console/screen.h"

#include "console/console_code_page.h"
#include "console/start_values.h"
#include "indexdata/colours.h"
#include "indexdata/library_variant.h"
#include "platform/files.h"
#include "sortmerge/collation_tables.h"

#include <algorithm>
#include <string>
#include <vector>

namespace veldor {

namespace {

using plat::con::device;

// Input mode: mouse, window and line input with extended flags; processed input, echo and
// quick-edit off, so Ctrl-C arrives as a key and clicks reach the key reader.
constexpr std::uint32_t standard_input_mode = 154;
// The tools' build leaves quick-edit as the console has it.
constexpr std::uint32_t tools_input_mode = 26;

void refresh_buffer_info()
{
    const auto size = device().buffer_size();
    screen_cols = static_cast<std::int16_t>(size.cols);
    screen_rows = static_cast<std::int16_t>(size.rows);
}

// The widest and tallest window the console allows now: no larger than the buffer.
plat::con::Size maximum_window()
{
    const auto buffer = device().buffer_size();
    const auto largest = device().largest_window();
    return {std::min(buffer.cols, largest.cols), std::min(buffer.rows, largest.rows)};
}

// Rows and columns are each changed so that the window always fits in the buffer: a growing
// dimension grows the buffer first, a shrinking one the window first.
bool resize_dimension(int wanted, int current, int (*buffer_setter)(int),
                      int (*window_setter)(int))
{
    // The second setter is not called when the first one fails, so a refused change stops halfway
    // and is reported as false.
    if (wanted > current)
        return buffer_setter(wanted) && window_setter(wanted);
    if (wanted < current)
        return window_setter(wanted) && buffer_setter(wanted);
    return true;
}

// Emptying the run matters as much as writing it: the wrapping writer goes on filling the same
// vector, and cells left in it would be drawn twice.
void write_run(std::vector<ByteCell>& run)
{
    if (!run.empty())
        write_cells(run);
    run.clear();
}

void write_run_wide(std::vector<WideCell>& run)
{
    if (!run.empty())
        write_cells_wide(run);
    run.clear();
}

void line_down()
{
    // The bottom edge is one past the last row: with bottom 25 the cursor stops at row 24.
    if (cursor_row < output_area.bottom - 1)
        ++cursor_row;
}

// The wrapping writer shared by both character widths: control characters end a run, a run
// that reaches the area's right edge continues on the next row (or the same last row).
template <typename Char, typename Cell>
void write_wrapping(std::basic_string_view<Char> text, void (*flush)(std::vector<Cell>&))
{
    std::vector<Cell> run;
    for (std::size_t i = 0; i < text.size();) {
        const Char c = text[i];
        if (c == Char('\n') || c == Char('\r') || c == Char('\b')) {
            flush(run);
            // A backspace moves the cursor without erasing, and stops at column 0 of the screen,
            // not at the area's left edge.
            if (c == Char('\b')) {
                if (cursor_col > 0)
                    --cursor_col;
            } else {
                cursor_col = output_area.left;
                if (c == Char('\n'))
                    line_down();
            }
            ++i;
            continue;
        }
        // The cursor does not move while a run is gathered, so the run's length is added to it.
        // With right edge 80 and the cursor at 78, "abc" puts a and b in the run; at c, 78 + 2
        // reaches 80, the run is written and c starts the next row. Under a clip nothing wraps
        // here.
        if (output_clip == NO_CLIP &&
            cursor_col + static_cast<int>(run.size()) >= output_area.right) {
            flush(run);
            cursor_col = output_area.left;
            line_down();
            // Without this return the same character would be tried again for ever, since no
            // column could take it.
            if (output_area.right <= output_area.left)
                return;  // an area without columns takes nothing
            continue;  // the same character again, on the new row
        }
        Cell cell;
        cell.ch = c;
        cell.attr = text_colour;
        run.push_back(cell);
        ++i;
    }
    flush(run);
}

// How many of `count` cells from the cursor lie inside the output clip.
std::size_t cells_inside_clip(std::size_t count)
{
    // With the clip at column 9 and the cursor at 7, room is 3, so 3 of 5 cells are shown. A
    // cursor already past the clip gives a negative room, which clamps to 0.
    const int room = output_clip == NO_CLIP ? static_cast<int>(count) : output_clip + 1 - cursor_col;
    return static_cast<std::size_t>(std::clamp(room, 0, static_cast<int>(count)));
}

// Keeps the characters of `cells` from `first` on, which the output clip keeps off the screen.
template <typename Cells, typename Wide>
void keep_clipped(const Cells& cells, std::size_t first, Wide wide)
{
    if (clipped_text)
        for (std::size_t i = first; i < cells.size(); ++i)
            clipped_text->push_back(wide(cells[i].ch));
}

// Going through unsigned char keeps bytes from 0x80 up positive: 0xE1 becomes 0x00E1, not 0xFFE1.
// The byte is widened as it stands, with no code page conversion.
char16_t byte_as_wide(char c) { return static_cast<unsigned char>(c); }
char16_t as_wide(char16_t c) { return c; }

void advance_after_put()
{
    // The cursor wraps as soon as the last column is filled, whereas write_wrapping waits for the
    // next character. On the last row it does not wrap and stays beyond the right edge.
    ++cursor_col;
    if (cursor_col >= output_area.right && cursor_row < output_area.bottom - 1) {
        cursor_col = output_area.left;
        ++cursor_row;
    }
}

// The size the program last asked for; none (0) follows the terminal wherever it goes.
plat::con::Size requested_size;

int fit_size(std::int16_t columns, std::int16_t rows)
{
    // Rows go first; when they are refused, the columns are left alone.
    if (!resize_dimension(rows, screen_rows, set_buffer_height, set_window_height))
        return 0;
    return resize_dimension(columns, screen_cols, set_buffer_width, set_window_width) ? 1 : 0;
}

bool rect_on_screen(int left, int top, int right, int bottom, std::size_t cells)
{
    if (left < 0 || left > right || right >= screen_cols || top < 0 || top > bottom ||
        bottom >= screen_rows)
        return false;
    // Both edges are inclusive, hence the + 1: columns 0 to 79 and rows 0 to 24 need 2000 cells.
    // The tests above have already ruled out negative sizes, so the cast cannot wrap round.
    return cells >= static_cast<std::size_t>((right - left + 1) * (bottom - top + 1));
}

}  // namespace

const StartValues screen_state_start_values{screen_rows, largest_rows, screen_cols, largest_cols,
    cursor_col, cursor_row, saved_cursor_col, saved_cursor_row, output_area, text_colour,
    saved_colour, code_page, output_clip, clipped_text};

void reset_screen_state()
{
    screen_state_start_values.restore();
    // The requested size is not among the start values above, so it has to be cleared separately.
    requested_size = {};
}

void console_init()
{
    // The size has to be read first, because the output area and the fitting steps below are
    // worked out from it.
    refresh_buffer_info();
    output_area = {0, 0, screen_cols, screen_rows};
    const auto cursor = device().cursor();
    // The saved cursor starts at the same place, so a restore_cursor with no earlier save returns
    // to where the program began.
    cursor_col = saved_cursor_col = static_cast<std::int16_t>(cursor.col);
    cursor_row = saved_cursor_row = static_cast<std::int16_t>(cursor.row);
    read_largest_size();
    device().set_input_mode(library_variant == LibraryVariant::tools ? tools_input_mode
                                                                    : standard_input_mode);
    // A buffer taller than the largest window is cut to five rows less than that window: 300 rows
    // with a largest window of 50 become 45.
    if (screen_rows > largest_rows)
        fit_size(screen_cols, static_cast<std::int16_t>(largest_rows - 5));
    set_output_code_page(code_page);
    // A narrow console is widened to 100 columns where the screen has room for more than that. The
    // next test reads screen_cols again, after this change.
    if (screen_cols < 100 && largest_cols > 100)
        fit_size(100, screen_rows);
    if (screen_cols > largest_cols)
        fit_size(largest_cols, screen_rows);
}

void set_console_title(std::string_view title)
{
    // Each byte becomes one UTF-16 unit without conversion, which is right for ASCII alone.
    device().set_title(std::u16string(title.begin(), title.end()));
}

void clamp_console_size()
{
    read_largest_size();
    // With 25 rows and a largest window of 20, the cut would give 20, which is under 24, so 25 is
    // kept.
    std::int16_t rows = std::min(screen_rows, largest_rows);
    if (rows < 24)
        rows = screen_rows;
    const std::int16_t columns = std::max<std::int16_t>(80, std::min(screen_cols, largest_cols));
    fit_size(columns, rows);
}

int console_resize(std::int16_t columns, std::int16_t rows)
{
    // The request is remembered before it is tried, so it still bounds later calls of
    // fit_console_to_terminal when the console refuses it now.
    requested_size = {columns, rows};
    return fit_size(columns, rows);
}

plat::con::Size console_size_setting()
{
    if (requested_size.cols > 0 && requested_size.rows > 0)
        return requested_size;
    return {screen_cols, screen_rows};
}

plat::con::Size console_size_requested() { return requested_size; }

int fit_console_to_terminal(plat::con::Size terminal)
{
    // A terminal of 120 columns with 100 requested gives 100; one of 60 gives the least, 80; with
    // no request the terminal's own size counts. The upper bound keeps the result within the
    // 16-bit screen variables.
    const auto bounded = [](int terminal_size, int requested, int least) {
        const int size = requested > 0 ? std::min(terminal_size, requested) : terminal_size;
        return std::clamp(size, least, int{INT16_MAX});
    };
    const plat::con::Size size{bounded(terminal.cols, requested_size.cols, 80),
                               bounded(terminal.rows, requested_size.rows, 25)};
    // Both dimensions at once: the window may never be larger than the terminal, nor the
    // buffer smaller than the window, so a window changed one dimension at a time would be
    // refused when both shrink.
    const auto buffer = device().buffer_size();
    // The window first shrinks to what old buffer and new size have in common, then the buffer
    // changes, then the window grows. From a buffer of 100 x 30 to 80 x 40, the window becomes 80
    // x 30, the buffer 80 x 40 and the window 80 x 40.
    const bool fitted =
        device().set_window({0, 0, std::min(buffer.cols, size.cols) - 1,
                             std::min(buffer.rows, size.rows) - 1}) &&
        device().set_buffer_size(size) && device().set_window({0, 0, size.cols - 1, size.rows - 1});
    // The size is read back even after a refusal, because some of the three steps may already have
    // taken effect.
    refresh_buffer_info();
    output_area.right = screen_cols;
    output_area.bottom = screen_rows;
    return fitted ? 1 : 0;
}

int set_window_width(int columns)
{
    refresh_buffer_info();
    // The lower bound wins over the upper one: a request for 60 columns asks the device for 80. A
    // request above the maximum is cut without being reported as a failure.
    const int width = std::max(80, std::min(columns, maximum_window().cols));
    if (!device().set_window({0, 0, width - 1, screen_rows - 1}))
        return 0;
    screen_cols = static_cast<std::int16_t>(width);
    output_area.right = screen_cols;
    return 1;
}

int set_window_height(int rows)
{
    refresh_buffer_info();
    const int height = std::max(25, std::min(rows, maximum_window().rows));
    if (!device().set_window({0, 0, screen_cols - 1, height - 1}))
        return 0;
    screen_rows = static_cast<std::int16_t>(height);
    output_area.bottom = screen_rows;
    return 1;
}

int set_buffer_width(int columns)
{
    read_largest_size();
    // The buffer is limited by the largest window alone; the least width of 80 belongs to the
    // window setter.
    const int width = std::min(columns, static_cast<int>(largest_cols));
    if (!device().set_buffer_size({width, screen_rows}))
        return 0;
    screen_cols = static_cast<std::int16_t>(width);
    output_area.right = screen_cols;
    return 1;
}

int set_buffer_height(int rows)
{
    read_largest_size();
    // As with the width, a larger request is cut to the limit and the return value does not show
    // it.
    const int height = std::min(rows, static_cast<int>(largest_rows));
    if (!device().set_buffer_size({screen_cols, height}))
        return 0;
    screen_rows = static_cast<std::int16_t>(height);
    output_area.bottom = screen_rows;
    return 1;
}

void read_largest_size()
{
    const auto largest = device().largest_window();
    largest_cols = static_cast<std::int16_t>(largest.cols);
    largest_rows = static_cast<std::int16_t>(largest.rows);
}

int get_output_code_page() { return device().output_code_page(); }

void set_output_code_page(int page)
{
    // A page the console takes is the program's from then on (the one veldor.ini saves): file
    // names are held in it too, and the tables that weigh and file its letters follow it, so
    // that an entry typed after a switch is filed by the letters it is typed in. Other pages
    // change nothing.
    if (is_console_code_page(page) && device().set_output_code_page(page)) {
        code_page = static_cast<std::int16_t>(page);
        plat::fs::set_name_code_page(page);
        tables_follow_code_page(page);
    }
}

// Cursor ---------------------------------------------------------------------------------------

void set_cursor(int column, int row)
{
    // Each coordinate is judged alone: on an 80 x 25 screen, set_cursor(90, 5) moves the row and
    // keeps the column.
    if (column >= 0 && column < screen_cols)
        cursor_col = static_cast<std::int16_t>(column);
    if (row >= 0 && row < screen_rows)
        cursor_row = static_cast<std::int16_t>(row);
}

void show_cursor() { device().set_cursor_position(cursor_col, cursor_row); }

void save_cursor()
{
    saved_cursor_col = cursor_col;
    saved_cursor_row = cursor_row;
}

void restore_cursor()
{
    cursor_col = saved_cursor_col;
    cursor_row = saved_cursor_row;
    show_cursor();
}

void read_console_cursor(int& column, int& row)
{
    const auto cursor = device().cursor();
    column = cursor.col;
    row = cursor.row;
}

int set_cursor_at_offset(int base_row, int offset)
{
    // The offset counts cells from the start of base_row: base 3 and offset 170 on 80 columns give
    // row 5, column 10.
    const int row = base_row + offset / screen_cols;
    const int column = offset % screen_cols;
    // The screen's last cell is refused as well as anything below it, and the cursor then stays
    // where it was.
    if (row >= screen_rows || (row == screen_rows - 1 && column == screen_cols - 1))
        return -1;
    cursor_row = static_cast<std::int16_t>(row);
    cursor_col = static_cast<std::int16_t>(column);
    return 0;
}

void set_cursor_shape(int code)
{
    const auto current = device().cursor();
    switch (code) {
    case CURSOR_THIN: set_cursor_info(1, true); break;
    // The present size is passed on, so hiding the cursor does not alter its shape.
    case CURSOR_HIDDEN: set_cursor_info(current.size, false); break;
    case CURSOR_INSERT: set_cursor_info(99, true); break;
    case CURSOR_OVERWRITE: set_cursor_info(50, true); break;
    case CURSOR_BLOCK: set_cursor_info(100, true); break;
    default: break;
    }
}

void set_cursor_info(int size_percent, bool visible)
{
    device().set_cursor_shape(size_percent, visible);
}

// Colour ---------------------------------------------------------------------------------------

std::uint16_t set_colour(std::uint16_t attribute)
{
    text_colour = attribute;
    return text_colour;
}

void use_alternate_colour()
{
    // There is one slot for the saved colour, so a second call before restore_saved_colour
    // replaces the first colour with the alternate one.
    saved_colour = text_colour;
    text_colour = colour_entry_caret;
}

void set_colour_alternate(std::uint16_t attribute, int flag)
{
    set_colour(attribute);
    if (flag == 0)
        use_alternate_colour();
}

void restore_saved_colour() { text_colour = saved_colour; }

// Bit 0x08 is the foreground's intensity: 0x07 becomes 0x0F, and bright_off turns it back.
void bright_on() { text_colour |= 0x08; }

void bright_off() { text_colour &= static_cast<std::uint16_t>(~0x08); }

// Writing and clearing -------------------------------------------------------------------------

void write_text(std::string_view text) { write_wrapping<char, ByteCell>(text, write_run); }

void write_text_wide(std::u16string_view text)
{
    write_wrapping<char16_t, WideCell>(text, write_run_wide);
}

void write_cells(std::span<const ByteCell> cells)
{
    // Runs of one attribute go to the device together; it converts them through the code page.
    const std::size_t shown = cells_inside_clip(cells.size());
    keep_clipped(cells, shown, byte_as_wide);
    std::size_t start = 0;
    // The device takes one attribute per call, so cells with attributes 7, 7, 15 go out as two
    // calls, at offsets 0 and 2 from the cursor.
    while (start < shown) {
        std::size_t end = start;
        std::string bytes;
        while (end < shown && cells[end].attr == cells[start].attr)
            bytes.push_back(cells[end++].ch);
        device().write_bytes(cursor_col + static_cast<int>(start), cursor_row, bytes,
                             cells[start].attr);
        start = end;
    }
    // The cursor moves by the full count, clipped cells included, so that a caller can measure
    // text that was not drawn.
    cursor_col = static_cast<std::int16_t>(cursor_col + cells.size());
}

void write_cells_wide(std::span<const WideCell> cells)
{
    const std::size_t shown = cells_inside_clip(cells.size());
    keep_clipped(cells, shown, as_wide);
    if (shown > 0)
        device().write_cells(cursor_col, cursor_row, cells.first(shown));
    cursor_col = static_cast<std::int16_t>(cursor_col + cells.size());
}

void put_char_coloured(char c, std::uint16_t attribute)
{
    // A line feed here keeps the column, unlike in write_text, where it also returns to the left
    // edge.
    if (c == '\n') {
        line_down();
    } else if (c == '\r') {
        cursor_col = output_area.left;
    } else {
        put_char_here(c, attribute);
        advance_after_put();
    }
}

void put_char(char c) { put_char_coloured(c, text_colour); }

void put_char_here(char c, std::uint16_t attribute)
{
    // The cursor is left in place whether the character is drawn or clipped; put_char_coloured
    // advances it afterwards.
    if (cells_inside_clip(1) == 0) {
        if (clipped_text)
            clipped_text->push_back(byte_as_wide(c));
        return;
    }
    device().write_bytes(cursor_col, cursor_row, std::string_view(&c, 1), attribute);
}

void put_cell(int column, int row, char c, int attribute)
{
    // The position is given outright, so neither the logical cursor nor the output clip plays a
    // part.
    const auto attr = static_cast<std::uint16_t>(attribute == -1 ? text_colour : attribute);
    device().write_bytes(column, row, std::string_view(&c, 1), attr);
}

void put_char_wide_coloured(char16_t c, std::uint16_t attribute)
{
    if (c == u'\n') {
        line_down();
    } else if (c == u'\r') {
        cursor_col = output_area.left;
    } else {
        put_char_wide_here(c, attribute);
        advance_after_put();
    }
}

void put_char_wide(char16_t c) { put_char_wide_coloured(c, text_colour); }

void put_char_wide_here(char16_t c, std::uint16_t attribute)
{
    if (cells_inside_clip(1) == 0) {
        if (clipped_text)
            clipped_text->push_back(c);
        return;
    }
    const WideCell cell{c, attribute};
    device().write_cells(cursor_col, cursor_row, std::span(&cell, 1));
}

void put_cell_wide(int column, int row, char16_t c, int attribute)
{
    const WideCell cell{c,
                        static_cast<std::uint16_t>(attribute == -1 ? text_colour : attribute)};
    device().write_cells(column, row, std::span(&cell, 1));
}

void clear_rect(int left, int top, int right, int bottom)
{
    // A rectangle that crosses the area's right or bottom edge is refused whole, not trimmed: with
    // right edge 80, the last column allowed is 79.
    if (left < 0 || left > right || top < 0 || top > bottom || right >= output_area.right ||
        bottom >= output_area.bottom)
        return;
    const std::vector<WideCell> blanks(static_cast<std::size_t>(right - left + 1),
                                       WideCell{u' ', text_colour});
    for (int row = top; row <= bottom; ++row)
        device().write_cells(left, row, blanks);
}

void clear_rect_in_colour(std::uint16_t attribute, int left, int top, int right, int bottom)
{
    // clear_rect takes its colour from text_colour, so the attribute is lent to it and the
    // caller's colour put back.
    const std::uint16_t kept = text_colour;
    text_colour = attribute;
    clear_rect(left, top, right, bottom);
    text_colour = kept;
}

void clear_screen()
{
    // Blanks cover the whole screen, not just the output area, and take the background colour
    // whatever text_colour is.
    const std::vector<WideCell> blanks(static_cast<std::size_t>(std::max<int>(screen_cols, 0)),
                                       WideCell{u' ', colour_background});
    for (int row = 0; row < screen_rows; ++row)
        device().write_cells(0, row, blanks);
    cursor_col = cursor_row = 0;
}

void clear_to_eol()
{
    if (cursor_col >= output_area.right)
        return;
    const std::vector<WideCell> blanks(static_cast<std::size_t>(output_area.right - cursor_col),
                                       WideCell{u' ', text_colour});
    device().write_cells(cursor_col, cursor_row, blanks);
}

void clear_to_bottom()
{
    if (output_area.right <= output_area.left)
        return;
    const std::vector<WideCell> blanks(
        static_cast<std::size_t>(output_area.right - output_area.left),
        WideCell{u' ', text_colour});
    // The cursor's own row is cleared from the area's left edge, so text before the cursor goes
    // too. The cursor does not move.
    for (int row = cursor_row; row < output_area.bottom; ++row)
        device().write_cells(output_area.left, row, blanks);
}

bool read_screen_rect(int left, int top, int right, int bottom, std::span<WideCell> cells)
{
    if (!rect_on_screen(left, top, right, bottom, cells.size()))
        return false;
    const auto width = static_cast<std::size_t>(right - left + 1);
    // The cells lie row after row without gaps: for a rectangle 10 wide, the second row starts at
    // cell 10.
    for (int row = top; row <= bottom; ++row)
        device().read_cells(left, row, cells.subspan((row - top) * width, width));
    return true;
}

bool write_screen_rect(int left, int top, int right, int bottom,
                       std::span<const WideCell> cells)
{
    if (!rect_on_screen(left, top, right, bottom, cells.size()))
        return false;
    const auto width = static_cast<std::size_t>(right - left + 1);
    for (int row = top; row <= bottom; ++row)
        device().write_cells(left, row, cells.subspan((row - top) * width, width));
    return true;
}

OutputClip::OutputClip(int last, std::u16string* dropped)
    : kept_last_(output_clip), kept_dropped_(clipped_text)
{
    // The upper limit is one below NO_CLIP, so a very large column still counts as a clip: 40000
    // becomes 32766.
    output_clip = static_cast<std::int16_t>(std::clamp(last, -1, static_cast<int>(NO_CLIP) - 1));
    clipped_text = dropped;
}

OutputClip::~OutputClip()
{
    // Nested clips have to end in reverse order, as local objects do, or an outer clip's values
    // would be put back too early.
    output_clip = kept_last_;
    clipped_text = kept_dropped_;
}

int check_drive(char drive) { return plat::fs::check_drive(drive); }

void do_nothing() {}

}  // namespace veldor
