#include "layout/page_flow.h"

#include "layout/heading_layout.h"
#include "layout/heading_punctuation.h"
#include "layout/line_output.h"
#include "layout/page_assembly.h"
#include "layout/page_pause.h"
#include "options/layout_options.h"
#include "pagesort/page_sort.h"
#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/page_refs.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

// Roman page numbers are written only up to this value; beyond it the number is decimal.
constexpr std::int32_t ROMAN_PAGE_LIMIT = 3000;

void line_break(plat::fs::Stream* out, int level, int wrap) { emit_text("\n", out, level, wrap); }

void show_progress_page()
{
    if (!output_state.progress_window)
        return;
    window_title(*output_state.progress_window,
                 "Printing page number " + std::to_string(output_state.current_page), 2);
}

std::string page_number_text()
{
    const std::int32_t page = output_state.current_page;
    if (ROMAN == 1 && page >= 1 && page <= ROMAN_PAGE_LIMIT)
        return value_to_roman(page);
    return std::to_string(page);
}

// Blank lines down to the page number's line, then the number, centred in one column.
void write_page_number(plat::fs::Stream* out)
{
    OutputState& state = output_state;
    const int limit = PAGE_LENGTH - PN_GAP - 1;
    int level = run_on_pending ? state.current_level : -1;
    emit_text({}, out, level, 0);
    // The foot is single-spaced, as the blank lines of a page's end are: the number stands on
    // its own row whatever the entries' spacing, and the page keeps its length.
    const ScopedValue spacing{LINE_SPACE, std::int16_t{1}};
    // A run-on line the page ended in is ended first: the number never goes on its end.
    if (!state.line_started) {
        line_break(out, level, 0);
        emit_text({}, out, -1, 0);
        level = -1;
    }
    // The text's lines, the last one ended here too, count; the blank lines below them do not.
    const std::int32_t printed = state.lines_printed;
    while (state.lines_on_page < limit) {
        const std::int32_t before = state.lines_on_page;
        line_break(out, level, 0);
        emit_text({}, out, -1, 0);
        level = -1;
        if (state.lines_on_page == before)
            break;
    }
    state.lines_printed = printed;
    const std::string number = page_number_text();
    std::string text;
    if (TWO_COLUMN == 0) {
        const int spaces = (RIGHT_MARGIN - LEFT_MARGIN - static_cast<int>(number.size())) / 2;
        text.assign(static_cast<std::size_t>(std::max(spaces, 0)), ' ');
    }
    emit_text(text + number, out, -1, 0);
    line_break(out, -1, 0);
    emit_text({}, out, -1, 0);
}

// The next column of a two-column page: a left one goes into a new page file (behind the
// word-processor page break that parts it from the page before), a right one reads it.
void begin_column()
{
    OutputState& state = output_state;
    plat::fs::Stream* target = state.to_wp_file ? &state.out_file : nullptr;
    state.left_column_next = !state.left_column_next;
    if (!on_left_column()) {
        if (!open_page_file())
            fail_page_file("open");
        return;
    }
    if (state.to_wp_file && WS_PAGE == 1 && wp_type != 2 && wp_type != 3 &&
        state.current_page != FIRST_PAGE_NUMBER) {
        // Written out while still one column: the break belongs to the file, not to the
        // page file's first line.
        const ScopedValue one_column{TWO_COLUMN, std::int16_t{0}};
        wp_page_break(target);
        flush_pending_text({}, target);
    }
    // The left column's page end counts the page again, so both columns carry one number.
    --state.current_page;
    if (!create_page_file())
        fail_page_file("create");
}

// The left column's lines the right column has not reached, each with nothing beside it: a
// right column shorter than its left ends no earlier than the left.
void write_rest_of_left_column(plat::fs::Stream* out)
{
    OutputState& state = output_state;
    int level = run_on_pending ? state.current_level : -1;
    emit_text({}, out, level, 0);
    // Their lines were counted as the left column was written; the right column's open line,
    // ended by the first of them, counts.
    std::int32_t printed = state.lines_printed;
    bool line_open = !state.line_started;
    while (!page_file_used_up()) {
        line_break(out, level, 0);
        emit_text({}, out, -1, 0);
        level = -1;
        if (std::exchange(line_open, false))
            printed = state.lines_printed;
    }
    state.lines_printed = printed;
}

// The next page or column, its lines counted from its top.
void open_page()
{
    OutputState& state = output_state;
    if (TWO_COLUMN == 1)
        begin_column();
    state.lines_on_page = 0;
    if (state.to_screen)
        clear_screen();
    else
        show_progress_page();
}

// Whether the page about to start goes on with the line the page before ended in: its first
// slot's locators were to join that line, and the page's end ended it. Where pages do not end
// lines the line goes on instead, as the screen's pages run on from one to the next.
bool entry_goes_on_over_page_end(std::int32_t n)
{
    return joined_pending && n > 0 && (page_sort_table.front().kind & SLOT_JOINED) != 0 &&
           pages_end_lines() && !output_state.to_screen;
}

// How much of the text a page ended inside was left for the next page, the last time one did.
std::size_t text_left_at_last_turn = std::string::npos;

// The text waiting to be written when a page ends inside it, with what it belongs to, set aside
// while the page's foot and the next page's head are written.
struct HeldText {
    std::string text;
    std::int16_t level;
    std::int16_t wrap;
    bool wrap_over_row;
    std::shared_ptr<const TextOwner> owner;

    static HeldText take()
    {
        OutputState& state = output_state;
        HeldText held{std::exchange(state.line_buffer, {}), state.pending_level,
                      state.pending_wrap, end_row_wrap_over, std::move(pending_text_owner)};
        pending_text_owner.reset();
        return held;
    }
};

std::vector<std::string_view> views_of(const std::vector<std::string>& headings)
{
    return {headings.begin(), headings.end()};
}

// The head of a page that begins inside the text `held`, below its top margin: the headings its
// text goes on under. For text inside an entry (a line that goes on with the line before, or one
// after some of the entry's own) its headings marked as continued whatever CONTINUED_FLAG says, or
// it would read as an entry of its own; page references or cross-references go on behind them on
// their line. Text that begins an entry has the headings it shares continued as at any page's top.
PageTurn write_head_of_turned_page(const HeldText& held, bool wrap_over)
{
    plat::fs::Stream* out = current_output_stream();
    const TextOwner* owner = held.owner.get();
    const bool continuous = output_state.to_wp_file && WS_PAGE == 3;
    if (!owner || owner->headings.empty())
        return PageTurn::line_ended;
    if (wrap_over || owner->inside_entry) {
        const bool line_open = wrap_over && owner->after_headings;
        write_continued_headings(views_of(owner->headings), line_open, out);
        if (line_open) {
            append_entry_to_pages(owner->shared, owner->level_count, out);
            append_page_gap(out, output_state.pending_wrap);
            return PageTurn::line_open;
        }
    } else if (CONTINUED_FLAG == 1 && !continuous) {
        write_continued_headings(views_of(owner->headings), false, out);
    }
    emit_text({}, out, -1, 0);
    return PageTurn::line_ended;
}

// Whether the head of a page that begins inside the text `held` leaves the page a line of it:
// a page its margins leave a line or two goes on with the text alone, or it would run past its
// length.
bool head_leaves_room(const HeldText& held, bool wrap_over)
{
    std::int64_t lines = 0;
    bool shares_line = false;
    {
        MeasuredLines measure;
        shares_line = write_head_of_turned_page(held, wrap_over) == PageTurn::line_open;
        lines = measure.lines();
    }
    const std::int64_t text_line = shares_line ? 0 : LINE_SPACE;
    return output_state.lines_on_page + lines + text_line <= page_bottom();
}

}  // namespace

void reset_page_flow()
{
    page_text_guarded = false;
    page_holds_text = false;
    text_left_at_last_turn = std::string::npos;
}

std::int32_t page_bottom()
{
    std::int32_t bottom = PAGE_LENGTH - BOTTOM_MARGIN - LINE_SPACE;
    // A layout file may put the number's line above the bottom margin.
    if (PAGE_NUMBER == 1)
        bottom = std::min<std::int32_t>(bottom, PAGE_LENGTH - PN_GAP - 1);
    return bottom;
}

bool pages_end_lines()
{
    return !(output_state.to_wp_file && WS_PAGE == 3) || PAGE_NUMBER == 1 || TWO_COLUMN == 1;
}

PageStart begin_page(std::int32_t n)
{
    text_left_at_last_turn = std::string::npos;
    open_page();
    PageStart start;
    start.entry_goes_on = entry_goes_on_over_page_end(n);
    {
        const ScopedValue frame{page_text_guarded, false};
        start.line_begun = start_page(current_output_stream(), start.entry_goes_on);
    }
    page_holds_text = false;
    return start;
}

bool end_page_or_column()
{
    OutputState& state = output_state;
    // The page's own text first: a line of it that does not fit ends the page before this one.
    emit_text({}, current_output_stream(), run_on_pending ? state.current_level : -1, 0);
    const ScopedValue frame{page_text_guarded, false};
    plat::fs::Stream* out = current_output_stream();
    if (on_right_column())
        write_rest_of_left_column(out);
    if (PAGE_NUMBER == 1) {
        show_progress_page();
        if (!on_left_column())
            write_page_number(out);
    }
    ++state.current_page;
    end_page(out, run_on_pending, RUNON == 1 && state.current_level > RUNON_LEVEL);
    flush_pending_text({}, out);
    // The sheet is done only once its right column is.
    const bool abandoned =
        output_abandoned || (!on_left_column() && pause_between_pages());
    if (TWO_COLUMN == 1) {
        if (!on_left_column())
            remove_page_file();
        else if (!close_page_file())
            fail_page_file("write");
    }
    return !abandoned;
}

PageTurn turn_page_before_line(bool wrap_over)
{
    OutputState& state = output_state;
    // A page whose top margin leaves no line for text takes what it is given as it is: the next
    // would hold no more.
    if (!page_text_guarded || !page_holds_text ||
        state.lines_on_page + LINE_SPACE <= page_bottom() ||
        top_margin_lines() + LINE_SPACE > page_bottom())
        return PageTurn::none;
    const HeldText held = HeldText::take();
    // A page that took none of the text on under its head gets none: the next takes some.
    const bool text_went_on = held.text.size() != text_left_at_last_turn;
    text_left_at_last_turn = held.text.size();
    if (!end_page_or_column()) {
        output_abandoned = true;
        return PageTurn::abandoned;
    }
    open_page();
    PageTurn turn = PageTurn::line_ended;
    {
        const ScopedValue frame{page_text_guarded, false};
        write_top_margin(current_output_stream());
        if (text_went_on && head_leaves_room(held, wrap_over))
            turn = write_head_of_turned_page(held, wrap_over);
    }
    page_holds_text = false;
    if (turn == PageTurn::line_open)
        state.line_buffer += held.text;
    else
        state.line_buffer = held.text;
    state.pending_level = held.level;
    state.pending_wrap = held.wrap;
    end_row_wrap_over = held.wrap_over_row;
    pending_text_owner = held.owner;
    return turn;
}

}  // namespace veldor
