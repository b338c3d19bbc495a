#include "layout/heading_layout.h"

#include "layout/heading_punctuation.h"
#include "options/layout_options.h"
#include "layout/line_output.h"
#include "locators/locator_format.h"
#include "state/output_state.h"
#include "layout/output_target.h"
#include "layout/page_assembly.h"
#include "layout/page_flow.h"
#include "layout/page_pause.h"
#include "pagesort/page_sort.h"
#include "codes/replacement_codes.h"

#include "codes/coded_text.h"
#include "console/scoped_value.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace veldor {
namespace {

// A note file line is cut at an entry's length.
constexpr std::size_t NOTE_LINE_LIMIT = 3004;

// The output goes to the screen, whose pages run on by themselves, also while the left column of
// a two-column page is written into the page file with the screen set aside.
bool shown_on_screen = false;

std::string_view punct_row(const PunctTable& table, int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= table.size())
        return {};
    return table[static_cast<std::size_t>(level)];
}

void line_break(plat::fs::Stream* out, int level, int wrap) { emit_text("\n", out, level, wrap); }

bool is_see_also(std::int16_t kind) { return (kind & SLOT_SEE_ALSO) != 0; }

bool run_on_now() { return RUNON == 1 && output_state.current_level > RUNON_LEVEL; }

int wrap_for(bool runon) { return runon ? 0 : WRAP_INDENT; }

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
void write_heading(const std::string& heading)
{
    next_text_owner.reset();
    if (heading.starts_with("NOT")) {
        plat::fs::Stream notes = plat::fs::fopen(note_file_path, "rt");
        std::string line;
        while (notes.is_open() && notes.read_line(line, NOTE_LINE_LIMIT + 1)) {
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            emit_text(line, current_output_stream(), -1, 0);
            line_break(current_output_stream(), -1, 0);
        }
    } else {
        emit_text(heading, current_output_stream(), -1, 0);
    }
    emit_text(TITLE_LINEFEED, current_output_stream(), -1, 0);
    line_break(current_output_stream(), -1, 0);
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

// Whether a full page goes on instead of ending. On the screen its last lines are written out
// before it ends: when they ran on to a new screen page, that page takes the entries after
// them, as it does when an entry runs on while the page is being filled.
bool screen_page_goes_on(std::int32_t n)
{
    OutputState& state = output_state;
    if (!state.to_screen || n <= state.hold_back)
        return false;
    const unsigned run_on = screen_pages_run_on;
    flush_pending_text({}, current_output_stream());
    return screen_pages_run_on != run_on && state.lines_on_page < page_bottom();
}

// Lays out the slot at `at`; `n` slots from there on are in the table. False when the page
// ends before it. Its text goes to the output's stream as it is when written: a page that ends
// inside the slot's text may begin the next column.
class SlotLayout {
public:
    // `goes_on_at_page_start`: the page's start wrote the slot's heading again, continued,
    // for the locators that were to join the line the page before ended in.
    SlotLayout(std::size_t at, std::int32_t n, bool page_empty, bool indented_by_page_start,
               bool goes_on_at_page_start)
        : at_(at), n_(n), page_empty_(page_empty), indented_by_page_start_(indented_by_page_start),
          goes_on_at_page_start_(goes_on_at_page_start), bottom_(page_bottom())
    {
    }

    bool letter_header();
    bool entry();

private:
    static plat::fs::Stream* out() { return current_output_stream(); }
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
    // The entry's own line lies below the page's last line for entries: its lines end when
    // the next text comes, so the count leaves out the line ends still waiting.
    bool no_line_left() const
    {
        return !page_empty_ && output_state.lines_on_page + waiting_lines() + LINE_SPACE >
                                   static_cast<std::int64_t>(bottom_);
    }
    // The lines the page fills once the slot is set out, measured by setting it out without
    // writing anything.
    std::int64_t measured_lines() const;
    // The slot's text, from its group headings to its end.
    void set_out();
    bool next_sets_out_headings() const;
    // The entry's first `levels` headings are what its text from now on goes on under.
    void own_text(int levels, bool after_headings = false);
    void group_headings();
    void remaining_parts();
    // Its locators (page references or cross-references) begin: the heading before them is
    // written out, so that a page ending inside them goes on under the whole heading.
    void locator_text_begins();
    void locators();
    void end_of_entry();

    std::size_t at_;
    std::int32_t n_;
    bool page_empty_;
    bool indented_by_page_start_;
    bool goes_on_at_page_start_;
    std::int32_t bottom_;

    int next_shared_ = 0;
    std::int16_t next_kind_ = 0;
    // The next slot, which would join this one's line, prints its last heading part again.
    bool lowers_next_ = false;
    bool runon_ = false;
    int wrap_ = 0;
    bool joined_ = false;
    bool group_run_on_ = false;
    bool head_run_on_ = false;
    bool set_out_any_ = false;
    int level_ = 0;
};

bool SlotLayout::letter_header()
{
    std::int64_t room = static_cast<std::int64_t>(bottom_) - 4 * LINE_SPACE - LINE_GAP;
    if (n_ > 2)
        room -= page_sort_table[at_ + 2].shared - page_sort_table[at_ + 1].shared;
    if (!page_empty_ && output_state.lines_on_page > room)
        return false;
    next_text_owner.reset();
    emit_text(slot().parts[0], out(), -1, 0);
    line_break(out(), -1, 0);
    return true;
}

bool SlotLayout::entry()
{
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
        lowers_next_ = true;
        next_shared_ = std::max(next_shared_ - 1, 0);
    }
    if (joined_ && runon_)
        next_shared_ = s.shared;

    // Whether the slot fits is known before any of it is set out: group headings left at the
    // page's foot, or an indentation, when the rest went to the next page, were set out again
    // there.
    const int level = std::max<int>(next_shared_, s.shared);
    if (no_room(lines_needed(s, level, wrap_for(RUNON == 1 && level > RUNON_LEVEL), level)))
        return false;
    // Where pages end lines, the slot keeps above the page's foot with the text still waiting,
    // or the page's last lines run onto its number's row and past its length.
    if (!page_empty_ && pages_end_lines() && no_room(measured_lines()))
        return false;
    set_out();
    return true;
}

std::int64_t SlotLayout::measured_lines() const
{
    // Everything setting the slot out changes is put back once it is measured.
    const PageSortSlot kept_slot = slot();
    const PageSortSlot* following = next();
    const std::int16_t kept_next_shared = following ? following->shared : 0;
    const std::int16_t kept_next_kind = following ? following->kind : 0;
    const bool kept_run_on = run_on_pending;
    const bool kept_head_run_on = head_run_on_active;
    const bool kept_joined = joined_pending;
    const bool kept_cross_reference = cross_reference_ends_line;
    const std::int16_t kept_cut = wp_page_cut;
    const std::int16_t kept_repeated_volumes = REP_VOL_NUM;
    const FormatLocatorState kept_format = format_locator_state;
    std::int64_t lines = 0;
    {
        MeasuredLines measure;
        SlotLayout trial = *this;
        trial.set_out();
        lines = measure.lines();
    }
    slot() = kept_slot;
    if (PageSortSlot* after = next()) {
        after->shared = kept_next_shared;
        after->kind = kept_next_kind;
    }
    run_on_pending = kept_run_on;
    head_run_on_active = kept_head_run_on;
    joined_pending = kept_joined;
    cross_reference_ends_line = kept_cross_reference;
    wp_page_cut = kept_cut;
    REP_VOL_NUM = kept_repeated_volumes;
    format_locator_state = kept_format;
    return lines;
}

void SlotLayout::own_text(int levels, bool after_headings)
{
    const PageSortSlot& s = slot();
    TextOwner owner;
    const int count = std::clamp(levels, 0, static_cast<int>(s.level_count));
    owner.headings.assign(s.parts.begin(), s.parts.begin() + count);
    owner.inside_entry = set_out_any_;
    owner.after_headings = after_headings;
    owner.shared = s.shared;
    owner.level_count = s.level_count;
    next_text_owner = std::make_shared<const TextOwner>(std::move(owner));
}

void SlotLayout::set_out()
{
    OutputState& state = output_state;
    PageSortSlot& s = slot();
    if (lowers_next_) {
        PageSortSlot& following = *next();
        following.kind = static_cast<std::int16_t>(following.kind & ~SLOT_JOINED);
        if (following.shared > 0)
            --following.shared;
    }
    own_text(s.shared);
    group_headings();

    level_ = std::max<int>(next_shared_, s.shared);
    is_head_run_on(head_run_on_, s.shared, next_shared_);
    own_text(level_);
    if (level_ < s.level_count && !run_on_pending && !head_run_on_active && !head_run_on_ &&
        !indented_by_page_start_ && wp_page_cut == 0 && !group_run_on_ && !joined_pending)
        indent_level(level_, out(), level_, wrap_);
    // The entry that goes on with a line cut at a page end is placed.
    wp_page_cut = 0;
    state.current_level = static_cast<std::int16_t>(level_);
    runon_ = run_on_now();
    wrap_ = wrap_for(runon_);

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
}

void SlotLayout::group_headings()
{
    OutputState& state = output_state;
    const PageSortSlot& s = slot();
    for (int level = s.shared; level < next_shared_ && level < s.level_count; ++level) {
        own_text(level);
        if (run_on_pending) {
            run_on_pending = false;
            wp_page_cut = 0;
            // At a page's top the page end has ended the line already.
            if (!indented_by_page_start_)
                line_break(out(), state.current_level, wrap_);
        }
        if (level == 0 && BL_BEFORE_HEADING == 1) {
            emit_text(HEADING_LINEFEED, out(), level, wrap_);
            line_break(out(), level, wrap_);
        }
        // A heading behind the one before on its line (a group heading or a heading run on
        // into this entry) takes no indentation; the first one on a page whose start indented
        // its line takes that one.
        const bool line_open = group_run_on_ || (level == s.shared && head_run_on_active);
        if (indented_by_page_start_)
            indented_by_page_start_ = false;
        else if (!line_open)
            indent_level(level, out(), level, wrap_);
        state.current_level = static_cast<std::int16_t>(level);
        const int wrap = RUNON == 1 && HEAD_RUN_ON == 1 ? HEAD_INDENT : wrap_;
        output_heading_part(s.parts[static_cast<std::size_t>(level)], out(), level, wrap, s,
                            level);
        set_out_any_ = true;
        group_run_on_ = false;
        if (level == s.level_count - 1)
            continue;
        append_punctuation(punct_row(HEAD_PUNCT, level), -1, out());
        bool runs_on = false;
        if (is_head_run_on(runs_on, level, next_shared_) || FIRST_SUB_RUN == 1) {
            group_run_on_ = true;
            keep_run_on_apart(out());
        } else {
            line_break(out(), level, wrap);
        }
    }
}

void SlotLayout::remaining_parts()
{
    OutputState& state = output_state;
    const PageSortSlot& s = slot();
    const bool holds_see = !SEE.empty() && s.parts[0].find(SEE) != std::string_view::npos;
    int last_set_out = -1;
    for (int level = level_; level < s.level_count; ++level) {
        own_text(level);
        const std::string_view part = s.parts[static_cast<std::size_t>(level)];
        const bool last = level == s.level_count - 1;
        if (level == 0 && BL_BEFORE_HEADING == 1) {
            emit_text(HEADING_LINEFEED, out(), level, wrap_);
            line_break(out(), level, wrap_);
        }
        if (level <= NON_REPEATED && !holds_see) {
            if (level > state.current_level)
                indent_level(level, out(), level, wrap_);
            output_heading_part(part, out(), level, wrap_, s, level);
            set_out_any_ = true;
            last_set_out = level;
            if (last)
                continue;
            if (level < NON_REPEATED) {
                append_punctuation(punct_row(HEAD_PUNCT, level), -1, out());
                line_break(out(), level, wrap_);
            } else {
                append_punctuation(punct_row(INS_HEAD_PUNCT, level), -1, out());
            }
            continue;
        }
        if (state.pending_level == level && !head_run_on_ && !head_run_on_active)
            output_heading_part(part, out(), level, wrap_, s, level);
        else
            append_part_inline(part, out(), s, level);
        set_out_any_ = true;
        if (!last)
            append_punctuation(punct_row(INS_HEAD_PUNCT, level), -1, out());
    }
    if (NON_REPEATED != 0 && last_set_out >= 0)
        state.current_level = static_cast<std::int16_t>(last_set_out);
}

void SlotLayout::locator_text_begins()
{
    set_out_any_ = true;
    own_text(slot().level_count, true);
    emit_text({}, out(), output_state.pending_level, wrap_);
}

void SlotLayout::locators()
{
    PageSortSlot& s = slot();
    const bool after_cross_reference = std::exchange(cross_reference_ends_line, false);
    if ((s.kind & SLOT_LOCATORS) == 0)
        return;
    // Joined to the line before, they go on with that entry's locators, under the same heading.
    if (joined_pending)
        own_text(s.level_count, true);
    // A see also's own page references follow its targets: they do not go on with the page
    // references the line held before them (their volumes are written anew, and the line's
    // end is no page separator to mark a change of volume on).
    const bool continues_pages = joined_pending && !is_see_also(s.kind);
    if (is_see_also(s.kind)) {
        if (!joined_pending)
            locator_text_begins();
        const SeeAlsoRest rest =
            append_see_also(s, after_cross_reference, out(), wrap_, joined_pending, joined_);
        cross_reference_ends_line = rest != SeeAlsoRest::pages;
        if (rest == SeeAlsoRest::none)
            return;
    }
    if (page_refs_before_last_subheading == 1 && !is_see_also(s.kind) && s.level_count > 0) {
        // The page references stand where the last subheading stood: the text between an
        // entry and its pages parts them from the subheading that follows.
        const int last = s.level_count - 1;
        append_entry_to_pages(s.shared, s.level_count, out());
        emit_text(place_locator(s.parts[static_cast<std::size_t>(last)], last).rest, out(), last,
                  wrap_);
        return;
    }
    if (joined_pending) {
        append_text(is_see_also(s.kind) ? SEE_SEPARATOR : PAGE_SEPARATOR, out(),
                    output_state.pending_level, wrap_);
    } else {
        append_entry_to_pages(s.shared, s.level_count, out());
        locator_text_begins();
        append_page_gap(out(), wrap_);
    }
    format_locator(s.locator, continues_pages);
    append_text(format_locator_state.output.text, out(), output_state.pending_level, wrap_);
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
        if (!joined_ && append_see_also_end(s, false, out()) == 0)
            append_run_on_separator(next_kind_, out());
        run_on_pending = true;
        return;
    }
    if (head_run_on_ && !joined_) {
        if (append_see_also_end(s, true, out()) == 0)
            append_run_on_separator(next_kind_, out());
        return;
    }
    if (joined_)
        return;
    const std::int16_t kind = static_cast<std::int16_t>(s.kind & ~SLOT_JOINED);
    if (kind == SLOT_LOCATORS)
        append_text(LOCATOR_END_PUNCT, out(), output_state.pending_level, wrap_);
    if (s.see_flag != 0)
        append_text(XREF_END_PUNCT, out(), output_state.pending_level, wrap_);
    if (kind != SLOT_LETTER_HEADER) {
        append_see_also_end(s, false, out());
        append_text(END_TEXT, out(), output_state.pending_level, wrap_);
    }
    line_break(out(), output_state.current_level, wrap_);
    run_on_pending = false;
}

}  // namespace

void reset_heading_layout()
{
    reset_page_flow();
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

std::int32_t layout_heading_block(std::int32_t n, std::string& heading)
{
    OutputState& state = output_state;
    const bool page_started = !state.page_open;
    PageStart start;
    if (page_started)
        start = begin_page(n);
    // The page's text keeps above its foot; the screen's pages run on by themselves.
    const ScopedValue guarded{page_text_guarded,
                              pages_end_lines() && !state.to_screen && !shown_on_screen};
    if (!heading.empty()) {
        write_heading(heading);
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
            if (check_print_interrupt(0) == 1 || output_abandoned)
                return -1;
            const PageSortSlot& slot = page_sort_table[at];
            // The page's start began the line of an entry that continues headings.
            SlotLayout layout(at, n, page_empty, start.line_begun && page_empty,
                              start.entry_goes_on && page_empty);
            const bool laid_out =
                is_letter_header(slot.kind) ? layout.letter_header() : layout.entry();
            if (!laid_out)
                break;
            page_empty = false;
            --n;
            ++at;
        }
        state.page_open = n == state.hold_back && state.hold_back != 0;
    } while (!state.page_open && !output_abandoned && screen_page_goes_on(n));
    if (output_abandoned)
        return -1;
    if (!state.page_open && !end_page_or_column())
        return -1;
    return carry_over_slots(static_cast<std::int32_t>(at));
}

std::int32_t lay_out_page(std::int32_t n, std::string& heading)
{
    OutputState& state = output_state;
    // A column left open for the entries still to be read goes on; only a finished page
    // makes way for the next column. The left column of a page View shows goes into the page
    // file, not onto the screen.
    const bool left_column =
        TWO_COLUMN == 1 && (state.page_open ? on_left_column() : state.left_column_next);
    const ScopedValue on_screen{shown_on_screen, state.to_screen};
    const ScopedValue screen{state.to_screen, state.to_screen && !left_column};
    return layout_heading_block(n, heading);
}

}  // namespace veldor
