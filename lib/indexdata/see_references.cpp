#include "indexdata/see_references.h"

#include "sortmerge/merge_settings.h"

#include <utility>

namespace veldor {

std::ptrdiff_t find_see_start(std::string_view text, int& kind)
{
    kind = SEE_KIND_NONE;
    const std::pair<const std::string&, int> forms[] = {{SEE_TEXT, SEE_KIND_SEE_ALSO},
                                                        {SEE, SEE_KIND_SEE}};
    for (const auto& [see_text, form_kind] : forms) {
        // An empty text would be found at the start of every entry.
        const std::size_t at = see_text.empty() ? std::string_view::npos : text.find(see_text);
        if (at != std::string_view::npos) {
            kind = form_kind;
            return static_cast<std::ptrdiff_t>(at);
        }
    }
    return NO_POSITION;
}

std::ptrdiff_t find_see_reference(std::string_view text, std::ptrdiff_t& see_start,
                                  std::ptrdiff_t& last_comma, int& error)
{
    see_start = find_see_start(text, see_kind);
    return find_page_refs(text, last_comma, error);
}

namespace {

// Whether, with the page-reference search `refs` of a whole entry whose cross-reference was
// found, the entry's page references are those that stand before its cross-reference: only a
// see also is written after page references. What stands before a see is its heading, whatever
// it ends in ("Route 66 ^see^ Zulu"); the merge writes a see apart from page references.
bool pages_stand_before_cross_reference(std::ptrdiff_t refs, int kind)
{
    return refs == NO_POSITION && (SEE_TYPE == 2 || RE_MERGE != 0) && kind == SEE_KIND_SEE_ALSO;
}

// Where the cross-reference of kind `kind` found at `see_start` ends, with the page-reference
// search `refs` and `last_comma` of the whole entry: page references written after the
// targets, with the comma before them, are not part of it.
std::size_t cross_reference_end(std::string_view text, std::ptrdiff_t see_start, int kind,
                                 std::ptrdiff_t refs, std::ptrdiff_t last_comma)
{
    if (pages_stand_before_cross_reference(refs, kind) || refs <= see_start)
        return text.size();
    return static_cast<std::size_t>(last_comma > see_start ? last_comma : refs);
}

}  // namespace

SeeFound find_keeping_kind(std::string_view entry)
{
    const int kept = see_kind;
    SeeFound found;
    int error = 0;
    found.refs = find_see_reference(entry, found.see_start, found.last_comma, error);
    found.kind = see_kind;
    see_kind = kept;
    return found;
}

std::string_view before_see_also(std::string_view text)
{
    while (!text.empty() &&
           (text.back() == ',' || BEFORE_SEE_ALSO.find(text.back()) != std::string::npos))
        text.remove_suffix(1);
    return text;
}

std::ptrdiff_t split_cross_reference(std::string& text, std::ptrdiff_t& last_comma, int& error,
                                     std::ptrdiff_t* cross_reference_start)
{
    cross_reference_text.clear();
    std::ptrdiff_t see_start = NO_POSITION;
    const std::ptrdiff_t refs = find_see_reference(text, see_start, last_comma, error);
    if (cross_reference_start)
        *cross_reference_start = see_start;
    if (see_start == NO_POSITION)
        return refs;
    const auto cut = static_cast<std::size_t>(see_start);
    const std::size_t end = cross_reference_end(text, see_start, see_kind, refs, last_comma);
    cross_reference_text.assign(text, cut, end - cut);
    text.resize(cut);

    if (pages_stand_before_cross_reference(refs, see_kind)) {
        text.resize(before_see_also(text).size());
        return find_page_refs(text, last_comma, error);
    }

    if (!text.empty() && text.back() == ',')
        text.pop_back();
    return refs;
}

std::vector<std::string_view> split_targets(std::string_view cross_reference, int& kind)
{
    kind = SEE_KIND_SEE;
    if (cross_reference.starts_with(SEE_TEXT)) {
        kind = SEE_KIND_SEE_ALSO;
        cross_reference.remove_prefix(SEE_TEXT.size());
    } else if (cross_reference.starts_with(SEE)) {
        cross_reference.remove_prefix(SEE.size());
    }
    std::vector<std::string_view> targets;
    for (;;) {
        const std::ptrdiff_t separator = SEE_SEPARATOR.empty()
                                             ? -1
                                             : find_text_outside_braces(cross_reference,
                                                                        SEE_SEPARATOR);
        if (separator < 0) {
            targets.push_back(cross_reference);
            return targets;
        }
        targets.push_back(cross_reference.substr(0, static_cast<std::size_t>(separator)));
        cross_reference.remove_prefix(static_cast<std::size_t>(separator) + SEE_SEPARATOR.size());
    }
}

std::vector<std::string_view> targets_as_read(std::string_view entry)
{
    const SeeFound found = find_keeping_kind(entry);
    if (found.see_start == NO_POSITION)
        return {};
    const auto from = static_cast<std::size_t>(found.see_start);
    const std::size_t end =
        cross_reference_end(entry, found.see_start, found.kind, found.refs, found.last_comma);
    int target_kind = SEE_KIND_NONE;
    return split_targets(entry.substr(from, end - from), target_kind);
}

std::string_view target_without_tag(std::string_view target)
{
    const std::size_t tag = XREF_TAG.empty() ? std::string_view::npos : target.find(XREF_TAG);
    return tag == std::string_view::npos ? target : target.substr(0, tag);
}

PagePartAsRead page_part_span_as_read(std::string_view entry)
{
    const SeeFound found = find_keeping_kind(entry);
    if (found.see_start == NO_POSITION)
        return {found.refs, entry.size(), found.last_comma};
    const auto see_start = static_cast<std::size_t>(found.see_start);
    if (pages_stand_before_cross_reference(found.refs, found.kind)) {
        const std::string_view before = before_see_also(entry.substr(0, see_start));
        PagePartAsRead part;
        int error = 0;
        part.start = find_page_refs(before, part.last_comma, error);
        part.end = before.size();
        return part;
    }
    if (found.refs == NO_POSITION)
        return {};
    // The heading is cut where the cross-reference begins, a comma in front of it going too;
    // page references that begin inside it end there, those written after the targets end with
    // the entry.
    std::size_t heading_end = see_start;
    if (heading_end > 0 && entry[heading_end - 1] == ',')
        --heading_end;
    const auto start = static_cast<std::size_t>(found.refs);
    return {found.refs, start < heading_end ? heading_end : entry.size(), found.last_comma};
}

std::ptrdiff_t page_part_as_read(std::string_view entry)
{
    return page_part_span_as_read(entry).start;
}

std::vector<std::size_t> target_blocker_positions(std::string_view entry)
{
    std::vector<std::size_t> positions;
    for (const std::string_view target : targets_as_read(entry))
        if (target.ends_with(PAGE_BLOCKER))
            positions.push_back(static_cast<std::size_t>(target.data() - entry.data()) +
                                target.size() - PAGE_BLOCKER.size());
    return positions;
}

}  // namespace veldor
