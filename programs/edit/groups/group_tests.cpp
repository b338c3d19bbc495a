// The group membership tests; see the header.
#include "groups/group_tests.h"

#include "search/search_functions.h"

#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/page_refs.h"
#include "indexdata/progress_count.h"
#include "indexdata/search_mode.h"
#include "indexdata/see_references.h"

#include <memory>
#include <vector>

namespace veldor {

namespace {

constexpr std::size_t POOL_BYTES_PER_CHARACTER = 16;
// Keeps the parser's buffers from being empty: with no text at all there are still 8 list slots
// and 8 * 16 = 128 pool bytes.
constexpr std::size_t LIST_MARGIN = 8;

bool found(std::string_view folded, std::string_view text)
{
    std::size_t start = 0;
    return search_find_fn(folded, text, start) > 0;
}

// The group text as the listing searches for it: in the plain modes "\-" and "\+" stand for the
// sign itself, which alone would be read as a search.
std::string_view group_text()
{
    // The view is taken before substr on purpose: substr on the string itself would make a
    // temporary, and the returned view would outlive it. The result points into SELECT_PATTERN and
    // holds only while that is unchanged.
    if (search_mode <= 1 && (SELECT_PATTERN == "\\-" || SELECT_PATTERN == "\\+"))
        return std::string_view(SELECT_PATTERN).substr(1);
    return SELECT_PATTERN;
}

// A part the reference lacks is 0, so a single page has to_page 0. has_volume tells a missing
// volume from one whose value is 0.
struct Numbers {
    std::int64_t page = 0;
    std::int64_t to_page = 0;
    std::int64_t volume = 0;
    std::int64_t to_volume = 0;
    bool has_volume = false;
};

Numbers numbers_of(const PageRef& ref)
{
    Numbers n;
    n.page = ref.page.empty() ? 0 : page_value(ref.page);
    n.to_page = ref.to_page.empty() ? 0 : page_value(ref.to_page);
    n.has_volume = !ref.volume.empty();
    n.volume = n.has_volume ? page_value(ref.volume) : 0;
    n.to_volume = ref.to_volume.empty() ? 0 : page_value(ref.to_volume);
    return n;
}

// Whether the reference start-end overlaps the group's from-to. For a group 10-20, 18-30 passes by
// its start, and 5-25 passes by the last test because it encloses the group. A single page 9 has
// end 0 and passes none.
bool in_range(std::int64_t from, std::int64_t to, std::int64_t start, std::int64_t end)
{
    return (from <= start && start <= to) || (from <= end && end <= to) ||
           (start < from && end > to);
}

bool in_restricted_volume(const Numbers& n)
{
    const std::int64_t v = group_volume_from;
    if (n.volume == 0)
        return true;
    if (n.to_volume == 0 || n.to_volume == n.volume)
        return n.volume == v;
    return n.volume < v && v <= n.to_volume;
}

bool qualifies(const Numbers& n, int kind)
{
    switch (kind) {
    case PAGE_TEST_PAGE:
    case PAGE_TEST_PAGE_RANGE:
        // Under a restriction, a reference that names no volume fails.
        if (group_volume_restricted && (!n.has_volume || !in_restricted_volume(n)))
            return false;
        // A single page must be equal. Page 12 lies in 10-15 because 10 < 12 <= 15, while an
        // absent to_page of 0 makes the range half fail.
        if (kind == PAGE_TEST_PAGE)
            return n.page == group_page_from ||
                   (n.page < group_page_from && group_page_from <= n.to_page);
        return in_range(group_page_from, group_page_to, n.page, n.to_page);
    case PAGE_TEST_VOLUME:
        return n.has_volume && (n.volume == group_volume_from ||
                                (n.volume < group_volume_from && group_volume_from <= n.to_volume));
    case PAGE_TEST_VOLUME_RANGE:
        return n.has_volume &&
               in_range(group_volume_from, group_volume_to, n.volume, n.to_volume);
    default: return false;
    }
}

}  // namespace

bool set_number_group(std::string_view number)
{
    const std::string between = "[\\\\\\^ \\-\\}~]" + std::string(number) + "[\\\\\\^,\\-\\{~]";
    const std::string at_end = "[ \\-]" + std::string(number) + "$";
    // The first pattern adds 24 characters to the number and the second 6, so the first one
    // decides: 55 characters still fit in 79, 56 do not.
    if (between.size() > GROUP_TEXT_LIMIT || at_end.size() > GROUP_TEXT_LIMIT)
        return false;
    SELECT_PATTERN = between;
    group_second_text = at_end;
    search_mode = 2;
    // The search functions must follow the new mode, or the patterns would be searched for by the
    // old mode's rules.
    set_search_functions(search_mode);
    return true;
}

int group_boolean_test(std::string_view folded, std::string_view first)
{
    const bool a = found(folded, first);
    const bool b = found(folded, group_second_text);
    switch (group_kind) {
    case GROUP_AND: return a && b;
    case GROUP_OR: return a || b;
    case GROUP_AND_NOT: return a && !b;
    case GROUP_OR_NOT: return a || !b;
    case GROUP_NOT_AND_NOT: return !a && !b;
    // Fails only when both texts are found.
    case GROUP_NOT_OR_NOT: return !a || !b;
    default: return 0;
    }
}

// The cross-reference text is read along with the page references and never waited on: the
// test runs for every entry of a listing.
int page_group_test(std::string_view text, int kind)
{
    // The split works on a copy that it may alter, so the start it gives is checked against both
    // lengths below.
    std::string copy(text);
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t start = split_cross_reference(copy, last_comma, error);
    std::string page_part;
    if (start != NO_POSITION && static_cast<std::size_t>(start) < text.size())
        page_part = static_cast<std::size_t>(start) < copy.size()
                        ? copy.substr(static_cast<std::size_t>(start))
                        : std::string(text.substr(static_cast<std::size_t>(start)));
    // A pool of its own, so that the lender of the shared one finds it as it was.
    const PageRefPool lent = page_ref_pool;
    const std::size_t length = page_part.size() + cross_reference_text.size();
    std::vector<char> area(POOL_BYTES_PER_CHARACTER * (length + LIST_MARGIN));
    std::vector<PageRef> list(length + LIST_MARGIN);
    page_ref_pool_set(area);
    const int last = parse_page_refs(page_part, cross_reference_text, list, 1, PARSE_ONLY);
    // Put back before any return, since `area` dies with this call. The list is read further down
    // while `area` still exists.
    page_ref_pool = lent;
    // The list is filled from index 1, so the last index is also the count. A result below 1
    // counts as no references.
    const int count = last < 1 ? 0 : last;
    // Must precede the next test, which -14 would also satisfy and there mean exactly seven.
    if (kind == GROUP_MORE_THAN_SIX)
        return count >= 7;
    // Kind -9 asks for -(-9 + 7) = 2 references.
    if (kind <= GROUP_NO_REFERENCES)
        return count == -(kind - GROUP_NO_REFERENCES);
    // One qualifying page reference is enough. Other kinds of reference add to the count above but
    // are passed over here.
    for (int n = 1; n <= count; ++n)
        if (list[static_cast<std::size_t>(n)].ref_kind == REF_PAGE &&
            qualifies(numbers_of(list[static_cast<std::size_t>(n)]), kind))
            return 1;
    return 0;
}

int group_filter(std::string& copy, bool poll_keyboard)
{
    // With polling off, poll_key is not called, so no key press is used up.
    if (poll_keyboard && poll_key())
        return -1;
    // The page tests read the entry as stored: folded, its see texts would not be found and a
    // cross-reference would count as pages.
    switch (group_kind) {
    case GROUP_PAGE: return page_group_test(copy, PAGE_TEST_PAGE);
    case GROUP_PAGE_RANGE: return page_group_test(copy, PAGE_TEST_PAGE_RANGE);
    case GROUP_VOLUME: return page_group_test(copy, PAGE_TEST_VOLUME);
    case GROUP_VOLUME_RANGE: return page_group_test(copy, PAGE_TEST_VOLUME_RANGE);
    default: break;
    }
    // Only the count kinds, -7 to -14, lie below GROUP_VOLUME_RANGE, and page_group_test takes
    // them unchanged.
    if (group_kind < GROUP_VOLUME_RANGE)
        return page_group_test(copy, group_kind);
    // Folds the caller's string in place, so a caller that still needs the entry as stored must
    // pass a copy.
    search_fold_fn(copy);
    if (group_kind == GROUP_TEXT)
        return found(copy, group_text()) ? 1 : 0;
    return group_boolean_test(copy, group_text());
}

}  // namespace veldor
