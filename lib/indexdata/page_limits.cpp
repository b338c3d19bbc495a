/*
 * Reduces a list of page references to its lowest and highest page and volume numbers and compares
 * them with the limits the index accepts. The span is gathered first and the finding bits are
 * derived from it; the check then either returns the bits or turns them into lines of a box and
 * waits for a key. The limits and USING_VOLUME_NUMBERS are shared globals, which the interactive
 * path also changes, so an answer given for one entry decides how later ones are judged.
 */
#include "indexdata/page_limits.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/number_prompt.h"
#include "console/text_window.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_refs.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>

namespace veldor {

namespace {

// The first value sets both ends, because the initial 0 would otherwise win every std::min. Values
// 12 and then 5 give 12 to 12, then 5 to 12.
void widen(bool& any, std::int64_t& lowest, std::int64_t& highest, std::int64_t value)
{
    lowest = any ? std::min(lowest, value) : value;
    highest = any ? std::max(highest, value) : value;
    any = true;
}

// Adds a page (or volume) text to the arabic or the roman span.
void take_number(std::string_view text, bool& any, std::int64_t& lowest, std::int64_t& highest,
                 bool& any_roman, std::int64_t& lowest_roman, std::int64_t& highest_roman)
{
    // A single page has no end text; without this return it would fall into the roman branch and
    // mark a roman number as present.
    if (text.empty())
        return;
    // Only a result above 0 counts as arabic, so "12" widens the arabic span and "xiv" the roman
    // one, by 14.
    const std::int64_t arabic = arabic_value(text);
    if (arabic > 0)
        widen(any, lowest, highest, arabic);
    else
        widen(any_roman, lowest_roman, highest_roman, roman_to_value(text));
}

// Arabic volumes start at 1 here, so a limit of 0 makes every one of them too high.
bool volume_too_high(const PageRangeSpan& span)
{
    return span.any_volume && span.highest_volume > HIGHEST_ACCEPTABLE_VOLUME;
}

// The findings box, opened at the first finding.
struct FindingsBox {
    // Declared before the guard, so the guard is destroyed first, while the window still exists.
    TextWindow window;
    std::optional<WindowGuard> guard;
    int lines = 0;

    bool open() const { return guard.has_value(); }
    void line(std::string_view format, FormatArg value)
    {
        if (!guard)
            guard.emplace(window_open(window, 19, 10, 69, 20, colour_information_box,
                                      BORDER_SINGLE));
        // The first finding goes to top + 1, the next to top + 2; the count left in `lines` later
        // places the question.
        set_cursor(window.left + 1, window.top + 1 + lines++);
        const std::array<FormatArg, 1> args{value};
        vwindow_printf(window, format, args);
    }
    void close() { guard.reset(); }
};

// Asks for the highest volume number the index accepts; an abandoned prompt keeps the old one.
void ask_highest_volume()
{
    NumberPrompt prompt;
    number_prompt_create(
        prompt, "Highest acceptable volume number for this index",
        {.value = HIGHEST_ACCEPTABLE_VOLUME, .minimum = 0,
         .maximum = std::numeric_limits<std::int32_t>::max(),
         .colours = {colour_question, colour_edit_text, colour_question, colour_error}});
    int status = 0;
    std::int64_t value = 0;
    {
        // The block ends the guard's life before the result is used, so `status` and `value` are
        // declared outside it.
        const NumberPromptGuard guard{prompt};
        value = number_prompt_run(prompt, &status);
    }
    if (status == 0)
        HIGHEST_ACCEPTABLE_VOLUME = value;
}

std::string roman(std::int64_t value) { return value_to_roman(value); }

}  // namespace

PageRangeSpan page_range_span(std::span<const PageRef> list, int n)
{
    PageRangeSpan s;
    // References are numbered from 1 and slot 0 is skipped; a count of 0 leaves every any_ flag
    // false.
    const int last = std::min(n, page_ref_capacity_of(list));
    for (int i = 1; i <= last; ++i) {
        const PageRef& ref = list[static_cast<std::size_t>(i)];
        // A cross-reference keeps its target text in `page`, which would otherwise be read as a
        // number.
        if (ref.ref_kind != REF_PAGE)
            continue;
        for (std::string_view page : {ref.page, ref.to_page})
            take_number(page, s.any_page, s.lowest_page, s.highest_page, s.any_roman_page,
                        s.lowest_roman_page, s.highest_roman_page);
        for (std::string_view volume : {ref.volume, ref.to_volume})
            take_number(volume, s.any_volume, s.lowest_volume, s.highest_volume,
                        s.any_roman_volume, s.lowest_roman_volume, s.highest_roman_volume);
    }
    return s;
}

int page_range_flags(std::span<const PageRef> list, int n)
{
    const PageRangeSpan s = page_range_span(list, n);
    int flags = 0;
    // The any_ test is needed because an empty span holds 0, which would fall below a lowest limit
    // of 1.
    if (s.any_page && s.lowest_page < LOWEST_ACCEPTABLE_PAGE)
        flags |= RANGE_PAGE_LOW;
    if (s.any_page && s.highest_page > HIGHEST_ACCEPTABLE_PAGE)
        flags |= RANGE_PAGE_HIGH;
    if (s.any_volume && s.lowest_volume < LOWEST_ACCEPTABLE_VOLUME)
        flags |= RANGE_VOLUME_LOW;
    // Only the value 1 means the index uses volume numbers; both 0 (not asked yet) and 2 (answered
    // no) report the volume as merely present.
    if (volume_too_high(s))
        flags |= USING_VOLUME_NUMBERS == 1 ? RANGE_VOLUME_HIGH : RANGE_VOLUME_PRESENT;
    if (s.any_roman_page && s.lowest_roman_page < LOWEST_ACCEPTABLE_ROMAN_PAGE)
        flags |= RANGE_ROMAN_PAGE_LOW;
    if (s.any_roman_page && s.highest_roman_page > HIGHEST_ACCEPTABLE_ROMAN_PAGE)
        flags |= RANGE_ROMAN_PAGE_HIGH;
    if (s.any_roman_volume && s.lowest_roman_volume < LOWEST_ACCEPTABLE_ROMAN_VOLUME)
        flags |= RANGE_ROMAN_VOLUME_LOW;
    if (s.any_roman_volume && s.highest_roman_volume > HIGHEST_ACCEPTABLE_ROMAN_VOLUME)
        flags |= RANGE_ROMAN_VOLUME_HIGH;
    return flags;
}

int check_page_ranges(std::span<const PageRef> list, int n, bool interactive)
{
    const int flags = page_range_flags(list, n);
    if (!interactive)
        return flags;
    const PageRangeSpan s = page_range_span(list, n);
    FindingsBox box;
    if (flags & RANGE_PAGE_LOW)
        box.line("Page number too low: %w", s.lowest_page);
    if (flags & RANGE_ROMAN_PAGE_LOW)
        box.line("Roman page number too low: %s", roman(s.lowest_roman_page));
    if (flags & RANGE_PAGE_HIGH)
        box.line("Page number too high: %w", s.highest_page);
    if (flags & RANGE_ROMAN_PAGE_HIGH)
        box.line("Roman page number too high: %s", roman(s.highest_roman_page));
    if (flags & RANGE_VOLUME_LOW)
        box.line("Volume number too low: %w", s.lowest_volume);
    if (flags & RANGE_ROMAN_VOLUME_LOW)
        box.line("Roman volume number too low: %s", roman(s.lowest_roman_volume));
    // Tests the span and not the flag bits, since the answer below can change USING_VOLUME_NUMBERS
    // after the bits were worked out.
    if (volume_too_high(s)) {
        if (USING_VOLUME_NUMBERS == 0) {
            if (ask_yes_no(0, "Does your index use volume numbers?", colour_question,
                           colour_menu_selected, colour_menu_hot_letter,
                           HELP_PAGE_NOT_READY) == 1) {
                USING_VOLUME_NUMBERS = 1;
                ask_highest_volume();
                box.close();
                return 0;
            }
            // Any answer but yes is kept as 2, so the question is not put again for the next
            // volume.
            USING_VOLUME_NUMBERS = 2;
        }
        if (USING_VOLUME_NUMBERS == 1)
            box.line("Volume number too high: %w", s.highest_volume);
        else
            box.line("Volume number present: %w", s.highest_volume);
    }
    if (flags & RANGE_ROMAN_VOLUME_HIGH)
        box.line("Roman volume number too high: %s", roman(s.highest_roman_volume));
    // Without a finding no box was opened, and the entry is accepted without waiting for a key.
    if (!box.open())
        return 0;

    // One blank row separates the question from the findings: with the top at 10, a single finding
    // stands in row 11 and the question in row 13.
    set_cursor(box.window.left + 1, box.window.top + 2 + box.lines);
    window_printf(box.window, "Press A to accept M to Modify ==>");
    KeyCode key = 0;
    for (;;) {
        // A question over the entry it is about: a resize keeps the screen as it shows.
        key = await_key();
        // Help returns to the same question, and keys not listed below are ignored.
        if (key == KEY_HELP) {
            show_help("page_range_checking_help.htm");
            continue;
        }
        if (key == 'A' || key == 'a' || key == 'M' || key == 'm' || key == KEY_ENTER ||
            key == KEY_ABANDON)
            break;
    }
    box.close();
    // Enter and the abandon key count as M, so only an explicit A accepts.
    if (key != 'A' && key != 'a')
        return -1;
    USING_VOLUME_NUMBERS = 1;
    ask_highest_volume();
    return 0;
}

}  // namespace veldor
