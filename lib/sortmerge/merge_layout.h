#pragma once
// Where the merge's screen puts what it shows. Under the title the merge's lines run down the
// screen: each batch's line with its progress under it, and at the end the closing lines. The
// last report (what it names and what is wrong) stands at the bottom of the screen, and the
// next report replaces it whole. The lines never reach the report: at the row above it they
// scroll up, as a console's lines do, so that the closing lines and their prompt are written
// over progress lines and the last report stays readable beside them at any size. While the
// merge runs, the bottom row says how to interrupt it wherever no report covers it.

#include "console/key_codes.h"

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct MergeLayout {
    // The first row of the merge's lines.
    int first_row = 0;
    // The last report's lines, and the rows kept for it at the bottom: what it takes at the
    // screen's width, at least those of a report of two entries.
    std::vector<std::string> report;
    int report_rows = 0;
    // The bottom row says how to interrupt.
    bool interrupt_shown = false;
    // The screen's size they were laid out at.
    int cols = 0;
    int rows = 0;
};
inline MergeLayout merge_layout;

inline void reset_merge_layout() { merge_layout = {}; }

// The merge's lines start at `first_row` under the title; the bottom row says how to
// interrupt.
void start_merge_layout(int first_row);

// Room for `count` rows of the merge's lines from the cursor's row: the lines scroll up as far
// as needed, the cursor with them. A change of the screen's size is followed first.
void merge_line_room(int count);
// The cursor to the start of the merge's next line.
void merge_new_line();

// The lines of a report under "Index - <path>": the path's line, the non-empty texts and the
// message.
std::vector<std::string> index_report_lines(std::string_view index_path, std::string_view text1,
                                            std::string_view text2, std::string_view message);
// Shows `lines` as the last report, each on rows of its own (what the rows kept for a report
// cannot hold is cut), in place of the report before. The cursor stays where the merge's lines
// go on.
void show_merge_report(std::vector<std::string> lines);

// The bottom row no longer says how to interrupt: the merge is over.
void end_interrupt_message();

// The closing lines: the title in bright, each line after a blank row, and the prompt (when
// the merge waits) after the title or, with lines, on a row of its own after a blank one.
struct ClosingLines {
    std::string title;
    std::vector<std::string> lines;
    bool prompt = false;
    // The row of the title once shown.
    int top = 0;
};
// Writes the closing lines where the merge's lines go on, the lines above scrolling up when
// the rows left above the report do not hold them.
void show_closing_lines(ClosingLines& closing);
// The wait for a key at the prompt of the closing lines, as press_any_key waits: a change of
// size lays out again the closing lines (over the progress lines above them where they no
// longer fit) and the last report under them.
KeyCode wait_under_closing_lines(ClosingLines& closing);

}  // namespace veldor
