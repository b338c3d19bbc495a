/*
 * Turns the findings of a page-range check, one bit each, into short tags at the end of an entry's
 * text. Both passes over the flags walk range_tags: untagged_range_flags clears the bits whose tag
 * the references already show, and append_page_range_tags writes the tags of the bits it is given.
 */
#include "sortmerge/merge_checks.h"

#include "indexdata/page_limits.h"

namespace veldor {

const std::array<RangeTag, 9> range_tags = {{
    {RANGE_PAGE_LOW, "{!!pl}"},
    {RANGE_PAGE_HIGH, "{!!ph}"},
    {RANGE_VOLUME_LOW, "{!!vl}"},
    {RANGE_VOLUME_HIGH, "{!!vh}"},
    {RANGE_ROMAN_PAGE_LOW, "{!!rpl}"},
    {RANGE_ROMAN_PAGE_HIGH, "{!!rph}"},
    {RANGE_ROMAN_VOLUME_LOW, "{!!rvl}"},
    {RANGE_ROMAN_VOLUME_HIGH, "{!!rvh}"},
    {RANGE_VOLUME_PRESENT, "{!!vp}"},
}};

bool append_if_fits(std::string_view tag, std::string& text, std::size_t limit)
{
    // The limit is inclusive: "abc" and a six-character tag make 9, which fits a limit of 9 but
    // not of 8.
    if (text.size() + tag.size() > limit)
        return false;
    text += tag;
    return true;
}

void append_page_range_tags(int range_tag_flags, std::string& text, std::size_t limit)
{
    for (const RangeTag& tag : range_tags)
        if ((range_tag_flags & tag.bit) != 0)
            append_if_fits(tag.text, text, limit);
}

int untagged_range_flags(int range_tag_flags, std::span<const PageRef> list, int n)
{
    for (const RangeTag& tag : range_tags) {
        if ((range_tag_flags & tag.bit) == 0)
            continue;
        // References count from 1, so `list` needs n + 1 elements and element 0 is not looked at.
        for (int i = 1; i <= n; ++i) {
            const PageRef& ref = list[static_cast<std::size_t>(i)];
            // A tag appended after a cross-reference is read back as part of its target.
            if (ref.trail.find(tag.text) != std::string_view::npos ||
                ref.lead.find(tag.text) != std::string_view::npos ||
                (ref.ref_kind != REF_PAGE && ref.page.find(tag.text) != std::string_view::npos)) {
                range_tag_flags &= ~tag.bit;
                break;
            }
        }
    }
    return range_tag_flags;
}

}  // namespace veldor
