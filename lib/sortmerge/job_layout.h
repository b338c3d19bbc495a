#pragma once
// Where the screen of a job of the index program (the sort, the merge) puts what it shows.
// Under the title the job's lines run down the screen: each batch's line with its progress
// under it, and at the end the closing lines. The last report (what it names and what is
// wrong) stands at the bottom of the screen, and the next report replaces it whole. The lines
// never reach the report: at the row above it they scroll up, as a console's lines do, so that
// the closing lines and their prompt are written over progress lines and the last report stays
// readable beside them at any size. While the job runs, the bottom row says how to interrupt it
// wherever no report covers it. A change of the screen's size is followed at the job's next
// line, and at once while the job waits for a key.

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/screen.h"
#include "console/screen_redraw.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct JobLayout {
    // A job's screen is up.
    bool active = false;
    // The first row of the job's lines.
    int first_row = 0;
    // The row the job's lines go on at. The layout keeps it itself: a smaller screen puts the
    // cursor inside it, on a row of older lines, when the job's row was below its new bottom.
    int row = 0;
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
inline JobLayout job_layout;

inline void reset_job_layout() { job_layout = {}; }

// A job's screen for as long as it lives: the job's lines start at the cursor's row, under the
// title, and the bottom row says how to interrupt. A job run inside another (the cross-reference
// check's sort at the end of a merge) gives the outer one's layout back when it ends.
class JobScreen {
public:
    JobScreen();
    ~JobScreen();
    JobScreen(const JobScreen&) = delete;
    JobScreen& operator=(const JobScreen&) = delete;

private:
    JobLayout outer_;
};

// Room for `count` rows of the job's lines from the cursor's row: the lines scroll up as far
// as needed, the cursor with them. A change of the screen's size is followed first. Nothing
// outside a job's screen.
void job_line_room(int count);
// The cursor to the start of the job's next line (outside a job's screen, a line feed).
void job_new_line();
// A line of its own, cleared to its end, and the cursor to the start of the next.
template <typename... A>
void job_line(std::string_view format, const A&... args)
{
    job_line_room(1);
    cprintf(format, args...);
    clear_to_eol();
    job_new_line();
}

// The lines of a report under "Index - <path>": the path's line, the non-empty texts and the
// message.
std::vector<std::string> index_report_lines(std::string_view index_path, std::string_view text1,
                                            std::string_view text2, std::string_view message);
// Shows `lines` as the last report, each on rows of its own (what the rows kept for a report
// cannot hold is cut), in place of the report before. The cursor stays where the job's lines
// go on.
void show_job_report(std::vector<std::string> lines);

// The bottom row no longer says how to interrupt: the job is over.
void end_interrupt_message();

// For as long as it lives, a wait for a key while the job runs (the user stopped to read a
// report, or a message in a box) lays the lines and the last report out again at once at a
// new size, as the job's next line would; a box open over them stays on top.
// Made where the answer goes: the cursor goes back there. Nothing outside a job's screen.
class JobLinesWhileWaiting {
public:
    JobLinesWhileWaiting();

private:
    std::optional<ShownWhileWaiting> shown_;
};
// Such a wait, with no prompt of its own.
KeyCode wait_under_job_lines();

// A question the job asks while it runs (whether to abandon it), written at the cursor or, on
// `own_row`, at the start of a row of its own under the cursor's, the lines scrolling up for it.
class JobQuestion {
public:
    explicit JobQuestion(bool own_row);
    // Answered so that the job goes on: what the question and its answer wrote is cleared, so
    // that no part of it shows on beside the progress written there next, and the cursor goes
    // back where the job's lines go on.
    void take_back() const;

private:
    int column_;
    int row_;
    int question_column_;
    int question_row_;
};

// The closing lines: the title in bright, each line after a blank row, and the prompt (when
// the job waits) after the title or, with lines, on a row of its own after a blank one.
struct ClosingLines {
    std::string title;
    std::vector<std::string> lines;
    bool prompt = false;
    // The row of the title once shown.
    int top = 0;
};
// What the closing lines add of `left`, the lines naming the batches the job left in the order
// met: nothing when the last report names one of them; else the last, whose report a later one
// (entries the same except for case) replaced, so that the job's last screen still says what it
// left beside its closing line.
std::vector<std::string> batch_left_closing_lines(const std::vector<std::string>& left);
// Writes the closing lines where the job's lines go on, the lines above scrolling up when the
// rows left above the report do not hold them.
void show_closing_lines(ClosingLines& closing);
// For as long as it lives, a wait for a key under the closing lines (at their prompt, or at a
// box the job shows after them) lays out again at a new size the closing lines (over the
// progress lines above them where they no longer fit) and the last report under them; a box
// stays on top.
class ClosingLinesWhileWaiting {
public:
    explicit ClosingLinesWhileWaiting(ClosingLines& closing);

private:
    ShownWhileWaiting shown_;
};
// The wait for a key at the prompt of the closing lines, as press_any_key waits, under them.
KeyCode wait_under_closing_lines(ClosingLines& closing);

}  // namespace veldor
