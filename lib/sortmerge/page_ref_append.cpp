#include "sortmerge/page_ref_append.h"

#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/see_references.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_squash.h"

#include <algorithm>
#include <vector>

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

// A reference's text as a record takes it: a target without a page blocker at its end, which
// goes back only where the target, as finally written, would read otherwise. A target that
// still ends in the blocker without it names a heading that ends in one ("1670~!~~!~" names
// "1670~!~"): it keeps its blocker, or it would name another heading.
std::string text_to_write(PageRef& r)
{
    std::string text;
    page_ref_to_text(text, r);
    if (is_cross_reference(r) && !without_page_blocker(text).ends_with(PAGE_BLOCKER))
        text.resize(without_page_blocker(text).size());
    return text;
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

// One reference written into a record: where its separator begins and where its text ends.
struct Written {
    int index;
    std::size_t from;
    std::size_t to;
    bool target;
};

// A cross-reference target that a reading of the record takes, where it stands, for page
// references (a number at the record's end, or before page references written after it) gets
// the page blocker behind it, decided by the reading every program makes of an entry. A target
// that reads whole gets none. When the blocker does not fit, the record's last reference goes to
// the next record and the record is read again. `written` holds the references from the record's first target on; `placed_before`
// says whether any went in before it. The last reference the record keeps: `last`, or less;
// first - 1, with the text as it was, when none is left.
int keep_targets_whole(std::string& text, std::vector<Written>& written, bool placed_before,
                       int last, int first)
{
    while (std::any_of(written.begin(), written.end(), [](const Written& w) { return w.target; })) {
        const std::ptrdiff_t part = page_part_as_read(text);
        if (part == NO_POSITION)
            break;
        const auto at = static_cast<std::size_t>(part);
        const auto cut = std::find_if(written.begin(), written.end(), [at](const Written& w) {
            return w.target && w.from <= at && at < w.to;
        });
        if (cut == written.end())
            break;
        std::string blocked = text;
        blocked.insert(cut->to, PAGE_BLOCKER);
        // A reading that begins there for another reason (a hypertext index's first link) is
        // no matter of the target's end: a blocker would change nothing.
        const std::ptrdiff_t again = page_part_as_read(blocked);
        if (again != NO_POSITION && cut->from <= static_cast<std::size_t>(again) &&
            static_cast<std::size_t>(again) < cut->to + PAGE_BLOCKER.size())
            break;
        if (blocked.size() < RECSIZE) {
            text = std::move(blocked);
            cut->to += PAGE_BLOCKER.size();
            for (auto later = cut + 1; later != written.end(); ++later) {
                later->from += PAGE_BLOCKER.size();
                later->to += PAGE_BLOCKER.size();
            }
            continue;
        }
        text.resize(written.back().from);
        last = written.size() > 1 || placed_before ? written.back().index - 1 : first - 1;
        written.pop_back();
    }
    return last;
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
    n = std::min(n, page_ref_capacity_of(list));
    auto at = [&](int i) -> PageRef& { return list[static_cast<std::size_t>(i)]; };
    // The reference written last, in this record or the one before, as it was written.
    std::string previous;
    int previous_kind = REF_PAGE;
    if (first > 1 && first - 1 <= n) {
        previous = text_to_write(at(first - 1));
        previous_kind = at(first - 1).ref_kind;
    }
    // Only a record with a target can read otherwise: what precedes its first target is not
    // kept track of.
    std::vector<Written> written;
    bool placed_before_targets = false;
    // The reference placed last in this record: what follows it is separated by its kind.
    const PageRef* before = nullptr;
    int last = n;
    for (int i = std::max(first, 1); i <= n; ++i) {
        PageRef& ref = at(i);
        std::string own = text_to_write(ref);
        if (adds_nothing(ref.ref_kind, own, previous_kind, previous))
            continue;
        const std::string piece = placed_text(ref, own);
        std::string lead_in;
        std::size_t needed = text.size() + piece.size();
        if (before == nullptr) {
            lead_in = opening_of(ref, text);
            needed += lead_in.size();
            // A record holds its text and the terminator after it.
            if (needed >= RECSIZE)
                return first - 1;
        } else {
            lead_in = separator_of(ref, *before);
            needed += separator_room(ref, *before, lead_in);
            if (begins_record_of_its_own(ref, *before)) {
                fit = 0;
                last = i - 1;
                break;
            }
            if (needed >= RECSIZE) {
                last = i - 1;
                break;
            }
        }
        const std::size_t from = text.size();
        text += lead_in;
        text += piece;
        if (is_cross_reference(ref) || !written.empty())
            written.push_back({i, from, text.size(), is_cross_reference(ref)});
        else
            placed_before_targets = true;
        before = &ref;
        previous = std::move(own);
        previous_kind = ref.ref_kind;
    }
    return keep_targets_whole(text, written, placed_before_targets, last, first);
}

bool begins_record_of_its_own(const PageRef& r, const PageRef& before)
{
    if (!is_cross_reference(r))
        return false;
    if (is_cross_reference(before))
        return r.ref_kind != before.ref_kind;
    return SEE_TYPE == 0 || r.ref_kind == REF_SEE;
}

bool writes_records_apart(std::span<const PageRef> list, int n)
{
    n = std::min(n, page_ref_capacity_of(list));
    for (int i = 2; i <= n; ++i)
        if (begins_record_of_its_own(list[static_cast<std::size_t>(i)],
                                     list[static_cast<std::size_t>(i) - 1]))
            return true;
    return false;
}

bool adds_nothing(int kind, std::string_view text, int before_kind, std::string_view before)
{
    if (kind == REF_PAGE && text.empty())
        return true;
    if (kind != before_kind)
        return false;
    // A page reference's trail may hold the tag of a range running backwards: that reference
    // differs from the untagged one.
    if (kind != REF_PAGE) {
        text = target_without_tag(text);
        before = target_without_tag(before);
    }
    return without_page_blocker(text) == without_page_blocker(before);
}

}  // namespace veldor
