#include "layout/page_assembly.h"
#include "layout/page_flow.h"

#include "codes/coded_text.h"
#include "options/layout_options.h"
#include "layout/line_output.h"
#include "layout/printer_steps.h"
#include "state/output_state.h"
#include "layout/output_target.h"
#include "pagesort/page_sort.h"
#include "codes/replacement_codes.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/nt_printer.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace veldor {
namespace {

constexpr int INTERRUPT_COLUMN = 10;
constexpr int INTERRUPT_ROW = 10;
constexpr int INTERRUPT_PROMPT_ROW = 12;

// The bytes written into the page file for the left column it holds: a read that ends before
// them has lost part of the column.
std::int64_t page_file_size = 0;

// Word-processor types whose page break is the layout's own foot.
bool wp_type_takes_page_break()
{
    return WS_PAGE == 1 && wp_type != 2 && wp_type != 3;
}

void write_out_pending(plat::fs::Stream* out) { flush_pending_text({}, out); }

int left_column_width()
{
    if (RIGHT_JUSTIFY_PAGES == 1)
        return FRPN == 1 ? RMPN : RMPNMAX;
    return RIGHT_MARGIN;
}

// Fills the page with blank lines up to its last line.
void fill_page_foot(plat::fs::Stream* out, bool run_on_line_open)
{
    OutputState& state = output_state;
    const bool right = on_right_column();
    const ScopedValue spacing{LINE_SPACE, right ? LINE_SPACE : std::int16_t{1}};
    // The line the page's text left open counts once the first pass ends it; the blank lines
    // after it do not.
    std::int32_t printed = state.lines_printed;
    bool line_open = !state.line_started;
    // Each pass ends one line; the bound only guards against a line end that counts nothing.
    for (int pass = 0; state.lines_on_page < PAGE_LENGTH - 1 && pass <= PAGE_LENGTH; ++pass) {
        if (right && page_file_used_up())
            LINE_SPACE = 1;
        const int level = pass == 0 && run_on_line_open ? state.current_level : -1;
        emit_text("\n", out, level, 0);
        if (std::exchange(line_open, false)) {
            write_out_pending(out);
            printed = state.lines_printed;
        }
    }
    write_out_pending(out);
    state.lines_printed = printed;
}

// On the printer, pages follow one another down the sheet; a page without its number ends a
// line short of its length. A page that would run over the sheet's foot begins a sheet of its
// own instead, or its first line would stand at the foot of the sheet before, out of its
// page's order (beside another page's column on a two-column page).
void end_sheet_before_page_that_overruns(plat::fs::Stream* out)
{
    NTPrinter* printer = output_state.printer.get();
    if (out || !printer)
        return;
    if (printer->row + PAGE_LENGTH > ntprinter_lines_per_page(*printer))
        put_output_char('\f', out);
}

// The first slot of the page, when it repeats levels of the slot before it.
const PageSortSlot* slot_continuing_levels()
{
    if (output_state.page_sort_count <= 0 || page_sort_table.empty())
        return nullptr;
    const PageSortSlot& slot = page_sort_table.front();
    return slot.shared > 0 ? &slot : nullptr;
}

std::string_view level_punctuation(int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= PUNCT_TABLE_ROWS)
        return {};
    return HEAD_PUNCT[static_cast<std::size_t>(level)];
}

// The first `levels` headings of `slot`.
std::vector<std::string_view> slot_headings(const PageSortSlot& slot, int levels)
{
    const int count = std::clamp<int>(levels, 0, static_cast<int>(HEADING_PARTS));
    return {slot.parts.begin(), slot.parts.begin() + count};
}

}  // namespace

void reset_page_assembly()
{
    wp_page_cut = 0;
    page_file_folder.clear();
    page_file_size = 0;
}

void set_page_file_folder(std::string_view index_path)
{
    const std::size_t slash = index_path.rfind('/');
    page_file_folder =
        slash == std::string_view::npos ? std::string() : std::string(index_path.substr(0, slash + 1));
}

std::string page_file_path() { return page_file_folder + std::string(PAGE_FILE_NAME); }

void fail_page_file(std::string_view what)
{
    // Above the last row, where the ending prompt leaves it to be read.
    end_on_failure("Can't " + std::string(what) + " the two-column page file " + page_file_path(),
                   colour_error);
}

void check_page_file_read(plat::fs::Stream& file)
{
    // A read that failed, or an end met before all that was written, is not the end of the
    // column.
    if (file.failed() || (file.at_end() && file.tell() < page_file_size))
        fail_page_file("read");
}

bool create_page_file()
{
    const std::string path = page_file_path();
    output_state.column_file = plat::fs::Stream();
    plat::fs::remove_exact(path);
    // Created exclusively and private; then opened as a stream without creating or truncating.
    plat::fs::File created = plat::fs::create_temporary(path);
    if (!created)
        return false;
    created.close();
    page_file_size = 0;
    output_state.column_file = plat::fs::fopen(path, "r+b");
    return output_state.column_file.is_open();
}

bool open_page_file()
{
    output_state.column_file = plat::fs::fopen(page_file_path(), "rb");
    return output_state.column_file.is_open();
}

bool close_page_file()
{
    plat::fs::Stream& file = output_state.column_file;
    if (!file.is_open())
        return true;
    if (on_left_column())
        page_file_size = file.tell();
    return file.close();
}

void remove_page_file()
{
    close_page_file();
    plat::fs::remove_exact(page_file_path());
}

bool page_file_used_up()
{
    plat::fs::Stream& file = output_state.column_file;
    if (!file.is_open())
        return true;
    if (file.get() < 0) {
        check_page_file_read(file);
        return true;
    }
    file.seek(-1, plat::fs::Origin::current);
    return false;
}

plat::fs::Stream* current_output_stream()
{
    OutputState& state = output_state;
    if (on_left_column() && state.column_file.is_open())
        return &state.column_file;
    if (state.to_wp_file && state.out_file.is_open())
        return &state.out_file;
    return nullptr;
}

std::int32_t top_margin_lines()
{
    const OutputState& state = output_state;
    if (state.to_wp_file && (WS_PAGE == 3 || wp_type_takes_page_break()))
        return 0;
    return std::max<std::int32_t>(TOP_MARGIN, 0);
}

void write_top_margin(plat::fs::Stream* out)
{
    OutputState& state = output_state;
    const std::int32_t lines = top_margin_lines();
    const ScopedValue spacing{LINE_SPACE, std::int16_t{1}};
    const std::int32_t printed = state.lines_printed;
    while (state.lines_on_page < lines) {
        const std::int32_t before = state.lines_on_page;
        write_newline(out);
        if (state.lines_on_page == before)
            break;
    }
    state.lines_printed = printed;
}

bool write_continued_headings(const std::vector<std::string_view>& headings, bool line_open,
                              plat::fs::Stream* out)
{
    const int shared = static_cast<int>(std::min(headings.size(), HEADING_PARTS));
    if (shared == 0)
        return false;
    const int wrap = WRAP_INDENT;
    for (int level = 0; level < shared; ++level) {
        indent_level(level, out, level, wrap);
        emit_text(headings[static_cast<std::size_t>(level)], out, level, wrap);
        if (level + 1 < shared) {
            append_text(level_punctuation(level), out, level, wrap);
            emit_text("\n", out, level, wrap);
        }
    }
    const int last = shared - 1;
    append_text(CONTINUED_TEXT, out, last, wrap);
    if (line_open)
        return true;
    if (HEAD_RUN_ON == 1 && last == RUNON_LEVEL) {
        append_text(level_punctuation(RUNON_LEVEL), out, last, wrap);
        keep_run_on_apart(out);
        return true;
    }
    emit_text("\n", out, last, wrap);
    return false;
}

bool start_page(plat::fs::Stream* out, bool entry_goes_on)
{
    OutputState& state = output_state;
    write_top_margin(out);
    if (entry_goes_on) {
        // Its page references would begin the page with nothing to say whose they are.
        const PageSortSlot& slot = page_sort_table.front();
        return write_continued_headings(slot_headings(slot, slot.level_count), true, out);
    }
    if (state.to_wp_file && WS_PAGE == 3)
        return false;
    const PageSortSlot* continuing = slot_continuing_levels();
    if (!continuing)
        return false;
    if (CONTINUED_FLAG == 1 &&
        write_continued_headings(slot_headings(*continuing, continuing->shared), false, out))
        return true;
    if (RUNON == 1 && !(HEAD_RUN_ON == 1 && CONTINUED_FLAG == 1)) {
        indent_level(continuing->shared, out, continuing->shared, WRAP_INDENT);
        return true;
    }
    return false;
}

void end_page(plat::fs::Stream* out, bool run_on_pending, bool runon)
{
    OutputState& state = output_state;
    if (TWO_COLUMN == 1) {
        // A column's end ends its last line, which no other column goes on with: the next
        // column begins on a line of its own, beside or below it. A left column's foot is the
        // foot of the right column beside it.
        write_out_pending(out);
        if (!state.line_started)
            emit_text("\n", out, runon && run_on_pending ? state.current_level : -1, 0);
        write_out_pending(out);
        if (on_left_column() || state.to_wp_file)
            return;
    }
    if (state.to_wp_file) {
        if (WS_PAGE == 3) {
            // Where the page's number ended the line it ends in, no line goes on over its end.
            if (runon && run_on_pending && !pages_end_lines()) {
                // The line goes on over the page end. Of a run of blanks at its end one goes;
                // a single blank is the separator's, and without it two entries would meet.
                std::string& line = state.line_buffer;
                if (line.ends_with("  "))
                    line.pop_back();
                wp_page_cut = 1;
            }
            return;
        }
        if (wp_type_takes_page_break()) {
            wp_page_break(out);
            return;
        }
    }
    write_out_pending(out);
    if (FORM_FEED == 0) {
        fill_page_foot(out, runon && run_on_pending && PAGE_NUMBER == 0);
        end_sheet_before_page_that_overruns(out);
        return;
    }
    if (!state.to_screen)
        for (const char c : NEW_PAGE)
            put_output_char(static_cast<unsigned char>(c), out);
}

std::optional<std::string> wp_page_break_text(int type)
{
    switch (type) {
    case 1: return std::string("\x03.pa\n");
    case 4: return page_break_code;
    case 5:
    case 6: return std::string("\f\n");
    case 8: return std::string("\f\x0f");
    case 10: return std::string("\x03\f\x07\n");
    default: return std::nullopt;
    }
}

void wp_page_break(plat::fs::Stream* out)
{
    const std::optional<std::string> text = wp_page_break_text(wp_type);
    if (!text)
        return;
    if (wp_type == 1)
        output_state.lines_printed -= 2;
    emit_text(*text, out, -1, 0);
}

void copy_left_column_line(plat::fs::Stream* out)
{
    plat::fs::Stream& file = output_state.column_file;
    int width = 0;
    if (file.is_open()) {
        bool line_ended = false;
        for (int c = file.get(); c >= 0; c = file.get()) {
            // A printer's line acts on the printer where its one-column form would.
            if (c == CODE_ESCAPE && !output_state.to_wp_file) {
                if (!replay_printer_step(file))
                    fail_page_file("read");
                continue;
            }
            if (c != '\r') {
                put_output_char(c, out);
                continue;
            }
            const int next = file.get();
            if (next == '\n') {
                line_ended = true;
                break;
            }
            put_output_char('\r', out);
            if (next < 0)
                break;
            put_output_char(next, out);
        }
        if (line_ended) {
            for (int c = file.get(); c >= '0' && c <= '9'; c = file.get())
                width = std::min(width * 10 + (c - '0'), 1'000'000);
            // The digits end at CR, and the LF behind it ends the record.
            file.get();
        }
        check_page_file_read(file);
    }
    for (int i = width; i < left_column_width(); ++i)
        put_output_char(' ', out);
}

bool interrupt_abandons(int key)
{
    OutputState& state = output_state;
    if (input_waiting() == 1) {
        const KeyCode waiting = get_key(0, 1);
        if (waiting == KEY_ESCAPE || waiting == KEY_ABANDON)
            key = waiting;
    }
    if (key != KEY_ESCAPE && key != KEY_ABANDON)
        return false;
    // On the screen the question takes the prompt's row, under the page being shown, which the
    // output goes on with where it stood.
    const int column = cursor_col;
    const int row = cursor_row;
    const auto clear_prompt_row = [] {
        set_cursor(0, screen_rows - 1);
        clear_to_eol();
    };
    if (!state.to_screen) {
        clear_screen();
        set_cursor(INTERRUPT_COLUMN, INTERRUPT_ROW);
        cprintf("%nPrinting interrupted", colour_information);
        set_cursor(INTERRUPT_COLUMN, INTERRUPT_PROMPT_ROW);
    } else {
        clear_prompt_row();
    }
    cprintf("%nPress A to abandon print or R to resume ==> ", colour_question);
    if (wait_option_key("AR\r", 'R') == 'A')
        return true;
    if (!state.to_screen) {
        clear_screen();
        return false;
    }
    clear_prompt_row();
    set_cursor(column, row);
    return false;
}

int check_print_interrupt(int key)
{
    if (!interrupt_abandons(key))
        return 0;
    emit_text("\n", current_output_stream(), -1, 0);
    return 1;
}

}  // namespace veldor
