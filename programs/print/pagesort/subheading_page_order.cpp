#include "pagesort/subheading_page_order.h"

#include "options/layout_options.h"
#include "locators/locator_parse.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"

#include "console/formatted_output.h"
#include "indexdata/entry_structure.h"
#include "indexdata/page_refs.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace veldor {
namespace {

constexpr int PROGRESS_ROW = 15;
constexpr int PROGRESS_TEXT_COLUMN = 18;
constexpr int PROGRESS_PASS_COLUMN = 55;

int at_position(int row, int column) { return row << 8 | column; }

PageSortSlot& slot_at(std::int32_t i) { return page_sort_table[static_cast<std::size_t>(i)]; }

// What the order compares of a locator: its first reference's volume and page values, and
// whether that page is a roman numeral. A reference without a volume has volume 0.
struct FirstReference {
    LocatorValues values;
    bool roman = false;
};

FirstReference first_reference(std::string_view locator)
{
    ParsedReference reference;
    split_locator(reference, locator, 0);
    const std::string_view text = page_start(reference.copy);
    ParsedReference volume_split;
    split_locator(volume_split, text, 0);
    std::string_view page = volume_split.dot ? text.substr(*volume_split.dot + 1) : text;
    page = page.substr(skip_markup(page, 0));
    return {locator_values(text), is_roman_page(page) == 1};
}

// Exchanges everything but `shared`, which stays with the position: the first slot of a run
// goes on printing the parent heading.
void exchange_slots(PageSortSlot& a, PageSortSlot& b)
{
    std::swap(a.parts, b.parts);
    std::swap(a.locator, b.locator);
    std::swap(a.trailing_pages, b.trailing_pages);
    std::swap(a.trailing_comma, b.trailing_comma);
    std::swap(a.level_count, b.level_count);
    std::swap(a.kind, b.kind);
    std::swap(a.see_flag, b.see_flag);
}

// Whether slot i ends the run that began at slot `start` and begins a new one.
bool starts_new_run(std::int32_t i, std::int32_t start, std::int32_t n)
{
    const std::int16_t shared = slot_at(i).shared;
    const std::int16_t shared_before = slot_at(i - 1).shared;
    // A letter header has no page: ordered with the entries, it would move to the top of
    // their run and take the next letter's headings under it.
    if (is_letter_header(slot_at(i).kind) || is_letter_header(slot_at(i - 1).kind))
        return true;
    if (shared < MIN_SORT_LEVEL)
        return true;
    if (shared == shared_before)
        return i != n - 1 && slot_at(i + 1).shared > shared;
    // The run's first slot prints the parent heading, so it shares one level less.
    return !(i == start + 1 && slot_at(start).level_count == shared + 1);
}

void treat_locator_tildes(std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i) {
        slot_at(i).locator = strip_tildes(slot_at(i).locator);
        slot_at(i).trailing_pages = strip_tildes(slot_at(i).trailing_pages);
    }
}

}  // namespace

int order_subheadings_by_page(std::int32_t n, bool final, std::int32_t limit)
{
    if (PGNO_SORT == 0)
        return 0;
    n = std::clamp<std::int32_t>(n, 0, output_state.page_sort_count);
    std::int32_t start = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        if (!starts_new_run(i, start, n))
            continue;
        if (i - 1 > start)
            sort_run_by_locator(start, i - 1);
        if (i - 1 >= limit) {
            treat_locator_tildes(n);
            return 0;
        }
        start = i;
    }
    if (!final)
        return ORDER_NEEDS_MORE_SLOTS;
    if (n - 1 > start)
        sort_run_by_locator(start, n - 1);
    treat_locator_tildes(n);
    return 0;
}

void sort_run_by_locator(std::int32_t first, std::int32_t last)
{
    first = std::max<std::int32_t>(first, 0);
    last = std::min<std::int32_t>(last, output_state.page_sort_count - 1);
    const bool show = !output_state.to_screen;
    if (show)
        cprintf("%hSorting subheadings by page numbers",
                at_position(PROGRESS_ROW, PROGRESS_TEXT_COLUMN));
    for (std::int32_t pass = 1; pass <= last - first; ++pass) {
        if (show)
            cprintf("%h%-6d", at_position(PROGRESS_ROW, PROGRESS_PASS_COLUMN), pass);
        bool exchanged = false;
        for (std::int32_t i = first; i < last; ++i)
            if (locators_out_of_order(i) != REVERSE_ORDER) {
                exchange_slots(slot_at(i), slot_at(i + 1));
                exchanged = true;
            }
        if (!exchanged)
            break;
    }
}

int locators_out_of_order(std::int32_t i)
{
    if (i < 0 || i + 1 >= output_state.page_sort_count)
        return 0;
    const PageSortSlot& slot = slot_at(i);
    const PageSortSlot& next = slot_at(i + 1);
    if ((slot.kind & SLOT_LOCATORS) == 0)
        return 0;
    const bool see_also = (slot.kind & SLOT_SEE_ALSO) != 0;
    const bool next_see_also = (next.kind & SLOT_SEE_ALSO) != 0;
    if (see_also && next_see_also)
        return 0;
    if (see_also != next_see_also)
        return SEE_POS == 0 ? !see_also : see_also;

    const FirstReference mine = first_reference(slot.locator);
    const FirstReference theirs = first_reference(next.locator);
    if (mine.values.volume != theirs.values.volume)
        return mine.values.volume > theirs.values.volume;
    if (ROMAN_POS != 0 && mine.roman != theirs.roman)
        return ROMAN_POS == 1 ? !mine.roman : mine.roman;
    return mine.values.page > theirs.values.page;
}

}  // namespace veldor
