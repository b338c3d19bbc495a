#include "layout/heading_layout.h"

#include "layout/heading_punctuation.h"
#include "options/layout_options.h"
#include "layout/line_output.h"
#include "locators/locator_format.h"
#include "state/output_state.h"
#include "layout/output_target.h"
#include "layout/page_assembly.h"
#include "layout/page_pause.h"
#include "pagesort/page_sort.h"
#include "codes/replacement_codes.h"

#include "codes/coded_text.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/page_refs.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace veldor {
namespace {

// A note file line is cut at an entry's length.
constexpr std::size_t NOTE_LINE_LIMIT = 3004;
// Roman page numbers are written only up to this value; beyond it the number is decimal.
constexpr std::int32_t ROMAN_PAGE_LIMIT = 3000;

std::string_view punct_row(const PunctTable& table, int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= table.size())
        return {};
    return table[static_cast<std::size_t>(level)];
}

std::string_view level_row(const LevelTable& table, int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= HEADING_LEVELS)
        return {};
    return table[static_cast<std::size_t>(level)];
}

void line_break(plat::fs::Stream* out, int level, int wrap) { emit_text("\n", out, level, wrap); }

// The last line of a page that entries may begin on.
std::int32_t page_bottom() { return PAGE_LENGTH - BOTTOM_MARGIN - LINE_SPACE; }

bool is_see_also(std::int16_t kind) { return (kind & SLOT_SEE_ALSO) != 0; }

bool run_on_now() { return RUNON == 1 && output_state.current_level > RUNON_LEVEL; }

int wrap_for(bool runon) { return runon ? 0 : WRAP_INDENT; }

void show_progress_page()
{
    if (!output_state.progress_window)
        return;
    window_title(*output_state.progress_window,
                 "Printing page number " + std::to_string(output_state.current_page), 2);
}

// Whether the locator takes the place of this part (page references before the last
// subheading).
bool locator_in_place(const PageSortSlot& slot, int part)
{
    return page_refs_before_last_subheading == 1 && part == slot.level_count - 1 &&
           !is_see_also(slot.kind) && !slot.locator.empty();
}

// The brace group at the front of part 0 that goes in front of the locator, and the rest.
struct PlacedPart {
    std::string front;
    std::string_view rest;
};
PlacedPart place_locator(std::string_view text, int part)
{
    PlacedPart placed;
    placed.rest = text;
    if (part == 0 && text.starts_with('{')) {
        const std::size_t close = text.find('}');
        if (close != std::string_view::npos) {
            placed.front = std::string(text.substr(0, close + 1));
            placed.rest = text.substr(close + 1);
        }
    }
    return placed;
}

std::string part_text(std::string_view text, const PageSortSlot& slot, int part)
{
    if (!locator_in_place(slot, part))
        return std::string(text);
    // Written as it is anywhere else: separators, ranges and volumes as the layout sets them.
    format_locator(slot.locator, false);
    return place_locator(text, part).front + format_locator_state.output.text;
}

// The index heading, or the note file's lines in place of one that begins with "NOT".
void write_heading(const std::string& heading, plat::fs::Stream* out)
{
    if (heading.starts_with("NOT")) {
        plat::fs::Stream notes = plat::fs::fopen(note_file_path, "rt");
        std::string line;
        while (notes.is_open() && notes.read_line(line, NOTE_LINE_LIMIT + 1)) {
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            emit_text(line, out, -1, 0);
            line_break(out, -1, 0);
        }
    } else {
        emit_text(heading, out, -1, 0);
    }
    emit_text(TITLE_LINEFEED, out, -1, 0);
    line_break(out, -1, 0);
}

// Leading line feeds go from a letter header at the top of a page; true when nothing is left.
bool trim_letter_header(PageSortSlot& slot)
{
    std::string_view& text = slot.parts[0];
    while (text.starts_with('\n'))
        text.remove_prefix(1);
    return text.empty();
}

// Lines the rest of a slot needs from `level` on, measured before it is laid out, its lines
// indented to `indent_level`.
std::int64_t lines_needed(const PageSortSlot& slot, int level, int wrap, int indent_level)
{
    std::int64_t width = 0;
    for (int part = level; part < slot.level_count; ++part)
        width += printed_width(slot.parts[static_cast<std::size_t>(part)]) + 2;
    if ((slot.kind & SLOT_LOCATORS) != 0)
        width += printed_width(slot.locator) + slot.trailing_comma + PAGE_GAP +
                 printed_width(slot.trailing_pages);
    const std::int64_t room = static_cast<std::int64_t>(RIGHT_MARGIN) -
                              static_cast<std::int64_t>(indent_level) * HEAD_INDENT -
                              wrap;
    if (room <= 0)
        return INT64_MAX;
    return static_cast<std::int64_t>(LINE_SPACE) * width / room;
}

// Lines from the current one down that the text still waiting on it and the rest of a slot
// fill: their words wrapped between blanks from where the line has got to, each wrap-over line
// at `level`'s indentation and `wrap`. A slot run on behind an open line, or behind a heading on
// its line, takes the room that line has left; the estimate by widths alone did not see it.
// With `own_line` the parts begin a line of their own at `level`'s indentation instead, below
// group headings still to be set out.
std::int64_t lines_filled(const PageSortSlot& slot, int level, int wrap, bool own_line = false)
{
    const OutputState& state = output_state;
    const std::string& pending = state.line_buffer;
    const std::size_t feed = pending.rfind('\n');
    std::string text = own_line                      ? std::string()
                       : feed == std::string::npos ? pending
                                                   : pending.substr(feed + 1);
    for (int part = level; part < slot.level_count; ++part)
        text += std::string(slot.parts[static_cast<std::size_t>(part)]) + ", ";
    if ((slot.kind & SLOT_LOCATORS) != 0) {
        const std::string gap(static_cast<std::size_t>(std::max<int>(PAGE_GAP, 0)) + 1, ' ');
        text += gap + std::string(slot.locator) + "; ";
        if (!slot.trailing_pages.empty())
            text += gap + std::string(slot.trailing_pages) + "; ";
    }
    const std::int64_t level_indent =
        static_cast<std::int64_t>(own_line ? level : state.current_level) * HEAD_INDENT;
    const std::int64_t indent = level_indent + std::max(wrap, 0);
    if (RIGHT_MARGIN - indent <= 0)
        return INT64_MAX;
    std::int64_t column = own_line ? std::max<int>(LEFT_MARGIN, 0) + level_indent
                          : feed != std::string::npos || state.line_started ? 0
                                                                            : state.column;
    std::int64_t lines = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t word = text.find_first_not_of(' ', at);
        if (word == std::string::npos)
            break;
        const std::size_t end = std::min(text.find(' ', word), text.size());
        const auto gap = static_cast<std::int64_t>(word - at);
        const auto length = static_cast<std::int64_t>(printed_width(text.substr(word, end - word)));
        if (column + gap + length < RIGHT_MARGIN) {
            column += gap + length;
        } else {
            ++lines;
            column = indent + length;
        }
        at = end;
    }
    return static_cast<std::int64_t>(LINE_SPACE) * lines;
}

// The text between an entry's heading and its page references.
void append_entry_to_pages(const PageSortSlot& slot, plat::fs::Stream* out)
{
    if (USE_ENTRY_PAGE_TABLE == 1)
        append_punctuation(level_row(ENTRY_PAGE_TABLE, slot.shared), slot.level_count, out);
    else
        append_punctuation(END_PUNCT, slot.level_count, out);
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
void begin_column(plat::fs::Stream* target)
{
    OutputState& state = output_state;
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

// The end of a finished page: the number, the page's foot and the pause. False on abandon.
bool finish_page(plat::fs::Stream* out)
{
    OutputState& state = output_state;
    if (on_right_column())
        write_rest_of_left_column(out);
    if (PAGE_NUMBER == 1) {
        show_progress_page();
        if (!on_left_column())
            write_page_number(out);
    }
    ++state.current_page;
    end_page(out, run_on_pending, run_on_now());
    flush_pending_text({}, out);
    // The sheet is done only once its right column is.
    return !screen_output_abandoned && (on_left_column() || !pause_between_pages());
}

// Whether a full page goes on instead of ending. On the screen its last lines are written out
// before it ends: when they ran on to a new screen page, that page takes the entries after
// them, as it does when an entry runs on while the page is being filled.
bool screen_page_goes_on(plat::fs::Stream* out, std::int32_t n)
{
    OutputState& state = output_state;
    if (!state.to_screen || n <= state.hold_back)
        return false;
    const unsigned run_on = screen_pages_run_on;
    flush_pending_text({}, out);
    return screen_pages_run_on != run_on && state.lines_on_page < page_bottom();
}

// Whether the page about to start goes on with the line the page before ended in: its first
// slot's locators were to join that line, and the page's end ended it. A file without page
// ends goes on with the line instead, as the screen's pages run on from one to the next.
bool entry_goes_on_over_page_end(std::int32_t n)
{
    const OutputState& state = output_state;
    return joined_pending && n > 0 && (page_sort_table.front().kind & SLOT_JOINED) != 0 &&
           !(state.to_wp_file && WS_PAGE == 3) && !state.to_screen;
}

// Lays out the slot at `at`; `n` slots from there on are in the table. False when the page
// ends before it.
class SlotLayout {
public:
    // `goes_on_at_page_start`: the page's start wrote the slot's heading again, continued,
    // for the locators that were to join the line the page before ended in.
    SlotLayout(plat::fs::Stream* out, std::size_t at, std::int32_t n, bool page_empty,
               bool indented_by_page_start, bool goes_on_at_page_start)
        : out_(out), at_(at), n_(n), page_empty_(page_empty),
          indented_by_page_start_(indented_by_page_start),
          goes_on_at_page_start_(goes_on_at_page_start), bottom_(page_bottom())
    {
    }

    bool letter_header();
    bool entry();

private:
    PageSortSlot& slot() const { return page_sort_table[at_]; }
    PageSortSlot* next() const { return n_ >= 2 ? &page_sort_table[at_ + 1] : nullptr; }
    bool no_room(std::int64_t lines) const
    {
        return !page_empty_ && lines > bottom_ - output_state.lines_on_page;
    }
    // Lines ended in the text still waiting to be written: the page's count leaves them out.
    static std::int64_t waiting_lines()
    {
        const std::string& pending = output_state.line_buffer;
        return std::count(pending.begin(), pending.end(), '\n') * LINE_SPACE;
    }
    // Text stands on the line being written, which has not ended.
    static bool line_open()
    {
        const OutputState& state = output_state;
        const std::string& pending = state.line_buffer;
        const std::size_t feed = pending.rfind('\n');
        if (feed != std::string::npos)
            return feed + 1 < pending.size();
        return !pending.empty() || (!state.line_started && state.column > 0);
    }
    // The entry's own line lies below the page's last line for entries: its lines end when
    // the next text comes, so the count leaves out the line ends still waiting.
    bool no_line_left() const
    {
        return !page_empty_ && output_state.lines_on_page + waiting_lines() + LINE_SPACE >
                                   static_cast<std::int64_t>(bottom_);
    }
    bool next_sets_out_headings() const;
    // True when it set out any.
    bool group_headings();
    void remaining_parts();
    void locators();
    void end_of_entry();

    plat::fs::Stream* out_;
    std::size_t at_;
    std::int32_t n_;
    bool page_empty_;
    bool indented_by_page_start_;
    bool goes_on_at_page_start_;
    std::int32_t bottom_;

    int next_shared_ = 0;
    std::int16_t next_kind_ = 0;
    bool runon_ = false;
    int wrap_ = 0;
    bool joined_ = false;
    bool group_run_on_ = false;
    bool head_run_on_ = false;
    int level_ = 0;
};

bool SlotLayout::letter_header()
{
    std::int64_t room = static_cast<std::int64_t>(bottom_) - 4 * LINE_SPACE - LINE_GAP;
    if (n_ > 2)
        room -= page_sort_table[at_ + 2].shared - page_sort_table[at_ + 1].shared;
    if (!page_empty_ && output_state.lines_on_page > room)
        return false;
    emit_text(slot().parts[0], out_, -1, 0);
    line_break(out_, -1, 0);
    return true;
}

bool SlotLayout::entry()
{
    OutputState& state = output_state;
    PageSortSlot& s = slot();
    if (PageSortSlot* following = next()) {
        next_shared_ = following->shared;
        next_kind_ = following->kind;
    }
    if (no_line_left() ||
        no_room(static_cast<std::int64_t>(next_shared_ - s.shared + 2) * LINE_SPACE))
        return false;

    runon_ = run_on_now();
    wrap_ = wrap_for(runon_);
    joined_ = (next_kind_ & SLOT_JOINED) != 0;
    // With the page references in front of the last subheading a line holds one entry's
    // references: nothing can join them behind the subheading.
    if (joined_ && (MERGE_PAGE_NUMBERS == 0 || page_refs_before_last_subheading == 1)) {
        // The next entry prints its last heading part again with its own locators: it joins
        // no line, also when a page's end carries it over to the next table.
        joined_ = false;
        PageSortSlot& following = *next();
        following.kind = static_cast<std::int16_t>(following.kind & ~SLOT_JOINED);
        if (following.shared > 0)
            --following.shared;
        next_shared_ = following.shared;
    }
    if (joined_ && runon_)
        next_shared_ = s.shared;

    // Group headings set out on lines of their own go with the rest of their slot, measured as
    // below: left at the page's foot when the rest went to the next page, they were set out
    // again there (a file without page ends too, its next page going on at once).
    const bool pages_end = !(state.to_wp_file && WS_PAGE == 3);
    const int group_levels = std::min<int>(next_shared_, s.level_count) - s.shared;
    if (group_levels > 0) {
        const int rest_level = std::max<int>(next_shared_, s.shared);
        const std::int64_t rest = pages_end ? lines_filled(s, rest_level, wrap_, true)
                                            : lines_needed(s, rest_level, wrap_, rest_level);
        if (no_room(waiting_lines() + (line_open() ? LINE_SPACE : 0) +
                    static_cast<std::int64_t>(group_levels) * LINE_SPACE + rest))
            return false;
    }

    const bool headings_set_out = group_headings();

    level_ = std::max<int>(next_shared_, s.shared);
    is_head_run_on(head_run_on_, s.shared, next_shared_);
    if (level_ < s.level_count && !run_on_pending && !head_run_on_active && !head_run_on_ &&
        !indented_by_page_start_ && wp_page_cut == 0 && !group_run_on_ && !joined_pending)
        indent_level(level_, out_, level_, wrap_);
    // The entry that goes on with a line cut at a page end is placed.
    wp_page_cut = 0;
    state.current_level = static_cast<std::int16_t>(level_);
    runon_ = run_on_now();
    wrap_ = wrap_for(runon_);

    // On the screen an entry whose headings this page shows already goes on past its foot, to
    // the next screen page, rather than showing them again there.
    const bool goes_on_past_foot = headings_set_out && state.to_screen;
    if (!goes_on_past_foot && no_room(lines_needed(s, level_, wrap_, state.current_level)))
        return false;
    // The rest of the slot keeps above the page's foot with the text still waiting, or the
    // page's last lines run onto its number's row and past its length (a file without page
    // ends has no foot).
    if (!goes_on_past_foot && pages_end &&
        no_room(waiting_lines() + lines_filled(s, level_, wrap_)))
        return false;

    // Its heading stands on the line already: the line it joins, or the top of the page, where
    // the page's start wrote it again in front of its locators, which begin anew there.
    if (goes_on_at_page_start_)
        joined_pending = false;
    if (!joined_pending && !goes_on_at_page_start_)
        remaining_parts();
    locators();
    joined_pending = joined_;
    end_of_entry();
    head_run_on_active = head_run_on_;
    return true;
}

bool SlotLayout::group_headings()
{
    OutputState& state = output_state;
    const PageSortSlot& s = slot();
    const bool any = s.shared < std::min<int>(next_shared_, s.level_count);
    for (int level = s.shared; level < next_shared_ && level < s.level_count; ++level) {
        if (run_on_pending) {
            run_on_pending = false;
            wp_page_cut = 0;
            // At a page's top the page end has ended the line already.
            if (!indented_by_page_start_)
                line_break(out_, state.current_level, wrap_);
        }
        if (level == 0 && BL_BEFORE_HEADING == 1) {
            emit_text(HEADING_LINEFEED, out_, level, wrap_);
            line_break(out_, level, wrap_);
        }
        // A heading behind the one before on its line (a group heading or a heading run on
        // into this entry) takes no indentation; the first one on a page whose start indented
        // its line takes that one.
        const bool line_open = group_run_on_ || (level == s.shared && head_run_on_active);
        if (indented_by_page_start_)
            indented_by_page_start_ = false;
        else if (!line_open)
            indent_level(level, out_, level, wrap_);
        state.current_level = static_cast<std::int16_t>(level);
        const int wrap = RUNON == 1 && HEAD_RUN_ON == 1 ? HEAD_INDENT : wrap_;
        output_heading_part(s.parts[static_cast<std::size_t>(level)], out_, level, wrap, s, level);
        group_run_on_ = false;
        if (level == s.level_count - 1)
            continue;
        append_punctuation(punct_row(HEAD_PUNCT, level), -1, out_);
        bool runs_on = false;
        if (is_head_run_on(runs_on, level, next_shared_) || FIRST_SUB_RUN == 1) {
            group_run_on_ = true;
            keep_run_on_apart(out_);
        } else {
            line_break(out_, level, wrap);
        }
    }
    return any;
}

void SlotLayout::remaining_parts()
{
    OutputState& state = output_state;
    const PageSortSlot& s = slot();
    const bool holds_see = !SEE.empty() && s.parts[0].find(SEE) != std::string_view::npos;
    int last_set_out = -1;
    for (int level = level_; level < s.level_count; ++level) {
        const std::string_view part = s.parts[static_cast<std::size_t>(level)];
        const bool last = level == s.level_count - 1;
        if (level == 0 && BL_BEFORE_HEADING == 1) {
            emit_text(HEADING_LINEFEED, out_, level, wrap_);
            line_break(out_, level, wrap_);
        }
        if (level <= NON_REPEATED && !holds_see) {
            if (level > state.current_level)
                indent_level(level, out_, level, wrap_);
            output_heading_part(part, out_, level, wrap_, s, level);
            last_set_out = level;
            if (last)
                continue;
            if (level < NON_REPEATED) {
                append_punctuation(punct_row(HEAD_PUNCT, level), -1, out_);
                line_break(out_, level, wrap_);
            } else {
                append_punctuation(punct_row(INS_HEAD_PUNCT, level), -1, out_);
            }
            continue;
        }
        if (state.pending_level == level && !head_run_on_ && !head_run_on_active)
            output_heading_part(part, out_, level, wrap_, s, level);
        else
            append_part_inline(part, out_, s, level);
        if (!last)
            append_punctuation(punct_row(INS_HEAD_PUNCT, level), -1, out_);
    }
    if (NON_REPEATED != 0 && last_set_out >= 0)
        state.current_level = static_cast<std::int16_t>(last_set_out);
}

void SlotLayout::locators()
{
    PageSortSlot& s = slot();
    const bool after_cross_reference = std::exchange(cross_reference_ends_line, false);
    if ((s.kind & SLOT_LOCATORS) == 0)
        return;
    // A see also's own page references follow its targets: they do not go on with the page
    // references the line held before them (their volumes are written anew, and the line's
    // end is no page separator to mark a change of volume on).
    const bool continues_pages = joined_pending && !is_see_also(s.kind);
    if (is_see_also(s.kind)) {
        const SeeAlsoRest rest =
            append_see_also(s, after_cross_reference, out_, wrap_, joined_pending, joined_);
        cross_reference_ends_line = rest != SeeAlsoRest::pages;
        if (rest == SeeAlsoRest::none)
            return;
    }
    if (page_refs_before_last_subheading == 1 && !is_see_also(s.kind) && s.level_count > 0) {
        // The page references stand where the last subheading stood: the text between an
        // entry and its pages parts them from the subheading that follows.
        const int last = s.level_count - 1;
        append_entry_to_pages(s, out_);
        emit_text(place_locator(s.parts[static_cast<std::size_t>(last)], last).rest, out_, last,
                  wrap_);
        return;
    }
    if (joined_pending) {
        append_text(is_see_also(s.kind) ? SEE_SEPARATOR : PAGE_SEPARATOR, out_,
                    output_state.pending_level, wrap_);
    } else {
        append_entry_to_pages(s, out_);
        std::string gap(static_cast<std::size_t>(std::max<int>(PAGE_GAP, 0)), ' ');
        if (RIGHT_JUSTIFY_PAGES == 1)
            gap += RIGHT_JUSTIFY_MARK;
        append_text(gap, out_, output_state.pending_level, wrap_);
    }
    format_locator(s.locator, continues_pages);
    append_text(format_locator_state.output.text, out_, output_state.pending_level, wrap_);
}

// Whether the next slot begins by setting out group headings on lines of their own, so that
// nothing can run on behind this one.
bool SlotLayout::next_sets_out_headings() const
{
    if (n_ < 3)
        return false;
    const PageSortSlot& following = page_sort_table[at_ + 1];
    const PageSortSlot& after = page_sort_table[at_ + 2];
    if (is_letter_header(following.kind) || is_letter_header(after.kind) ||
        (after.kind & SLOT_JOINED) != 0)
        return false;
    return after.shared > following.shared && following.shared < following.level_count;
}

void SlotLayout::end_of_entry()
{
    const PageSortSlot& s = slot();
    if (runon_ && (next_shared_ == s.shared || s.level_count == next_shared_ + 1) &&
        next_shared_ != 0 && !next_sets_out_headings()) {
        if (!joined_ && append_see_also_end(s, false, out_) == 0)
            append_run_on_separator(next_kind_, out_);
        run_on_pending = true;
        return;
    }
    if (head_run_on_ && !joined_) {
        if (append_see_also_end(s, true, out_) == 0)
            append_run_on_separator(next_kind_, out_);
        return;
    }
    if (joined_)
        return;
    const std::int16_t kind = static_cast<std::int16_t>(s.kind & ~SLOT_JOINED);
    if (kind == SLOT_LOCATORS)
        append_text(LOCATOR_END_PUNCT, out_, output_state.pending_level, wrap_);
    if (s.see_flag != 0)
        append_text(XREF_END_PUNCT, out_, output_state.pending_level, wrap_);
    if (kind != SLOT_LETTER_HEADER) {
        append_see_also_end(s, false, out_);
        append_text(END_TEXT, out_, output_state.pending_level, wrap_);
    }
    line_break(out_, output_state.current_level, wrap_);
    run_on_pending = false;
}

}  // namespace

void reset_heading_layout()
{
    run_on_pending = false;
    head_run_on_active = false;
    joined_pending = false;
    cross_reference_ends_line = false;
    note_file_path.clear();
}

void set_note_file(std::string_view index_path) { note_file_path = std::string(index_path) + ".NOT"; }

void output_heading_part(std::string_view text, plat::fs::Stream* out, int level, int wrap,
                         const PageSortSlot& slot, int part)
{
    emit_text(part_text(text, slot, part), out, level, wrap);
}

void append_part_inline(std::string_view text, plat::fs::Stream* out, const PageSortSlot& slot,
                        int part)
{
    const std::string placed = part_text(text, slot, part);
    OutputState& state = output_state;
    if (state.line_buffer.size() + 2 + placed.size() > PENDING_TEXT_LIMIT)
        emit_text(placed, out, part, state.pending_wrap);
    else
        append_text(placed, out, state.pending_level, state.pending_wrap);
}

std::int32_t layout_heading_block(plat::fs::Stream* out, std::int32_t n, std::string& heading)
{
    OutputState& state = output_state;
    const bool page_started = !state.page_open;
    bool page_indented = false;
    bool goes_on = false;
    if (page_started) {
        state.lines_on_page = 0;
        if (state.to_screen)
            clear_screen();
        else
            show_progress_page();
        goes_on = entry_goes_on_over_page_end(n);
        page_indented = start_page(out, goes_on);
    }
    if (!heading.empty()) {
        write_heading(heading, out);
        heading.clear();
    }
    std::size_t at = 0;
    if (n > 0 && is_letter_header(page_sort_table[0].kind) &&
        !(state.to_wp_file && WS_PAGE == 3) && trim_letter_header(page_sort_table[0])) {
        at = 1;
        --n;
    }
    bool page_empty = page_started;
    do {
        while (n > state.hold_back && (page_empty || state.lines_on_page < page_bottom())) {
            if (check_print_interrupt(0) == 1 || screen_output_abandoned)
                return -1;
            const PageSortSlot& slot = page_sort_table[at];
            // The page's start began the line of an entry that continues headings.
            const bool indented_by_page_start = page_indented && page_empty;
            SlotLayout layout(out, at, n, page_empty, indented_by_page_start,
                              goes_on && page_empty);
            const bool laid_out =
                is_letter_header(slot.kind) ? layout.letter_header() : layout.entry();
            if (!laid_out)
                break;
            page_empty = false;
            --n;
            ++at;
        }
        state.page_open = n == state.hold_back && state.hold_back != 0;
    } while (!state.page_open && screen_page_goes_on(out, n));
    if (screen_output_abandoned)
        return -1;
    if (!state.page_open && !finish_page(out))
        return -1;
    return carry_over_slots(static_cast<std::int32_t>(at));
}

std::int32_t lay_out_page(std::int32_t n, std::string& heading)
{
    OutputState& state = output_state;
    plat::fs::Stream* target = state.to_wp_file ? &state.out_file : nullptr;
    if (TWO_COLUMN != 1)
        return layout_heading_block(target, n, heading);
    // A column left open for the entries still to be read goes on; only a finished page
    // makes way for the next column.
    if (!state.page_open)
        begin_column(target);
    if (!on_left_column()) {
        const std::int32_t left = layout_heading_block(target, n, heading);
        if (!state.page_open)
            remove_page_file();
        return left;
    }
    const bool to_screen = state.to_screen;
    state.to_screen = false;
    const std::int32_t left = layout_heading_block(&state.column_file, n, heading);
    state.to_screen = to_screen;
    if (!state.page_open && !close_page_file())
        fail_page_file("write");
    return left;
}

}  // namespace veldor
