#pragma once
// The pending text of the output state written out as physical lines: wrapped at the right
// margin, wrap-over lines indented, each line begun with BEGIN_TEXT and the left margin, the
// replacement codes' texts turned into their codes, bold and underline (or italics) switched at
// the markers, the gap before right-justified page numbers filled, and each line ended with the
// line-feed codes. One line writer each for the printer, a word-processor file and the screen.
//
// `out` is the stream written (the word-processor file, or the page file of a left column);
// none means the printer.

#include "platform/files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The pending text may grow up to this many bytes before it is written out.
inline constexpr std::size_t PENDING_TEXT_LIMIT = 19995;

// Whether the line in progress is a wrap-over line, so that it ends with the wrap-over row of
// END_TABLE (IND_CODE 1); line feeds at the front of a pending text go back to the first-line row.
inline bool end_row_wrap_over = false;

// What a text of the pending line belongs to: its entry's headings written in full before it.
// Should a page end inside the text, the next page goes on under them.
struct TextOwner {
    std::vector<std::string> headings;
    // The entry's own text (not only the levels it shares with the entry before) stands before it.
    bool inside_entry = false;
    // It is the entry's page references or cross-references: every heading of it stands before.
    bool after_headings = false;
    // The entry's shared levels and level count, which choose the text between its heading and
    // its page references.
    std::int16_t shared = 0;
    std::int16_t level_count = 0;
};
// The owner the layout gives each text it puts on the pending line from now on; none outside
// an entry.
inline std::shared_ptr<const TextOwner> next_text_owner;
// The owner of the pending text: where pieces of several owners stand on it, what they share.
inline std::shared_ptr<const TextOwner> pending_text_owner;

// While one lives nothing is written: the line writer only counts the lines the text it is
// given would fill, cut as it would cut them (a word no line holds cut at the margin without
// asking), and no page ends for them. Once it ends the pending text and the line are as they were.
class MeasuredLines {
public:
    MeasuredLines();
    ~MeasuredLines();
    MeasuredLines(const MeasuredLines&) = delete;
    MeasuredLines& operator=(const MeasuredLines&) = delete;

    // The page's lines the text given so far fills from where the measure began: the pending
    // text written out, a line it leaves open counted whole.
    std::int64_t lines();

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// At the start of an output: a fresh line, plain type.
void begin_line_output();

// Whether a left column is being written into the page file, or a right column beside it.
bool on_left_column();
bool on_right_column();

// Writes out the pending text (wrapped with the pending wrap, unless that is -1), then makes
// `text` the pending text at `level` with wrap-over `wrap`.
void emit_text(std::string_view text, plat::fs::Stream* out, int level, int wrap);
// Appends to the pending text while it stays under PENDING_TEXT_LIMIT bytes, else emit_text.
void append_text(std::string_view text, plat::fs::Stream* out, int level, int wrap);
// A blank behind the pending text unless it ends in one: a heading run on behind another, its
// punctuation whatever the layout gives, never meets it.
void keep_run_on_apart(plat::fs::Stream* out);
// Writes the pending text as lines, then makes `next` the pending text.
void flush_pending_text(std::string_view next, plat::fs::Stream* out);

// Writes one physical line from the front of `text` to the output's target and leaves the
// rest in `text`.
void write_line(std::string& text, plat::fs::Stream* out, bool no_underline);
void write_newline(plat::fs::Stream* out);
// The three line writers. A line that has begun and cannot take the next word writes nothing
// and leaves `text` as it was; the caller begins a new line.
void output_line(std::string& text, plat::fs::Stream* out, bool no_underline);
// Replaces the codes below `code_count`.
void write_wp_line(std::string& text, plat::fs::Stream* out, int code_count,
                   bool no_underline = false);
void write_screen_line(std::string& text);

// Begins a line once the last one has ended: BEGIN_TEXT, on a right column the left column's
// line, then the left margin (LEFT_MARGIN spaces, or LM_TEXT with IND_CODE 1).
void start_printed_line(plat::fs::Stream* out);
// `n` copies of space_text, at most a line buffer's worth.
std::string make_indent(int n);
// The width line of the page file: decimal digits and CR LF.
void write_column_width(int width, plat::fs::Stream* out);

}  // namespace veldor
