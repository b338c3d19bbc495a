#include "sortmerge/page_ref_append.h"

#include "indexdata/index_definition.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_squash.h"

#include <algorithm>

namespace veldor {

namespace {

bool is_cross_reference(const PageRef& r) { return r.ref_kind != REF_PAGE; }

const std::string& see_text_of(const PageRef& r)
{
    return r.ref_kind == REF_SEE_ALSO ? SEE_TEXT : SEE;
}

// The reference as it goes into the entry: a cross-reference target as a hypertext link when
// links are asked for and it is not one already.
std::string placed_text(const PageRef& r, const std::string& text)
{
    if (!is_cross_reference(r) || CROSS_REFERENCE == 0 || insert_xref_links == 0 ||
        text.starts_with(xref_link_before))
        return text;
    return xref_link_before + fold_to_first_letters(text) + xref_link_after + text +
           xref_text_after;
}

// What goes in front of the first reference of a record, and the bytes the check counts for it.
std::string opening_of(const PageRef& r, std::string_view entry)
{
    if (r.ref_kind == REF_SEE_ALSO)
        return (entry.ends_with(',') ? std::string() : std::string(",")) + SEE_TEXT;
    if (r.ref_kind == REF_SEE)
        return SEE;
    return {};
}

// What goes between the previous reference and this one.
std::string separator_of(const PageRef& r, const PageRef& before)
{
    if (!is_cross_reference(r))
        return ", ";
    if (r.ref_kind == REF_SEE_ALSO)
        return is_cross_reference(before) ? SEE_SEPARATOR : BEFORE_SEE_ALSO + SEE_TEXT;
    return before.ref_kind == REF_SEE ? SEE_SEPARATOR : SEE;
}

// The bytes the check reserves for that separator: a cross-reference after page references is
// counted with BEFORE_SEE_ALSO whatever its kind.
std::size_t separator_room(const PageRef& r, const PageRef& before, const std::string& separator)
{
    if (is_cross_reference(r) && !is_cross_reference(before))
        return BEFORE_SEE_ALSO.size() + see_text_of(r).size();
    return separator.size();
}

}  // namespace

std::string fold_to_first_letters(std::string_view source)
{
    std::string folded;
    for (char c : source) {
        const std::uint8_t letter = FIRST_LETTER_TABLE[static_cast<std::uint8_t>(c)];
        if (letter >= 'A' && letter <= 'Z')
            folded.push_back(static_cast<char>(letter));
    }
    return folded;
}

int append_page_refs(std::string& text, std::span<PageRef> list, int n, int first, int& fit)
{
    return append_page_refs(text, list, n, first, fit, RECSIZE);
}

int append_page_refs(std::string& text, std::span<PageRef> list, int n, int first, int& fit,
                     std::size_t limit)
{
    n = std::min(n, page_ref_capacity_of(list));
    auto at = [&](int i) -> PageRef& { return list[static_cast<std::size_t>(i)]; };
    std::string previous;
    if (first > 1 && first - 1 <= n)
        page_ref_to_text(previous, at(first - 1));
    bool placed_any = false;
    for (int i = std::max(first, 1); i <= n; ++i) {
        PageRef& ref = at(i);
        std::string own;
        page_ref_to_text(own, ref);
        if (own == previous)
            continue;
        const std::string piece = placed_text(ref, own);
        std::string lead_in;
        std::size_t needed = text.size() + piece.size();
        if (!placed_any) {
            lead_in = opening_of(ref, text);
            needed += lead_in.size();
            // A record holds its text and the terminator after it.
            if (needed >= limit)
                return first - 1;
        } else {
            const PageRef& before = at(i - 1);
            lead_in = separator_of(ref, before);
            needed += separator_room(ref, before, lead_in);
            if (is_cross_reference(ref) && !is_cross_reference(before) && SEE_TYPE == 0) {
                fit = 0;
                return i - 1;
            }
            if (needed >= limit)
                return i - 1;
        }
        text += lead_in;
        text += piece;
        previous = std::move(own);
        placed_any = true;
    }
    return n;
}

}  // namespace veldor
