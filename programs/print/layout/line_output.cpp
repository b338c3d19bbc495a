/*
 * Cuts the pending text into physical lines and sends them to the printer, a word-processor file
 * or the screen, or only counts them while a measure runs. flush_pending_text drives the work:
 * write_line picks the target, write_target_line codes the text and cuts one line off its front,
 * and write_units writes that line unit by unit. What a cut leaves over stays in the caller's
 * string, so flush_pending_text loops until it is empty. All steps share output_state, where
 * line_started is nonzero once a line has ended and the next write must begin a new one.
 * begin_line_output puts the line's state back to its start for a new output.
 */
#include "layout/line_output.h"

#include "codes/coded_text.h"
#include "options/layout_options.h"
#include "layout/line_breaks.h"
#include "state/output_state.h"
#include "layout/output_target.h"
#include "layout/page_assembly.h"
#include "layout/page_flow.h"
#include "layout/page_pause.h"
#include "layout/printer_steps.h"
#include "codes/printer_codes.h"
#include "codes/replacement_codes.h"
#include "codes/unicode_escape_codes.h"

#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <array>

namespace veldor {
namespace {

// Weights a line end and a line's first character use, whatever the definition's weights are.
constexpr int LINE_END_WEIGHT = 400;
constexpr int RESTORED_BOLD_WEIGHT = 700;
constexpr std::string_view COLUMN_LINE_END = "\r\n";

// The value measure stands in for the real target at the last step of write_target_line; coding
// and cutting still see the real one, so a measured line breaks where a written one would.
enum class LineTarget { printer, wp_file, screen, measure };

// While lines are measured nothing is written anywhere: the line's state alone moves.
bool measuring = false;

// Whether a printer's left column has switched its caret type on within the line being
// written: each line begins with it off, as the right column's line before it has just ended.
bool column_caret_on = false;

// On the printer at once; on a printer's left column (the page file is `out`), into the page
// file among the line's bytes.
void printer_step(PrinterStep step, int value, plat::fs::Stream* out)
{
    // Leaves before note_printer_code too, so a measured code does not count as a switch of type.
    if (measuring)
        return;
    // The type a code switches belongs to the line being written, wherever the code goes.
    if (step == PrinterStep::code)
        note_printer_code(value);
    if (!out) {
        apply_printer_step(step, value);
        return;
    }
    // A caret step goes into the page file on a change alone: write_plain_char asks for it at each
    // underlined letter, so a word of ten letters asks ten times and is given one step.
    if (step == PrinterStep::caret) {
        if (column_caret_on == (value != 0))
            return;
        column_caret_on = value != 0;
    }
    out->write(encoded_printer_step(step, value));
}

// Underline, or italics when the caret pair means italics.
void set_caret_type(bool on, plat::fs::Stream* out)
{
    printer_step(PrinterStep::caret, on ? 1 : 0, out);
}

void set_weight(int weight, plat::fs::Stream* out)
{
    printer_step(PrinterStep::weight, weight, out);
}

// Bytes of the line itself.
void put_text(std::string_view text, plat::fs::Stream* out)
{
    // Callers move the column themselves, so a measured line still advances although its bytes are
    // dropped here.
    if (measuring)
        return;
    if (out && !output_state.to_screen) {
        // A printer's left column keeps its bytes apart from its steps.
        if (output_state.to_wp_file)
            out->write(text);
        else
            out->write(encoded_printer_bytes(text));
        return;
    }
    // Reached without a stream or for the screen. The cast keeps a byte above 127 from turning
    // negative where char is signed.
    for (const char c : text)
        put_output_char(static_cast<unsigned char>(c), out);
}

// The line's first non-blank character brings back the type the last line ended in.
void restore_type(LineTarget target, char previous, plat::fs::Stream* out)
{
    OutputState& state = output_state;
    // Cleared first so that the type comes back once a line. write_units holds the call back over
    // leading blanks: with bold on from the last line, "  abc" gets its two blanks and then the
    // weight switch just before the a.
    state.restore_attributes = 0;
    if (target == LineTarget::printer) {
        if (state.bold_on)
            set_weight(RESTORED_BOLD_WEIGHT, out);
        if (state.underline_on)
            set_caret_type(true, out);
    } else if (target == LineTarget::wp_file) {
        if (state.underline_on && previous != ITALIC_MARKER)
            wp_underline_code(0, out);
        if (state.bold_on && previous != BOLD_MARKER)
            wp_bold_code(0, out);
    }
}

// Switches the type off ahead of the line-end bytes but leaves bold_on and underline_on set; those
// two flags are what restore_type reads to bring the type back on the next line.
void end_line(LineTarget target, plat::fs::Stream* out)
{
    OutputState& state = output_state;
    state.line_started = 1;
    const bool left = on_left_column();
    std::string_view line_end = LNFD;
    if (target == LineTarget::printer) {
        set_caret_type(false, out);
        if (state.bold_on)
            set_weight(LINE_END_WEIGHT, out);
    } else if (target == LineTarget::wp_file) {
        if (state.underline_on)
            wp_underline_code(1, out);
        if (state.bold_on)
            wp_bold_code(1, out);
        line_end = WPLNFD;
    }
    // This branch writes one line end however large LINE_SPACE is, while the page count below
    // still moves by LINE_SPACE.
    if (left) {
        // The page file's own line end, whatever the line-feed settings are.
        if (out && !measuring)
            out->write(COLUMN_LINE_END);
        column_caret_on = false;
    } else {
        for (int i = 0; i < LINE_SPACE; ++i)
            put_text(line_end, out);
    }
    // With LINE_SPACE 2 a line ends in two line feeds and takes two lines of the page, yet counts
    // once in lines_printed.
    state.lines_on_page += LINE_SPACE;
    if (target != LineTarget::screen)
        state.lines_printed += 1;
    // The width line must follow the line's own bytes and must be written before the column is
    // cleared, as the column is the width it records.
    if (left && !measuring)
        write_column_width(state.column, out);
    state.column = 0;
}

// The order of the tests is the precedence: text in braces keeps its colour even when underlined
// or bold, and underline wins over bold.
std::uint16_t screen_colour(bool in_braces)
{
    const OutputState& state = output_state;
    if (in_braces)
        return colour_entry_braces;
    if (state.underline_on)
        return colour_entry_caret;
    if (state.bold_on)
        return colour_entry_backslash;
    return colour_entry;
}

// A character code: shown or printed as its character, underlined as a letter is.
void write_character(LineTarget target, char16_t character, bool no_underline, bool in_braces,
                     plat::fs::Stream* out)
{
    OutputState& state = output_state;
    // One column for the whole code, however many bytes it takes in the line.
    state.column = static_cast<std::int16_t>(state.column + 1);
    if (target == LineTarget::screen) {
        put_screen_character(character, screen_colour(in_braces));
        return;
    }
    // A measure needs the column alone, which has moved already.
    if (target == LineTarget::measure)
        return;
    if (state.underline_on && !no_underline)
        set_caret_type(true, out);
    printer_step(PrinterStep::character, character, out);
}

void write_code(LineTarget target, int index, plat::fs::Stream* out)
{
    OutputState& state = output_state;
    // The columns the code takes up come from the table: a negative printed_length counts as 0,
    // and so does an index beyond the table's rows. The column moves by it for every target, also
    // where nothing is written.
    const int width =
        index < REPLACEMENT_CODE_ROWS
            ? std::max<int>(0, replacement_codes[static_cast<std::size_t>(index)].printed_length)
            : 0;
    state.column = static_cast<std::int16_t>(state.column + width);
    if (target == LineTarget::printer) {
        // A code that prints nothing is not underlined. The caret goes off after every code;
        // underlined text behind it switches it on again, as each character asks for it.
        if (state.underline_on && width >= 1)
            set_caret_type(true, out);
        printer_step(PrinterStep::code, index, out);
        set_caret_type(false, out);
    } else if (target == LineTarget::wp_file) {
        write_wp_codes(index, out);
    }
}

void fill_to_page_numbers(std::string_view rest, plat::fs::Stream* out)
{
    OutputState& state = output_state;
    // With FRPN 1 the page numbers end at column RMPN, otherwise they begin there. With RMPN 60,
    // the column at 20 and numbers 6 wide, the gap is 40 - 6 = 34, so the filler runs to column 54
    // and the numbers end at 60; without FRPN 1 the gap is 40.
    int gap = RMPN - state.column;
    if (FRPN == 1)
        gap -= printed_width(rest);
    // Text that already reaches the place gets no filler, and the numbers follow it directly.
    if (gap <= 0)
        return;
    state.column = static_cast<std::int16_t>(state.column + gap);
    put_text(std::string(static_cast<std::size_t>(gap), static_cast<char>(FILLER)), out);
}

void switch_bold(LineTarget target, plat::fs::Stream* out)
{
    OutputState& state = output_state;
    // For this type the marker itself goes into the file. bold_on stays as it was, so neither
    // end_line nor restore_type writes a bold code on its account.
    if (target == LineTarget::wp_file && wp_type == 3) {
        put_output_char(BOLD_MARKER, out);
        return;
    }
    // The choice reads the old state, so the flag must be flipped after it.
    if (target == LineTarget::printer)
        set_weight(state.bold_on ? normal_text_weight : bold_text_weight, out);
    else if (target == LineTarget::wp_file)
        wp_bold_code(state.bold_on ? 1 : 0, out);
    state.bold_on = state.bold_on ? 0 : 1;
    state.restore_attributes = 0;
}

void switch_caret(LineTarget target, plat::fs::Stream* out)
{
    OutputState& state = output_state;
    if (target == LineTarget::wp_file && wp_type == 3) {
        put_output_char(ITALIC_MARKER, out);
        return;
    }
    // On the printer the switch-off alone is written here. The switch-on waits until a character
    // or code that takes underlining asks for it, which leaves margins and wrap indents plain.
    if (target == LineTarget::printer && state.underline_on)
        set_caret_type(false, out);
    else if (target == LineTarget::wp_file)
        wp_underline_code(state.underline_on ? 1 : 0, out);
    state.underline_on = state.underline_on ? 0 : 1;
}

void write_brace(LineTarget target, char brace, plat::fs::Stream* out)
{
    // Braces never move the column. Their replacement texts go to a word-processor file alone; on
    // the other targets a brace leaves no character, and on the screen it changes the colour of
    // what follows.
    if (target == LineTarget::wp_file && REPLACE_CURLY_BRACKETS == 1)
        put_text(brace == '{' ? TEXT_FOR_OPENING_CURLY : TEXT_FOR_CLOSING_CURLY, out);
}

void write_plain_char(LineTarget target, char c, bool no_underline, bool in_braces,
                      plat::fs::Stream* out)
{
    OutputState& state = output_state;
    state.column = static_cast<std::int16_t>(state.column + 1);
    if (target == LineTarget::screen) {
        put_screen_char(c, screen_colour(in_braces));
        return;
    }
    // Asked for at every character because a code written in between has switched the caret off.
    if (target == LineTarget::printer && state.underline_on && !no_underline)
        set_caret_type(true, out);
    put_text(std::string_view(&c, 1), out);
}

void write_page_number_bytes(plat::fs::Stream* out)
{
    // The page before current_page is written, low byte first. With current_page 301 the value is
    // 300, so the mark is followed by 44 and then 1, as 300 = 1 * 256 + 44. The column does not
    // move.
    const std::int32_t page = output_state.current_page - 1;
    put_output_char(PAGE_NUMBER_MARK, out);
    put_output_char(page % 256 & 0xFF, out);
    put_output_char(page / 256 & 0xFF, out);
}

// Whether a byte of a coded line is written as it stands (nothing steers on it).
constexpr std::array<bool, 256> PLAIN_BYTES = [] {
    std::array<bool, 256> plain{};
    plain.fill(true);
    // Must hold CODE_ESCAPE and each byte the switch in write_units has a case for. A new case
    // missing here would be written into a file as plain text whenever it stood inside a run.
    for (const char c : {CODE_ESCAPE, '{', '}', BOLD_MARKER, ITALIC_MARKER, RIGHT_JUSTIFY_MARK,
                         CR_LF_MARK, '\n', PLACED_HYPHEN, PAGE_NUMBER_MARK})
        plain[static_cast<unsigned char>(c)] = false;
    return plain;
}();

// The end of the run of plain bytes from `at`.
std::size_t plain_run_end(std::string_view line, std::size_t at)
{
    // From the start of "see {x}" this stops at 4, the brace. When the byte at `at` already
    // steers, `at` itself comes back and the run is empty.
    while (at < line.size() && PLAIN_BYTES[static_cast<unsigned char>(line[at])])
        ++at;
    return at;
}

// Writes a line that has been coded and cut.
void write_units(LineTarget target, std::string_view line, bool no_underline,
                 plat::fs::Stream* out)
{
    OutputState& state = output_state;
    bool in_braces = false;
    char previous = 0;
    std::size_t at = 0;
    // Each round takes one unit: a code of CODE_BYTES, a run of plain bytes, or a single byte.
    while (at < line.size()) {
        const int index = code_index_at(line, at);
        const char c = line[at];
        // A code counts as non-blank whatever it prints, so the type is back on before it goes
        // out.
        if (state.restore_attributes && (index >= 0 || c != ' '))
            restore_type(target, previous, out);
        // A file takes a run of plain bytes in one write, as it would a byte at a time.
        if (target == LineTarget::wp_file && out && !state.restore_attributes && !measuring) {
            // A file's underline and bold are switched by codes and not per character, so the run
            // needs no step between its bytes. Runs wait until the type has been restored, since
            // until then each byte must be looked at, and CODE_ESCAPE ends a run so that no code
            // is swallowed.
            const std::size_t end = plain_run_end(line, at);
            if (end - at > 1) {
                out->write(line.substr(at, end - at));
                state.column = static_cast<std::int16_t>(state.column + (end - at));
                previous = line[end - 1];
                at = end;
                continue;
            }
        }
        // In a word-processor file a character code goes through write_code like any other; so
        // does one for which code_character gives 0, on every target.
        if (const char16_t character = index >= CHARACTER_CODE_BASE ? code_character(index) : 0;
            character != 0 && target != LineTarget::wp_file) {
            write_character(target, character, no_underline, in_braces, out);
            at += CODE_BYTES;
            previous = CODE_ESCAPE;
            continue;
        }
        if (index >= 0) {
            write_code(target, index, out);
            at += CODE_BYTES;
            previous = CODE_ESCAPE;
            continue;
        }
        switch (c) {
        case '{':
        case '}':
            in_braces = c == '{';
            write_brace(target, c, out);
            break;
        case BOLD_MARKER: switch_bold(target, out); break;
        case ITALIC_MARKER: switch_caret(target, out); break;
        // The text behind the mark is handed over because its width may have to come off the gap.
        case RIGHT_JUSTIFY_MARK: fill_to_page_numbers(line.substr(at + 1), out); break;
        // Unlike a line feed this keeps the line open: neither the column nor the line counts
        // change.
        case CR_LF_MARK: put_text(COLUMN_LINE_END, out); break;
        case '\n': end_line(target, out); break;
        case PLACED_HYPHEN: write_plain_char(target, '-', no_underline, in_braces, out); break;
        case PAGE_NUMBER_MARK:
            // The other targets have no bytes of their own for this mark and write it as a plain
            // character.
            if (target == LineTarget::wp_file) {
                write_page_number_bytes(out);
                break;
            }
            [[fallthrough]];
        default: write_plain_char(target, c, no_underline, in_braces, out); break;
        }
        previous = c;
        ++at;
    }
}

// The position of the first line feed that is not part of a code, or npos.
std::size_t first_line_feed(std::string_view text)
{
    // With no code before the first line feed byte, that byte is the answer.
    const std::size_t feed = text.find('\n');
    // When there is no line feed at all, the search covers the whole text and npos comes back from
    // the same line.
    if (text.substr(0, feed).find(CODE_ESCAPE) == std::string_view::npos)
        return feed;
    // A byte within a code may have the value of a line feed, so codes are stepped over whole. An
    // escape byte that begins no code is passed like any other byte.
    std::size_t at = 0;
    while (at < text.size()) {
        if (code_index_at(text, at) >= 0) {
            at += CODE_BYTES;
            continue;
        }
        if (text[at] == '\n')
            return at;
        ++at;
    }
    return std::string_view::npos;
}

// The codes below `code_count` are replaced, or those of `codes` when given.
void write_target_line(LineTarget target, std::string& text, plat::fs::Stream* out,
                       int code_count, bool no_underline, const CodeTexts* codes = nullptr)
{
    OutputState& state = output_state;
    if (text.empty())
        return;
    // Works on a copy, so that the return below for a word that does not fit leaves `text`
    // untouched.
    std::string line = text;
    if (codes)
        code_replacement_texts(line, *codes);
    else
        code_replacement_texts(line, code_count);
    // A file gets the unicode table's escapes as codes of its own, where the user asks for them.
    if (target != LineTarget::wp_file)
        code_unicode_characters(line);
    if (target == LineTarget::printer)
        set_caret_type(false, out);
    // Must come before the search for a break: it writes the margin and moves the column, from
    // which the search measures the room left.
    start_printed_line(out);
    // A line ends at its first line feed; whatever follows makes the next line.
    std::string rest;
    const std::size_t feed = first_line_feed(line);
    if (feed != std::string::npos) {
        rest = line.substr(feed + 1);
        // The line feed stays on the line, where write_units turns it into end_line.
        line.resize(feed + 1);
    }
    if (line.front() != '\n') {
        int break_pos = -1;
        const int width = target == LineTarget::wp_file
                              ? find_wp_line_break(line, break_pos, state.column)
                              : find_line_break(line, break_pos, state.column);
        // A negative width means the line does not fit. With no place to break either, nothing of
        // the text is written and the line stays open, which tells flush_pending_text to go on
        // with a new one.
        if (width < 0) {
            if (break_pos < 0)
                return;
            // The cut-off part goes in front of what followed the line feed, which keeps the text
            // in order. It is handed back in its coded form.
            rest.insert(0, cut_at_break(line, break_pos));
        }
    }
    text = std::move(rest);
    // Functions below that write bytes without asking about `measuring` rely on this swap, as they
    // are reached for the word-processor target alone.
    write_units(measuring ? LineTarget::measure : target, line, no_underline, out);
}

void write_end_of_line_row(bool wrap_over, plat::fs::Stream* out)
{
    // The table holds the rows for first lines and then, HEADING_LEVELS further on, those for
    // wrap-over lines: level 2 uses row 2 or row 2 + HEADING_LEVELS. A row outside the table
    // writes nothing.
    const int row = last_indent_level + (wrap_over ? static_cast<int>(HEADING_LEVELS) : 0);
    if (row >= 0 && static_cast<std::size_t>(row) < LEVEL_TABLE_ROWS)
        put_text(END_TABLE[static_cast<std::size_t>(row)], out);
    output_state.column = 0;
}

void write_wrap_indent(int level, plat::fs::Stream* out)
{
    std::string indent;
    if (IND_CODE == 1) {
        const std::size_t row = static_cast<std::size_t>(level) + HEADING_LEVELS;
        if (row < LEVEL_TABLE_ROWS)
            indent = IND_TABLE[row];
    } else {
        // With HEAD_INDENT 2, level 1 and WRAP_INDENT 4 this asks for 2 * 1 + 4 = 6 copies of
        // space_text. While emit_text flushes, WRAP_INDENT holds the pending text's own wrap.
        indent = make_indent(HEAD_INDENT * level + WRAP_INDENT);
    }
    // Going through write_line also begins the line and its margin, so the text that follows
    // continues an open line. The true keeps the indent from being underlined.
    if (!indent.empty())
        write_line(indent, out, true);
}

// Takes the unicode table's temporary codes away again however the line ends.
struct UnicodeCodes {
    // Serves twice: as the code count for the line, and as the number handed back for removal.
    int count;
    explicit UnicodeCodes() : count(add_unicode_codes()) {}
    ~UnicodeCodes() { remove_unicode_codes(count); }
    // A copy would take the codes away a second time when it ended.
    UnicodeCodes(const UnicodeCodes&) = delete;
    UnicodeCodes& operator=(const UnicodeCodes&) = delete;
};

// What two owners of text on one line share: the headings both go on under.
std::shared_ptr<const TextOwner> shared_owner(const std::shared_ptr<const TextOwner>& first,
                                              const std::shared_ptr<const TextOwner>& second)
{
    // The same owner, or none on both sides, comes back as it is; an owner beside none shares
    // nothing.
    if (first == second || !first || !second)
        return first == second ? first : nullptr;
    if (first->headings == second->headings && first->after_headings == second->after_headings &&
        first->inside_entry == second->inside_entry)
        return first;
    TextOwner shared;
    // Keeps the headings both begin with: "A", "b" and "A", "c" leave "A". The search stops at the
    // shorter list's end, and after_headings stays false.
    const auto [end, other] = std::mismatch(first->headings.begin(), first->headings.end(),
                                            second->headings.begin(), second->headings.end());
    shared.headings.assign(first->headings.begin(), end);
    shared.inside_entry = first->inside_entry && second->inside_entry;
    return std::make_shared<const TextOwner>(std::move(shared));
}

// Before a line of the pending text begins where the last one ended: the page may end there
// first. The stream the line then goes to.
plat::fs::Stream* stream_after_turn(PageTurn turn, plat::fs::Stream* out)
{
    // A page turn may put another stream in place, so callers must go on with the one returned
    // here.
    return turn == PageTurn::none ? out : current_output_stream();
}

}  // namespace

// The line and page being written, and what the line writer keeps between lines.
struct MeasuredLines::Saved {
    std::int32_t lines_on_page;
    std::int32_t lines_printed;
    std::int16_t column;
    std::int16_t bold_on;
    std::int16_t underline_on;
    std::int16_t restore_attributes;
    std::int16_t line_started;
    std::string line_buffer;
    std::int16_t pending_level;
    std::int16_t pending_wrap;
    std::int16_t current_level;
    bool wrap_over_row;
    bool caret_on;
    std::shared_ptr<const TextOwner> next_owner;
    std::shared_ptr<const TextOwner> pending_owner;
    std::int16_t indent_level;
    bool guarded;
    bool holds_text;
    // Lets one measure run inside another: when the inner one ends, the outer one is still
    // measuring.
    bool was_measuring;
    bool unasked;

    static Saved take()
    {
        const OutputState& state = output_state;
        // Filled by position, so this list must follow the order of the fields. Many neighbours
        // have the same type, and two of them swapped would still compile.
        return {state.lines_on_page,  state.lines_printed, state.column,
                state.bold_on,        state.underline_on,  state.restore_attributes,
                state.line_started,   state.line_buffer,   state.pending_level,
                state.pending_wrap,   state.current_level, end_row_wrap_over,
                column_caret_on,      next_text_owner,     pending_text_owner,
                last_indent_level,    page_text_guarded,   page_holds_text,
                measuring,            hyphens_unasked};
    }
    // Moves the text and the owners out, so it may run once for each Saved.
    void put_back()
    {
        OutputState& state = output_state;
        state.lines_on_page = lines_on_page;
        state.lines_printed = lines_printed;
        state.column = column;
        state.bold_on = bold_on;
        state.underline_on = underline_on;
        state.restore_attributes = restore_attributes;
        state.line_started = line_started;
        state.line_buffer = std::move(line_buffer);
        state.pending_level = pending_level;
        state.pending_wrap = pending_wrap;
        state.current_level = current_level;
        end_row_wrap_over = wrap_over_row;
        column_caret_on = caret_on;
        next_text_owner = std::move(next_owner);
        pending_text_owner = std::move(pending_owner);
        last_indent_level = indent_level;
        page_text_guarded = guarded;
        page_holds_text = holds_text;
        measuring = was_measuring;
        hyphens_unasked = unasked;
    }
};

// The state is taken in the initialiser, before the body changes the flags; taken later, it would
// put the measuring values back.
MeasuredLines::MeasuredLines() : saved_(std::make_unique<Saved>(Saved::take()))
{
    measuring = true;
    hyphens_unasked = true;
    page_text_guarded = false;
}

MeasuredLines::~MeasuredLines() { saved_->put_back(); }

std::int64_t MeasuredLines::lines()
{
    OutputState& state = output_state;
    // Flushes with the level and wrap already pending, so later text goes on unchanged. The count
    // runs from the start of the measure at each call, not from the call before.
    emit_text({}, current_output_stream(), state.pending_level, state.pending_wrap);
    // lines_on_page grows when a line ends. With LINE_SPACE 1, two ended lines and a third still
    // open give 2 + 1 = 3.
    const std::int64_t open = state.line_started ? 0 : LINE_SPACE;
    return state.lines_on_page - saved_->lines_on_page + open;
}

void begin_line_output()
{
    OutputState& state = output_state;
    // Makes the first write begin a line with its margin. The pending text and the page's line
    // counts are not touched here.
    state.line_started = 1;
    state.column = 0;
    state.bold_on = 0;
    state.underline_on = 0;
    state.restore_attributes = 0;
    end_row_wrap_over = false;
    column_caret_on = false;
    next_text_owner.reset();
    pending_text_owner.reset();
    reset_unicode_escape_codes();
}

// left_column_next tells which column comes after the present one, so it is set while the right
// column is written.
bool on_left_column() { return TWO_COLUMN == 1 && !output_state.left_column_next; }
bool on_right_column() { return TWO_COLUMN == 1 && output_state.left_column_next; }

void emit_text(std::string_view text, plat::fs::Stream* out, int level, int wrap)
{
    OutputState& state = output_state;
    {
        // The old pending text is written with its own wrap first; the new level, wrap and owner
        // are set after the flush, so that they do not act on text that came before them.
        const ScopedValue current{state.current_level, static_cast<std::int16_t>(level)};
        const ScopedValue wrap_indent{
            WRAP_INDENT, state.pending_wrap == -1 ? WRAP_INDENT : state.pending_wrap};
        flush_pending_text(text, out);
    }
    state.pending_level = static_cast<std::int16_t>(level);
    state.pending_wrap = static_cast<std::int16_t>(wrap);
    pending_text_owner = next_text_owner;
}

void append_text(std::string_view text, plat::fs::Stream* out, int level, int wrap)
{
    std::string& pending = output_state.line_buffer;
    // With 19990 bytes pending, 4 more are appended and 5 more force the flush. Text that is
    // appended takes on the pending level and wrap; `level` and `wrap` count for the flush alone.
    if (pending.size() + text.size() >= PENDING_TEXT_LIMIT) {
        emit_text(text, out, level, wrap);
        return;
    }
    // An empty line takes the new owner outright. An empty text added to a filled one brings
    // nothing of its own and leaves the owner alone.
    if (pending.empty())
        pending_text_owner = next_text_owner;
    else if (!text.empty() && pending_text_owner != next_text_owner)
        pending_text_owner = shared_owner(pending_text_owner, next_text_owner);
    pending.append(text);
}

void keep_run_on_apart(plat::fs::Stream* out)
{
    const OutputState& state = output_state;
    if (!state.line_buffer.empty() && state.line_buffer.back() != ' ')
        append_text(" ", out, state.pending_level, state.pending_wrap);
}

void flush_pending_text(std::string_view next, plat::fs::Stream* out)
{
    OutputState& state = output_state;
    // Copied before the loop because `next` is a view, and one into the pending text would not
    // outlive the cuts made below.
    const std::string following(next);
    std::string& pending = state.line_buffer;
    const int level = state.pending_level;
    const bool end_rows = IND_CODE == 1 && level != -1;
    bool& wrap_over = end_row_wrap_over;
    // True when the last write left its line open, so that text still pending belongs on a
    // wrap-over line.
    bool more_of_line = false;
    // Writes a line of the page's text: once some of it stands on the page, a line that would
    // pass the page's foot ends the page first.
    const auto write_text_line = [&] {
        // The text gets shorter when a line has been taken from it; a write that took nothing must
        // not mark the page as holding text.
        const std::size_t before = pending.size();
        write_line(pending, out, false);
        if (page_text_guarded && pending.size() < before)
            page_holds_text = true;
    };
    while (!pending.empty() && !output_abandoned) {
        if (pending.front() == '\n') {
            while (!pending.empty() && pending.front() == '\n') {
                pending.erase(0, 1);
                // A blank line the page has no room for goes with the page's end.
                if (state.line_started) {
                    // With no line open this feed would make a blank line. If the page ends here,
                    // the feed and those right behind it are dropped, so the new page does not
                    // begin with blank lines.
                    const PageTurn turn = turn_page_before_line(false);
                    out = stream_after_turn(turn, out);
                    if (turn != PageTurn::none) {
                        while (!pending.empty() && pending.front() == '\n')
                            pending.erase(0, 1);
                        break;
                    }
                }
                if (end_rows)
                    write_end_of_line_row(wrap_over, out);
                write_newline(out);
            }
            if (!pending.empty() && !output_abandoned) {
                if (state.line_started)
                    out = stream_after_turn(turn_page_before_line(false), out);
                // Asked again because the page turn comes between the first test and the write.
                if (!output_abandoned && !pending.empty())
                    write_text_line();
            }
            wrap_over = false;
            more_of_line = !state.line_started;
            continue;
        }
        // If "aaa bbb" leaves "bbb" pending with the line open, the next round comes here: it ends
        // that line, gives the page a chance to end, writes the wrap indent and then "bbb".
        if (more_of_line) {
            if (end_rows)
                write_end_of_line_row(wrap_over, out);
            write_newline(out);
            const PageTurn turn = turn_page_before_line(true);
            out = stream_after_turn(turn, out);
            if (turn == PageTurn::abandoned)
                break;
            // No indent goes onto a line the page turn has left open, nor at level -1, which
            // stands for text without one.
            if (turn != PageTurn::line_open && level != -1)
                write_wrap_indent(level, out);
            wrap_over = true;
        } else if (state.line_started) {
            out = stream_after_turn(turn_page_before_line(false), out);
            if (output_abandoned)
                break;
        }
        write_text_line();
        more_of_line = !state.line_started;
    }
    // An abandoned output drops what is left of the old text; `next` still becomes the pending
    // text.
    if (output_abandoned)
        pending.clear();
    pending.reserve(LINE_BUFFER_SIZE);
    // Takes at most LINE_BUFFER_SIZE bytes of the new text.
    pending.assign(following, 0, LINE_BUFFER_SIZE);
    state.pending_level = state.current_level;
}

void write_line(std::string& text, plat::fs::Stream* out, bool no_underline)
{
    const OutputState& state = output_state;
    if (state.to_screen) {
        write_screen_line(text);
    } else if (state.to_wp_file) {
        // A text that needs no unicode codes is given an empty table, which spares adding and
        // removing the temporary ones. When a table is passed it is used in place of the code
        // count.
        if (AUTOMATIC_UNICODE == 1 && !unicode_codes_needed(text)) {
            static const CodeTexts no_codes;
            write_target_line(LineTarget::wp_file, text, out, replacement_code_count, no_underline,
                              &no_codes);
        } else if (AUTOMATIC_UNICODE == 1) {
            // Must live until the line is written, as the count and the table passed below depend
            // on the added codes.
            const UnicodeCodes codes;
            write_target_line(LineTarget::wp_file, text, out, codes.count, no_underline,
                              unicode_code_texts());
        } else {
            write_wp_line(text, out, replacement_code_count, no_underline);
        }
    } else {
        output_line(text, out, no_underline);
    }
}

void write_newline(plat::fs::Stream* out)
{
    // write_line leaves its remainder in the string, so it needs one it may change. A lone line
    // feed skips the search for a break and goes to end_line.
    std::string feed = "\n";
    write_line(feed, out, false);
}

void output_line(std::string& text, plat::fs::Stream* out, bool no_underline)
{
    write_target_line(LineTarget::printer, text, out, replacement_code_count, no_underline);
}

void write_wp_line(std::string& text, plat::fs::Stream* out, int code_count, bool no_underline)
{
    write_target_line(LineTarget::wp_file, text, out, code_count, no_underline);
}

void write_screen_line(std::string& text)
{
    write_target_line(LineTarget::screen, text, nullptr, replacement_code_count, false);
}

void start_printed_line(plat::fs::Stream* out)
{
    OutputState& state = output_state;
    // Lets write_target_line call this for every piece of text: on an open line it does nothing.
    if (!state.line_started)
        return;
    state.line_started = 0;
    put_text(BEGIN_TEXT, out);
    if (on_right_column() && !measuring)
        copy_left_column_line(out);
    state.restore_attributes = 1;
    // A negative LEFT_MARGIN counts as 0.
    const std::string margin =
        IND_CODE == 1 ? LM_TEXT : std::string(static_cast<std::size_t>(std::max<int>(0, LEFT_MARGIN)), ' ');
    put_text(margin, out);
    // The margin counts towards the column, LM_TEXT with one column per byte; BEGIN_TEXT does not
    // count.
    state.column = static_cast<std::int16_t>(state.column + margin.size());
}

std::string make_indent(int n)
{
    std::string indent;
    if (space_text.empty())
        return indent;
    // The size is tested before each copy, so the limit is not passed and no copy is cut in two.
    // An `n` of zero or less gives an empty indent.
    for (int i = 0; i < n && indent.size() + space_text.size() <= LINE_BUFFER_SIZE; ++i)
        indent += space_text;
    return indent;
}

void write_column_width(int width, plat::fs::Stream* out)
{
    // A width of 37 is written as "37" and CR LF, straight to the stream without the encoding
    // put_text gives the line's bytes. Without a stream there is no page file and nothing is
    // written.
    if (out)
        out->write(std::to_string(width).append(COLUMN_LINE_END));
}

}  // namespace veldor
