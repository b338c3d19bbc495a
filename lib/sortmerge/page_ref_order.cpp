#include "sortmerge/page_ref_order.h"

#include "indexdata/entry_structure.h"
#include "indexdata/page_refs.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veldor {

namespace {

constexpr std::int16_t TO_START = 1;
constexpr std::int16_t TO_END = 2;
constexpr std::int16_t FLOAT_BEFORE = 0;
constexpr std::int16_t FLOAT_AFTER = 3;

// A value with the sign a "{-}" in front gives it when minus signs count.
std::int64_t signed_value(std::string_view text, const PageRef& ref)
{
    const std::int64_t value = page_value(text);
    return ACCOUNT_FOR_MINUS != 0 && ref.lead == "{-}" ? -value : value;
}

// The placement properties, in the order of their rules.
enum Property { ROMAN, ANNOTATED, BOLD, UNDERLINED, PROPERTY_COUNT };

// The text behind the brace of a reference's lead or trail, as a sort key.
struct BraceText {
    bool present = false;
    std::string key;
};

// What the ordering of references reads of one: worked out once per reference, since the sort
// compares each reference with its neighbours many times.
struct OrderKey {
    std::int64_t volume = 0;
    std::int64_t page = 0;
    std::array<bool, PROPERTY_COUNT> has{};
    std::array<BraceText, 2> braces;  // lead, trail: read only under SORT_WIGGLE
    std::string target;  // a cross-reference's target, as a sort key
};

OrderKey order_key(const PageRef& r)
{
    OrderKey key;
    if (r.ref_kind != REF_PAGE) {
        // A target is a heading, never a page reference: "Jumbo 747" keys as the whole text,
        // as its blocked twin "Jumbo 747~!~" does; one tagged by a cross-reference check keeps
        // its place among the others.
        key.target = heading_sort_key(target_without_tag(r.page));
        return key;
    }
    key.volume = signed_value(r.volume, r);
    key.page = signed_value(r.page, r);
    key.has = {is_roman_page(r.page) != 0, page_ref_has_marker(r, '{') != 0,
               page_ref_has_marker(r, '\\') != 0, page_ref_has_marker(r, '^') != 0};
    if (SORT_WIGGLE != 0 && key.has[ANNOTATED]) {
        const std::array<std::string_view, 2> fields = {r.lead, r.trail};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::size_t brace = fields[i].find('{');
            if (brace != std::string_view::npos)
                key.braces[i] = {true, entry_sort_key(fields[i].substr(brace + 1))};
        }
    }
    return key;
}

const std::int16_t& position_of(Property property)
{
    switch (property) {
    case ROMAN: return ROMAN_POS;
    case ANNOTATED: return ANNOTATE;
    case BOLD: return BOLD_POS;
    default: return UNL_POS;
    }
}

// A rule's answer when the two differ in its property and its position is one of `first`
// (the ones with the property first) or `last`; none when it does not decide.
std::optional<int> apply_rule(Property property, const OrderKey& a, const OrderKey& b,
                              std::int16_t first, std::int16_t last)
{
    const bool in_a = a.has[property];
    const bool in_b = b.has[property];
    if (in_a == in_b)
        return std::nullopt;
    const std::int16_t position = position_of(property);
    if (position == first)
        return in_b ? 1 : 0;
    if (position == last)
        return in_a ? 1 : 0;
    return std::nullopt;
}

// SORT_WIGGLE: the texts behind the braces of both leads, else of both trails.
std::optional<int> compare_brace_texts(const OrderKey& a, const OrderKey& b)
{
    for (std::size_t i = 0; i < a.braces.size(); ++i) {
        if (!a.braces[i].present || !b.braces[i].present)
            continue;
        const int order = collate_compare(a.braces[i].key, b.braces[i].key);
        if (order == 0)
            return std::nullopt;
        return order > 0 ? 1 : 0;
    }
    return std::nullopt;
}

int compare_pages(const PageRef& a, const OrderKey& ka, const PageRef& b, const OrderKey& kb)
{
    if (ka.volume != kb.volume)
        return ka.volume > kb.volume ? 1 : 0;
    for (const Property rule : {ROMAN, ANNOTATED, BOLD, UNDERLINED})
        if (const auto decided = apply_rule(rule, ka, kb, TO_START, TO_END))
            return *decided;

    if (ka.page != kb.page)
        return ka.page > kb.page ? 1 : 0;
    for (const Property rule : {ROMAN, ANNOTATED})
        if (const auto decided = apply_rule(rule, ka, kb, FLOAT_BEFORE, FLOAT_AFTER))
            return *decided;
    if (SORT_WIGGLE != 0)
        if (const auto decided = compare_brace_texts(ka, kb))
            return *decided;
    for (const Property rule : {BOLD, UNDERLINED})
        if (const auto decided = apply_rule(rule, ka, kb, FLOAT_BEFORE, FLOAT_AFTER))
            return *decided;

    // Range ends as texts, byte by byte.
    if (CONSUME == 0)
        return a.to_page > b.to_page ? 1 : 0;
    return a.to_page <= b.to_page ? 1 : 0;
}

int compare_keyed(const PageRef& a, const OrderKey& ka, const PageRef& b, const OrderKey& kb)
{
    if (a.ref_kind != b.ref_kind) {
        if (SEE_TYPE == 1)
            return a.ref_kind < b.ref_kind ? 1 : 0;
        return a.ref_kind > b.ref_kind ? 1 : 0;
    }
    if (a.ref_kind != REF_PAGE) {
        // Targets alike under the collation ("Cherry", "cherry") go by their bytes, a page
        // blocker behind them aside: in the order they came, a list split over two records
        // would come out of a second merge otherwise than out of the first. A target and its
        // blocked twin stand side by side, to be written once. The bytes are those of the
        // target a tag names: a cross-reference check tags targets where they stand, and the
        // tag's bytes ("Tetest{!!}" against "Tetest^^{!!}") must not reorder them next time.
        // Of twins, one tagged and one not, the tagged one goes first: it is the one written.
        if (const int order = collate_compare(ka.target, kb.target); order != 0)
            return order > 0 ? 1 : 0;
        const std::string_view named_a = target_without_tag(a.page);
        const std::string_view named_b = target_without_tag(b.page);
        const std::string_view bare_a = without_page_blocker(named_a);
        const std::string_view bare_b = without_page_blocker(named_b);
        if (bare_a != bare_b)
            return bare_a > bare_b ? 1 : 0;
        const bool tagged_a = named_a.size() != a.page.size();
        const bool tagged_b = named_b.size() != b.page.size();
        if (tagged_a != tagged_b)
            return tagged_b ? 1 : 0;
        if (named_a != named_b)
            return named_a > named_b ? 1 : 0;
        return a.page > b.page ? 1 : 0;
    }
    return compare_pages(a, ka, b, kb);
}

// Orders references 1 to n. The order is the one a bubble sort over neighbours gives, swapping
// two whenever the left must come after the right. Without CONSUME, and without SORT_WIGGLE or
// any brace group for it to read, the comparison is a strict weak order, for which a stable sort
// gives that same order in far fewer steps. CONSUME's last rule is not antisymmetric, and the
// brace texts SORT_WIGGLE compares are not transitive (a reference may have one where another
// has none), so with either the bubble sort itself runs.
void order_page_refs(std::span<PageRef> list, int n)
{
    if (n < 2)
        return;
    // Kept from call to call: a merge orders the references of every heading it joins, on each
    // of its threads.
    thread_local std::vector<OrderKey> keys;
    thread_local std::vector<int> order;
    thread_local std::vector<PageRef> ordered;
    keys.resize(static_cast<std::size_t>(n) + 1);
    order.resize(static_cast<std::size_t>(n));
    bool braces = false;
    for (int i = 1; i <= n; ++i) {
        OrderKey& key = keys[static_cast<std::size_t>(i)];
        key = order_key(list[static_cast<std::size_t>(i)]);
        braces = braces || key.has[ANNOTATED];
        order[static_cast<std::size_t>(i - 1)] = i;
    }
    const auto after = [&](int a, int b) {
        return compare_keyed(list[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(a)],
                             list[static_cast<std::size_t>(b)],
                             keys[static_cast<std::size_t>(b)]) == 1;
    };
    const auto at = [&](int j) -> int& { return order[static_cast<std::size_t>(j)]; };
    if (CONSUME == 0 && (SORT_WIGGLE == 0 || !braces)) {
        if (n > 16) {
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return after(b, a); });
        } else {
            // Few: an insertion sort, as stable, without the stable sort's buffer.
            for (int i = 1; i < n; ++i) {
                const int moving = at(i);
                int j = i;
                for (; j > 0 && after(at(j - 1), moving); --j)
                    at(j) = at(j - 1);
                at(j) = moving;
            }
        }
    } else {
        bool swapped = true;
        for (int pass = 1; swapped; ++pass) {
            swapped = false;
            for (int j = 0; j < n - pass; ++j) {
                if (after(at(j), at(j + 1))) {
                    std::swap(at(j), at(j + 1));
                    swapped = true;
                }
            }
        }
    }
    if (std::is_sorted(order.begin(), order.end()))
        return;
    ordered.clear();
    for (const int i : order)
        ordered.push_back(list[static_cast<std::size_t>(i)]);
    std::copy(ordered.begin(), ordered.end(), list.begin() + 1);
}

// The value a reference ends at: its range end, else its page.
std::int64_t last_value(const PageRef& r) { return page_value(r.to_page.empty() ? r.page : r.to_page); }

// The end a reference gives a range it joins, with the length that end had as typed.
void take_end(PageRef& into, const PageRef& from)
{
    if (from.to_page.empty()) {
        into.to_page = from.page;
        into.typed_end_length = static_cast<std::uint16_t>(
            std::min<std::size_t>(from.page.size(), std::numeric_limits<std::uint16_t>::max()));
    } else {
        into.to_page = from.to_page;
        into.typed_end_length = from.typed_end_length;
    }
}

void remove_record(std::span<PageRef> list, int i, int& n)
{
    std::move(list.begin() + i + 1, list.begin() + n + 1, list.begin() + i);
    --n;
}

void compress(std::span<PageRef> list, int& n)
{
    for (int i = 1; i < n;) {
        PageRef& ref = list[static_cast<std::size_t>(i)];
        const PageRef& next = list[static_cast<std::size_t>(i + 1)];
        const std::int64_t last = last_value(ref);
        const std::int64_t start = page_value(next.page);
        if (page_refs_joinable(ref, next) == 0 &&
            (start == last || (last < std::numeric_limits<std::int64_t>::max() && start == last + 1))) {
            take_end(ref, next);
            remove_record(list, i + 1, n);
            if (ref.to_page == ref.page)
                ref.to_page = ref.to_page.substr(0, 0);
            continue;
        }
        ++i;
    }
}

void consume(std::span<PageRef> list, int& n)
{
    for (int i = 1; i < n;) {
        PageRef& ref = list[static_cast<std::size_t>(i)];
        const PageRef& next = list[static_cast<std::size_t>(i + 1)];
        const std::int64_t end = page_value(ref.to_page);
        const std::int64_t start = page_value(next.page);
        if (page_refs_joinable(ref, next) == 0 && end != 0 && start >= page_value(ref.page) &&
            start <= end) {
            if (page_value(next.to_page) > end)
                take_end(ref, next);
            remove_record(list, i + 1, n);
            continue;
        }
        ++i;
    }
}

}  // namespace

int page_ref_has_marker(const PageRef& ref, char c)
{
    return ref.lead.find(c) != std::string_view::npos ||
                   ref.trail.find(c) != std::string_view::npos
               ? 1
               : 0;
}

int page_refs_joinable(const PageRef& a, const PageRef& b)
{
    if (a.ref_kind != REF_PAGE || b.ref_kind != REF_PAGE || a.volume != b.volume ||
        a.volume != a.to_volume || a.lead != b.lead || a.trail != b.trail)
        return -1;
    return 0;
}

int compare_page_refs(const PageRef& a, const PageRef& b)
{
    return compare_keyed(a, order_key(a), b, order_key(b));
}

int sort_page_refs(std::span<PageRef> list, int n)
{
    n = std::clamp(n, 0, page_ref_capacity_of(list));
    order_page_refs(list, n);
    if (COMPRESS != 0)
        compress(list, n);
    if (CONSUME != 0)
        consume(list, n);
    return n;
}

}  // namespace veldor
