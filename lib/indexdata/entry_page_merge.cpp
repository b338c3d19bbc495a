#include "indexdata/entry_page_merge.h"

#include "console/error_display.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/page_limits.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/page_ref_order.h"

#include <algorithm>
#include <vector>

namespace veldor {

namespace {

// The reference string pool of one entry: the free part of the memory pool, or while no pool
// is laid out a block of the size the tools use.
std::span<char> free_pool_area(std::vector<char>& fallback)
{
    if (memory_pool.allocated() && pool_end > pool_text_end)
        return {memory_pool.data() + pool_text_end, pool_end - pool_text_end};
    fallback.resize(10000);
    return fallback;
}

}  // namespace

int merge_page_ref_parts(std::string& heading, bool comma, std::string_view page_part,
                         std::string_view cross_reference, bool check_only)
{
    if (page_part.find('|') != std::string_view::npos) {
        show_error(MSG_CANT_MERGE_TEMPORARY_PAGE_NUMBERS, ERROR_BOX);
        return 0;
    }
    std::vector<char> fallback;
    page_ref_pool_set(free_pool_area(fallback));
    std::vector<PageRef> list(static_cast<std::size_t>(page_ref_capacity) + 1);

    int n = parse_page_refs(page_part, cross_reference, list, 1, PARSE_CHECK_RANGES);
    if (n < 0)
        return n;
    n = sort_page_refs(list, n);
    if (check_page_ranges(list, n, true) == -1)
        return MSG_PAGE_RANGE_ERRORS;
    if (check_only || n == 0)
        return 0;
    if (heading.size() + (comma ? 1 : 0) + 1 >= RECSIZE)
        return MSG_CANT_MERGE_TOO_LONG;

    std::string text = heading;
    if (list[1].ref_kind == REF_PAGE)
        text += comma ? ", " : " ";
    const std::size_t bare = text.size();
    int fit = 1;
    const int placed = append_page_refs(text, list, n, 1, fit);
    // Not all of them fitted (not even the first, when `placed` is 0): the entry keeps them
    // rather than lose them.
    if (placed < n)
        return fit == 0 ? MSG_CANT_CREATE_SEPARATE_SEE_ALSO : MSG_CANT_MERGE_TOO_LONG;
    // Nothing written although all count as placed: references that read as nothing.
    if (text.size() == bare)
        return MSG_CANT_MERGE_TOO_LONG;
    heading = std::move(text);
    return 0;
}

EntryParts split_entry_parts(std::string_view entry)
{
    EntryParts parts;
    parts.heading = entry;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    std::ptrdiff_t see_start = NO_POSITION;
    const std::ptrdiff_t start =
        split_cross_reference(parts.heading, last_comma, error, &see_start);
    parts.cross_reference = cross_reference_text;
    if (see_start != NO_POSITION)
        parts.cross_reference_at = static_cast<std::size_t>(see_start);
    if (start != NO_POSITION) {
        const auto at = static_cast<std::size_t>(start);
        parts.comma = last_comma != NO_POSITION;
        parts.page_at = at;
        if (at < parts.heading.size()) {
            parts.page_part = parts.heading.substr(at);
            parts.heading.resize(parts.comma ? static_cast<std::size_t>(last_comma) : at);
        } else {
            // Page references written after the cross-reference's targets lie past the cut.
            parts.page_part = entry.substr(at);
        }
    }
    return parts;
}

bool has_pages_beside_cross_reference(std::string_view entry)
{
    const EntryParts parts = split_entry_parts(entry);
    return !parts.page_part.empty() && !parts.cross_reference.empty();
}

std::string with_page_blocker(std::string_view entry)
{
    const EntryParts parts = split_entry_parts(entry);
    std::string blocked(entry);
    if (parts.page_at == std::string::npos || parts.cross_reference_at == std::string::npos ||
        parts.page_at > parts.cross_reference_at)
        return blocked.append(PAGE_BLOCKER);
    std::size_t end = std::min(parts.page_at + parts.page_part.size(), parts.cross_reference_at);
    while (end > parts.page_at && blocked[end - 1] == ' ')
        --end;
    return blocked.insert(end, PAGE_BLOCKER);
}

bool reads_whole_before_pages(std::string_view heading, bool comma, std::string_view page_part)
{
    std::string text(heading);
    text += comma ? ", " : " ";
    text += page_part;
    return page_part_as_read(text) ==
           static_cast<std::ptrdiff_t>(heading.size() + (comma ? 1 : 0));
}

int merge_entry_page_refs(std::string& entry, bool check_only)
{
    const EntryParts parts = split_entry_parts(entry);
    std::string merged = parts.heading;
    const int result = merge_page_ref_parts(merged, parts.comma, parts.page_part,
                                            parts.cross_reference, check_only);
    // Only a rebuild appends the references to the heading; otherwise the entry stays whole.
    if (result == 0 && merged != parts.heading)
        entry = std::move(merged);
    return result;
}

}  // namespace veldor
