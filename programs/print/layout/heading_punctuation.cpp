#include "layout/heading_punctuation.h"

#include "codes/coded_text.h"

#include "options/layout_options.h"
#include "layout/line_output.h"
#include "locators/locator_format.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <array>
#include <string>

namespace veldor {
namespace {

void append_pending(std::string_view text, plat::fs::Stream* out, int wrap)
{
    append_text(text, out, output_state.pending_level, wrap);
}

void append_pending(std::string_view text, plat::fs::Stream* out)
{
    append_pending(text, out, output_state.pending_wrap);
}

// The closing characters a comma may move in front of, with the option that allows it.
struct CommaSwap {
    char closing;
    const std::int16_t* enabled;
};
const std::array<CommaSwap, 4> comma_swaps{{
    {'"', &SWAP_QUOTES},
    {'\'', &SWAP_APOSTROPHE},
    {'^', &SWAP_CARAT},
    {'\\', &SWAP_BACKSLASH},
}};

int field_count() { return NUMBER_OF_FIELDS > 0 ? NUMBER_OF_FIELDS : FIELD_COUNT; }

bool is_see_also(std::int16_t kind) { return (kind & SLOT_SEE_ALSO) != 0; }

std::string gap_spaces() { return std::string(PAGE_GAP > 0 ? PAGE_GAP : 0, ' '); }

bool is_see_also_separator(char c)
{
    return c == ',' || c == ' ' || BEFORE_SEE_ALSO.find(c) != std::string::npos;
}

// Page references written in front of the cross-reference (SEE_TYPE 2): the locator up to the
// marker without the separator characters before it, then the cross-reference from there.
void append_see_also_after_pages(std::string_view locator, plat::fs::Stream* out, int wrap)
{
    const std::string marker = see_also_marker();
    const std::size_t marker_at = locator.find(marker);
    std::size_t cut = marker_at == std::string_view::npos ? locator.size() : marker_at;
    while (cut > 0 && is_see_also_separator(locator[cut - 1]))
        --cut;
    if (cut == 0) {
        // Nothing but separators before the marker: the entry's own BEFORE_SEE_ALSO stands
        // there instead.
        append_pending(BEFORE_SEE_ALSO, out, wrap);
        append_pending(locator.substr(marker_at == std::string_view::npos ? 0 : marker_at), out,
                       wrap);
        return;
    }
    append_pending(END_PUNCT, out, wrap);
    append_pending(gap_spaces(), out, wrap);
    format_locator(locator.substr(0, cut), false);
    append_pending(format_locator_state.output.text, out, wrap);
    append_pending(locator.substr(cut), out, wrap);
}

// The locator from behind a marker that only separators stand in front of.
std::string_view without_marker(std::string_view locator)
{
    const std::string marker = see_also_marker();
    const std::size_t marker_at = locator.find(marker);
    if (marker_at == std::string_view::npos)
        return locator;
    for (std::size_t at = 0; at < marker_at; ++at)
        if (!is_see_also_separator(locator[at]))
            return locator;
    return locator.substr(marker_at + marker.size());
}

// See-also before the page references (SEE_TYPE 1): its page references are those the entry
// holds after its targets, cut off as the merge reads them, never read again in the printed
// targets (a target that ends in a number, its page blocker gone, is no page reference).
SeeAlsoRest append_see_also_before_pages(PageSortSlot& slot, plat::fs::Stream* out, int wrap,
                                         bool joined_pending, bool after_cross_reference,
                                         bool joined)
{
    const std::string_view locator = slot.locator;
    const std::string_view references = slot.trailing_pages;
    if (joined_pending && after_cross_reference) {
        append_pending(SEE_SEPARATOR, out, wrap);
    } else if (joined_pending) {
        // Behind the page references of the line it joins the targets keep their see-also
        // text, parted from the pages as a see also written after them is.
        append_pending(BEFORE_SEE_ALSO, out, wrap);
        if (without_marker(locator) == locator)
            append_pending(see_also_marker(), out, wrap);
    } else {
        append_pending(SEE_P_SUB == 0 ? std::string_view(TEXT_ENTRY_SEE) : " ", out, wrap);
    }
    append_pending(locator, out, wrap);
    if (references.empty()) {
        if (!joined)
            append_pending(END_OF_SEE_ALSO, out, wrap);
        return SeeAlsoRest::none;
    }
    append_pending(END_OF_SEE_ALSO, out, wrap);
    slot.locator = references;
    return SeeAlsoRest::pages;
}

// Whether the locator holds page references in front of its see-also marker: the entry is
// written with its see also after them, as under "To end", or as an entry a re-merge has yet to
// rewrite holds it under any placement.
bool holds_pages_before_marker(std::string_view locator)
{
    const std::size_t marker_at = locator.find(see_also_marker());
    if (marker_at == std::string_view::npos)
        return false;
    for (std::size_t at = 0; at < marker_at; ++at)
        if (!is_see_also_separator(locator[at]))
            return true;
    return false;
}

// The placement a slot's see-also reference is laid out in: SEE_TYPE's, but after the page
// references wherever the entry holds it there, and before them wherever it holds it there.
int see_type_of(const PageSortSlot& slot)
{
    if ((slot.kind & SLOT_PAGES_AFTER_SEE_ALSO) != 0)
        return 1;
    return holds_pages_before_marker(slot.locator) ? 2 : SEE_TYPE;
}

}  // namespace

void append_punctuation(std::string_view punct, int from_level, plat::fs::Stream* out)
{
    if (FILL_OUT_FIELDS == 1 && from_level >= 0) {
        const int fields = std::min<int>(field_count(), static_cast<int>(PUNCT_TABLE_ROWS));
        for (int level = from_level; level < fields; ++level)
            append_pending(HEAD_PUNCT[static_cast<std::size_t>(level)], out);
    }
    std::string& line = output_state.line_buffer;
    if (punct.starts_with(',') && !line.empty()) {
        for (const CommaSwap& swap : comma_swaps) {
            if (line.back() != swap.closing || *swap.enabled != 1)
                continue;
            line.back() = ',';
            std::string moved(1, swap.closing);
            moved.append(punct.substr(1));
            append_pending(moved, out);
            return;
        }
    }
    append_pending(punct, out);
}

void append_entry_to_pages(int shared, int level_count, plat::fs::Stream* out)
{
    if (USE_ENTRY_PAGE_TABLE == 1 && shared >= 0 && static_cast<std::size_t>(shared) < HEADING_LEVELS)
        append_punctuation(ENTRY_PAGE_TABLE[static_cast<std::size_t>(shared)], level_count, out);
    else if (USE_ENTRY_PAGE_TABLE == 1)
        append_punctuation({}, level_count, out);
    else
        append_punctuation(END_PUNCT, level_count, out);
}

void append_page_gap(plat::fs::Stream* out, int wrap)
{
    std::string gap = gap_spaces();
    if (RIGHT_JUSTIFY_PAGES == 1)
        gap += RIGHT_JUSTIFY_MARK;
    append_pending(gap, out, wrap);
}

int append_see_also_end(const PageSortSlot& slot, bool run_on_follows, plat::fs::Stream* out)
{
    const int see_type = see_type_of(slot);
    if (!is_see_also(slot.kind) || (see_type != 0 && see_type != 2))
        return 0;
    append_pending(END_OF_SEE_ALSO, out);
    if (see_type == 2 && run_on_follows)
        append_pending(SEE_ALSO_TO_RUN_ON, out);
    return 1;
}

void append_run_on_separator(std::int16_t next_kind, plat::fs::Stream* out)
{
    if (is_see_also(next_kind))
        append_pending(BEFORE_SEE_ALSO + " ", out);
    else
        append_pending(RUNSEP, out);
}

bool is_head_run_on(bool& flag, int level, int next_shared)
{
    flag = HEAD_RUN_ON == 1 && next_shared == level + 1 && next_shared > RUNON_LEVEL;
    return flag;
}

SeeAlsoRest append_see_also(PageSortSlot& slot, bool after_cross_reference, plat::fs::Stream* out,
                            int wrap, bool joined_pending, bool joined)
{
    if (!is_see_also(slot.kind))
        return SeeAlsoRest::pages;
    const int see_type = see_type_of(slot);
    if (joined_pending) {
        // Behind the targets of the line it joins, the targets go on as they stand: they are
        // no page references to format.
        const std::string_view targets = without_marker(slot.locator);
        if (see_type == 0 || (see_type == 2 && after_cross_reference && targets != slot.locator)) {
            append_pending(SEE_SEPARATOR, out, wrap);
            append_pending(see_type == 0 ? slot.locator : targets, out, wrap);
            return SeeAlsoRest::none;
        }
        if (see_type == 1 && SEE_P_SUB == 0 && after_cross_reference)
            slot.locator = targets;
    }
    switch (see_type) {
    case 2:
        append_see_also_after_pages(slot.locator, out, wrap);
        return SeeAlsoRest::none;
    case 0:
        append_pending(" ", out, wrap);
        append_pending(slot.locator, out, wrap);
        return SeeAlsoRest::none;
    default:
        return append_see_also_before_pages(slot, out, wrap, joined_pending,
                                            after_cross_reference, joined);
    }
}

}  // namespace veldor
