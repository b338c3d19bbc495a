#include "pagesort/shared_levels.h"

#include "options/layout_options.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"

#include "indexdata/case_tables.h"

#include <algorithm>
#include <string_view>

namespace veldor {
namespace {

bool same_part(std::string_view a, std::string_view b)
{
    return CASE_SENSITIVE == 0 ? compare_nocase(a, b) == 0 : a == b;
}

PageSortSlot& slot_at(std::int32_t i) { return page_sort_table[static_cast<std::size_t>(i)]; }

std::string_view part_of(const PageSortSlot& slot, int v)
{
    return slot.parts[static_cast<std::size_t>(v)];
}
std::string_view part_of(const PreviousSlot& slot, int v)
{
    return slot.parts[static_cast<std::size_t>(v)];
}

// Raises `slot.shared` past part v when it stands at v and both headings agree there.
template <typename Before>
bool share_one_more(PageSortSlot& slot, const Before& before, int v)
{
    if (slot.shared != v || v >= slot.level_count || v >= before.level_count ||
        !same_part(part_of(slot, v), part_of(before, v)))
        return false;
    slot.shared = static_cast<std::int16_t>(v + 1);
    return true;
}

// A slot that repeats the whole heading before it, with locators, joins that line; it then
// shares no more than the slot after it, whose group headings the line before must set out.
void join_whole_heading(PageSortSlot& slot, std::int16_t level_count_before,
                        std::int16_t next_shared)
{
    if (slot.shared != slot.level_count || slot.shared == 0 ||
        (slot.kind & SLOT_LOCATORS) == 0 || level_count_before != slot.level_count)
        return;
    slot.kind = static_cast<std::int16_t>(slot.kind | SLOT_JOINED);
    slot.shared = std::min(slot.shared, next_shared);
}

}  // namespace

void compute_shared_levels(std::int32_t n)
{
    if (DATABASE_STYLE == 1)
        return;
    n = std::clamp<std::int32_t>(n, 0, output_state.page_sort_count);
    if (n == 0)
        return;
    const int limit = heading_part_limit();
    const PreviousSlot& previous = output_state.previous_slot;
    const bool after_previous = output_state.page_open && !is_letter_header(previous.kind) &&
                                !is_letter_header(slot_at(0).kind);

    if (after_previous)
        for (int v = 0; v < limit && share_one_more(slot_at(0), previous, v); ++v) {
        }
    for (int v = 0; v < limit; ++v)
        for (std::int32_t i = 1; i < n; ++i)
            if (!is_letter_header(slot_at(i).kind) && !is_letter_header(slot_at(i - 1).kind))
                share_one_more(slot_at(i), slot_at(i - 1), v);
    // The last part of a shorter heading is printed again.
    for (std::int32_t i = 1; i < n; ++i) {
        PageSortSlot& slot = slot_at(i);
        if (slot.shared == slot.level_count && slot.level_count < slot_at(i - 1).level_count)
            --slot.shared;
    }
    for (std::int32_t i = n - 1; i >= 1; --i)
        join_whole_heading(slot_at(i), slot_at(i - 1).level_count,
                           i == n - 1 ? 0 : slot_at(i + 1).shared);
    if (after_previous) {
        join_whole_heading(slot_at(0), previous.level_count, n < 2 ? 0 : slot_at(1).shared);
    } else if ((slot_at(0).kind & SLOT_JOINED) != 0) {
        // Carried over from the table before, where it joined the line the last slot laid out
        // left open, and measured there against no slot after it: it shares that slot's whole
        // heading, and no more than the slot now after it. (Taken as sharing nothing, it would
        // set its heading out on the joined line as a group heading of the slot after it.)
        PageSortSlot& first = slot_at(0);
        first.shared = first.level_count;
        join_whole_heading(first, first.level_count, n < 2 ? 0 : slot_at(1).shared);
    }
}

bool repeats_slot_before(std::int32_t i)
{
    if (DATABASE_STYLE == 1 || i < 1 || i >= output_state.page_sort_count)
        return false;
    const PageSortSlot& slot = slot_at(i);
    const PageSortSlot& before = slot_at(i - 1);
    if (is_letter_header(slot.kind) || is_letter_header(before.kind) ||
        (slot.kind & SLOT_LOCATORS) != 0 || slot.level_count != before.level_count)
        return false;
    for (int v = 0; v < slot.level_count; ++v)
        if (!same_part(part_of(slot, v), part_of(before, v)))
            return false;
    return true;
}

}  // namespace veldor
