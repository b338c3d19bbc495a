#include "indexdata/see_references.h"

#include "sortmerge/merge_settings.h"

#include <utility>

namespace veldor {

std::ptrdiff_t find_see_reference(std::string_view text, std::ptrdiff_t& see_start,
                                  std::ptrdiff_t& last_comma, int& error)
{
    see_kind = SEE_KIND_NONE;
    see_start = NO_POSITION;
    const std::pair<const std::string&, int> forms[] = {{SEE_TEXT, SEE_KIND_SEE_ALSO},
                                                        {SEE, SEE_KIND_SEE}};
    for (const auto& [see_text, kind] : forms) {
        // An empty text would be found at the start of every entry.
        const std::size_t at = see_text.empty() ? std::string_view::npos : text.find(see_text);
        if (at != std::string_view::npos) {
            see_kind = kind;
            see_start = static_cast<std::ptrdiff_t>(at);
            break;
        }
    }
    return find_page_refs(text, last_comma, error);
}

namespace {

// Whether, with the page-reference search `refs` of a whole entry whose cross-reference was
// found, the entry's page references are those that stand before a see-also reference.
bool pages_stand_before_see_also(std::ptrdiff_t refs)
{
    return refs == NO_POSITION && (SEE_TYPE == 2 || RE_MERGE != 0) &&
           see_kind == SEE_KIND_SEE_ALSO;
}

// The text before the cross-reference without the commas and the characters of
// BEFORE_SEE_ALSO at its end.
std::string_view before_see_also(std::string_view text)
{
    while (!text.empty() &&
           (text.back() == ',' || BEFORE_SEE_ALSO.find(text.back()) != std::string::npos))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::ptrdiff_t split_cross_reference(std::string& text, std::ptrdiff_t& last_comma, int& error)
{
    cross_reference_text.clear();
    std::ptrdiff_t see_start = NO_POSITION;
    const std::ptrdiff_t refs = find_see_reference(text, see_start, last_comma, error);
    if (see_start == NO_POSITION)
        return refs;
    const auto cut = static_cast<std::size_t>(see_start);
    cross_reference_text.assign(text, cut);
    text.resize(cut);

    if (pages_stand_before_see_also(refs)) {
        text.resize(before_see_also(text).size());
        return find_page_refs(text, last_comma, error);
    }

    if (!text.empty() && text.back() == ',')
        text.pop_back();
    if (refs > see_start) {
        const std::ptrdiff_t pages = last_comma > see_start ? last_comma : refs;
        cross_reference_text.resize(static_cast<std::size_t>(pages - see_start));
    }
    return refs;
}

std::ptrdiff_t page_part_as_read(std::string_view entry)
{
    const int kind = see_kind;
    std::ptrdiff_t see_start = NO_POSITION;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    std::ptrdiff_t refs = find_see_reference(entry, see_start, last_comma, error);
    if (see_start != NO_POSITION && pages_stand_before_see_also(refs))
        refs = find_page_refs(before_see_also(entry.substr(0, static_cast<std::size_t>(see_start))),
                              last_comma, error);
    see_kind = kind;
    return refs;
}

std::vector<std::size_t> target_blocker_positions(std::string_view entry)
{
    const int kind = see_kind;
    std::ptrdiff_t see_start = NO_POSITION;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    find_see_reference(entry, see_start, last_comma, error);
    see_kind = kind;
    std::vector<std::size_t> positions;
    if (see_start == NO_POSITION)
        return positions;
    for (std::size_t at = entry.find(PAGE_BLOCKER, static_cast<std::size_t>(see_start));
         at != std::string_view::npos; at = entry.find(PAGE_BLOCKER, at + PAGE_BLOCKER.size())) {
        const std::string_view after = entry.substr(at + PAGE_BLOCKER.size());
        if (after.empty() || after.starts_with(',') ||
            (!SEE_SEPARATOR.empty() && after.starts_with(SEE_SEPARATOR)))
            positions.push_back(at);
    }
    return positions;
}

}  // namespace veldor
