/*
 * Turns one reference into text and cuts from its range end the digits that repeat the start.
 * page_ref_to_text appends the parts in order and calls squash_page_range just before the range
 * end; that picks a cut from the global settings: back to the typed length, by style, or by
 * shorten_range_end. Each of these returns an offset into the end, 0 meaning that it stays whole,
 * and that many characters are dropped from the front of to_page. The record stays shortened
 * afterwards, so the rules must leave an end already cut as it is.
 */
#include "sortmerge/page_squash.h"

#include "indexdata/page_refs.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace veldor {

namespace {

constexpr std::int16_t SQUASH_OXFORD = 1;
constexpr std::int16_t SQUASH_CHICAGO = 2;
constexpr std::int16_t SQUASH_NONE = 3;
constexpr std::int16_t SQUASH_MODIFIED_CHICAGO = 4;
constexpr std::int16_t SQUASH_PENGUIN = 5;
constexpr std::int16_t SQUASH_CHICAGO_15 = 6;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal number, as a 32-bit value (larger ones count as the largest).
std::int32_t decimal_value(std::string_view text)
{
    // The cap is applied after each digit, so the product fits 64 bits however long the text is.
    // Text without a leading digit gives 0.
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size() && is_digit(text[i]); ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'),
                                       std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

std::int64_t saturated_sum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

// The first place where the two texts differ, from their first characters.
std::size_t first_difference(std::string_view start, std::string_view end)
{
    std::size_t i = 0;
    while (i < start.size() && i < end.size() && start[i] == end[i])
        ++i;
    return i;
}

// Where the end begins once it is back in its typed form; the end stands under the last
// characters of the start.
std::size_t typed_form_start(const PageRef& ref)
{
    // A range that renumbering moved keeps its complete end. FROM and TO are compared with BY
    // added, since the pages already hold their new numbers.
    if (RENUM != 0 && page_value(ref.to_page) >= saturated_sum(FROM, BY) &&
        page_value(ref.page) <= saturated_sum(TO, BY))
        return 0;
    const std::size_t offset = ref.page.size() - ref.to_page.size();
    // Drops shared digits only until the typed length is left: 111-117 typed as 111-7 gives 7, but
    // typed in full it stays 117.
    std::size_t e = 0;
    while (ref.to_page.size() - e > ref.typed_end_length && ref.to_page[e] == ref.page[offset + e])
        ++e;
    return e;
}

// Where the end begins in styles 0 (maximum), 1, 2, 4 and 5.
std::size_t styled_start(std::string_view start, std::string_view end, std::int16_t style)
{
    const bool chicago = style == SQUASH_CHICAGO || style == SQUASH_MODIFIED_CHICAGO;
    const std::int32_t start_value = decimal_value(start);
    if (chicago && (start_value < 100 || start_value % 100 == 0))
        return 0;
    // The end's characters stand under the last ones of the start, so that an end already
    // shortened compares with the digits it replaces and is not shortened again.
    std::size_t e = first_difference(start.substr(start.size() - end.size()), end);
    std::size_t s = start.size() - end.size() + e;
    if (e != 0 && e < end.size()) {
        // Teens keep two digits.
        if ((style == SQUASH_OXFORD || style == SQUASH_PENGUIN) && end[e - 1] == '1' &&
            end.size() - e == 1)
            --e;
        // Moves the cut left while the start has a zero there: 1100 and 1113 first differ at 2,
        // the zero moves the cut to 1, and the end becomes 113.
        if (style == SQUASH_PENGUIN)
            while (s > 0 && e > 0 && start[s] == '0') {
                --s;
                --e;
            }
        // A single digit takes its neighbour back, so 321-328 gives 28. Plain Chicago drops that
        // neighbour again when it is 0: 101-108 gives 8, but 08 in the modified style.
        if (chicago && end.size() - e < 2) {
            --e;
            if (style == SQUASH_CHICAGO && end[e] == '0')
                ++e;
        }
    }
    // With a start of four or more digits, a cut that would save just the first digit is not made:
    // 1496-1504 stays whole.
    if (chicago && start.size() >= 4 && end.size() - e == start.size() - 1)
        return 0;
    return e;
}

// Appends `part` as far as the limit allows.
void append_bounded(std::string& out, std::size_t limit, std::string_view part)
{
    if (out.size() < limit)
        out.append(part.substr(0, limit - out.size()));
}

}  // namespace

std::size_t shorten_range_end(std::string_view start, std::string_view end)
{
    const std::int32_t start_value = decimal_value(start);
    const std::int32_t end_value = decimal_value(end);
    // The first test also stops a second cut: in 321-28 the end is below its start.
    if (end_value <= start_value || (start_value >= 1 && start_value <= 99) ||
        start_value % 100 == 0)
        return 0;
    std::size_t d = first_difference(start, end);
    if (d >= start.size() || d >= end.size())
        return 0;
    if (start.size() >= 4 && end.size() - d == start.size() - 1)
        return 0;
    const std::int32_t tens = start_value % 100;
    if (tens >= 1 && tens <= 9)
        return d;
    // Keeps at least two digits: 1087 and 1089 differ at 3, but the cut is held at 2 and gives 89.
    if (tens >= 10)
        return std::min(d, end.size() - std::min<std::size_t>(end.size(), 2));
    return 0;
}

void squash_page_range(PageRef& ref)
{
    // An end longer than its start must not get past here: the cuts line the end up under the last
    // digits of the start, and the unsigned size difference would wrap round.
    if (PRESERVE_VOLUME != 0 || ref.page.empty() || !is_digit(ref.page.front()) ||
        !ref.to_volume_lead.empty() || ref.volume_trail != ref.to_volume_trail ||
        ref.to_page.size() > ref.page.size() || ref.to_page.empty())
        return;
    std::size_t from = 0;
    if (SQUASH == 0)
        from = typed_form_start(ref);
    else if (SQUASH_TYPE == SQUASH_CHICAGO_15)
        from = shorten_range_end(ref.page, ref.to_page);
    else if (SQUASH_TYPE != SQUASH_NONE)
        from = styled_start(ref.page, ref.to_page, SQUASH_TYPE);
    ref.to_page.remove_prefix(std::min(from, ref.to_page.size()));
}

void page_ref_to_text(std::string& out, PageRef& ref)
{
    const std::size_t limit = out.size() + PAGE_REF_TEXT_LIMIT;
    const auto add = [&](std::string_view part) { append_bounded(out, limit, part); };
    if (ref.ref_kind != REF_PAGE) {
        add(ref.page);
        return;
    }
    if (!ref.lead_after_volume)
        add(ref.lead);
    add(ref.volume);
    add(ref.volume_trail);
    if (!ref.volume.empty())
        add(".");
    if (ref.lead_after_volume)
        add(ref.lead);
    add(ref.page_lead);
    add(ref.page);
    add(ref.page_trail);
    // Must run before the dash is written: a styled cut of an end equal to its start leaves
    // nothing, and then the dash is left out too.
    squash_page_range(ref);
    if (!ref.to_page.empty()) {
        add("-");
        if (PRESERVE_VOLUME != 0 || !ref.to_volume_lead.empty() ||
            ref.volume_trail != ref.to_volume_trail || ref.volume != ref.to_volume) {
            add(ref.to_volume_lead);
            add(ref.to_volume);
            add(ref.to_volume_trail);
            if (!ref.to_volume.empty())
                add(".");
        }
    }
    add(ref.to_page_lead);
    add(ref.to_page);
    add(ref.trail);
}

}  // namespace veldor
