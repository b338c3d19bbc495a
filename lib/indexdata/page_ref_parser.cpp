#include "indexdata/page_ref_parser.h"

#include "indexdata/entry_structure.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_refs.h"
#include "indexdata/page_renumbering.h"
#include "indexdata/program_options.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The markup characters that a volume's markup is completed with.
constexpr std::array<char, 2> volume_markers = {'^', '\\'};

bool begins_with_digit(std::string_view text)
{
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

bool contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// The end of the leading markup characters and brace groups of `text`.
std::size_t leading_markup_end(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_markup_char(text[i])) {
            ++i;
        } else if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            if (close == std::string_view::npos)
                break;
            i = close + 1;
        } else {
            break;
        }
    }
    return i;
}

// Takes the leading (or trailing) markup off `text` and returns it.
std::string take_leading_markup(std::string& text)
{
    const std::size_t end = leading_markup_end(text);
    std::string markup = text.substr(0, end);
    text.erase(0, end);
    return markup;
}

std::string take_trailing_markup(std::string& text)
{
    const std::size_t start = skip_trailing_markup(text);
    std::string markup = text.substr(start);
    text.erase(start);
    return markup;
}

void append_marker(std::string& text, char c) { append_markup(text, std::string_view(&c, 1)); }
void prepend_marker(std::string& text, char c) { prepend_markup(text, std::string_view(&c, 1)); }

// One reference while it is being read: its texts still carry their markup until it is split
// off (step by step, as the volume options need it).
struct Reading {
    std::string prefix;
    std::string suffix;
    std::string volume;
    std::string page;
    std::string to_volume;
    std::string to_page;
    bool range = false;
};

// A volume inserted where none was given, with the markup of the reference around it. Inserted
// before the annotation, the reference's leading text is to follow the volume whole when the
// merge writes it (it carries the markup the page would be given).
void insert_volume(Reading& r)
{
    r.volume = NEW_VOLUME_TEXT;
    r.to_volume = NEW_VOLUME_TEXT;
    const bool lead_follows_volume = INSERT_VOLUME_NUMBER == 3;
    for (char m : volume_markers) {
        if (!contains(r.prefix, m))
            continue;
        append_marker(r.volume, m);
        if (!lead_follows_volume)
            prepend_marker(r.page, m);
        append_marker(r.to_volume, m);
        if (r.range && PRESERVE_VOLUME != 0) {
            append_marker(r.page, m);
            prepend_marker(r.to_volume, m);
            prepend_marker(r.to_page, m);
        }
    }
}

// Markup that wrapped volume and page together ("^10.10^") completed around each.
void complete_volume_markup(Reading& r)
{
    for (char m : volume_markers) {
        if (!contains(r.prefix, m))
            continue;
        const std::size_t before = r.volume.size();
        append_marker(r.volume, m);
        if (r.volume.size() != before)
            prepend_marker(r.page, m);
        append_marker(r.to_volume, m);
        if (r.range && PRESERVE_VOLUME != 0) {
            prepend_marker(r.to_volume, m);
            prepend_marker(r.to_page, m);
        }
    }
}

// A range that repeats its volume keeps its markup paired on both sides of the '-'.
void pair_preserved_volume_markup(Reading& r)
{
    for (char m : volume_markers) {
        if (r.page.starts_with(m))
            append_marker(r.page, m);
        if (r.to_volume.ends_with(m))
            prepend_marker(r.to_volume, m);
        if (contains(r.suffix, m))
            prepend_marker(r.to_page, m);
    }
}

// The volume changes of the merge's first reading: volumes inserted or removed, markup that
// wrapped volume and page together completed around each.
void change_volumes(Reading& r)
{
    if (INSERT_VOLUME_NUMBER == 2) {
        r.volume.clear();
        r.to_volume.clear();
    } else if ((INSERT_VOLUME_NUMBER == 1 || INSERT_VOLUME_NUMBER == 3) && r.volume.empty()) {
        insert_volume(r);
    }
    if (!r.volume.empty() && insert_missing_volume_markup != 0)
        complete_volume_markup(r);
}

bool same_numbers(const Reading& a, const Reading& b)
{
    return a.volume == b.volume && a.page == b.page && a.to_volume == b.to_volume &&
           a.to_page == b.to_page;
}

// Splits "volume.page" at its first '.'; `has_volume` says whether there was one.
void split_volume(std::string_view part, std::string& volume, std::string& page, bool& has_volume)
{
    const std::size_t dot = part.find('.');
    has_volume = dot != std::string_view::npos;
    volume = has_volume ? std::string(part.substr(0, dot)) : std::string();
    page = std::string(has_volume ? part.substr(dot + 1) : part);
}

Reading read_reference(std::string_view reference)
{
    Reading r;
    const std::size_t lead_end = leading_markup_end(reference);
    r.prefix = reference.substr(0, lead_end);
    std::string_view rest = reference.substr(lead_end);
    const std::size_t trail_start = skip_trailing_markup(rest);
    r.suffix = rest.substr(trail_start);
    rest = rest.substr(0, trail_start);

    const std::ptrdiff_t dash = find_outside_braces(rest, '-');
    r.range = dash != NO_POSITION;
    const auto split_at = static_cast<std::size_t>(dash);
    bool start_has_volume = false;
    bool end_has_volume = false;
    split_volume(r.range ? rest.substr(0, split_at) : rest, r.volume, r.page, start_has_volume);
    if (r.range)
        split_volume(rest.substr(split_at + 1), r.to_volume, r.to_page, end_has_volume);
    if (!end_has_volume)
        r.to_volume = r.volume;
    return r;
}

// Stores `text` in the pool as `field`; false when the pool is full.
bool store(std::string_view text, std::string_view& field)
{
    return page_ref_pool_add(text, field) == 0;
}

// Whether the range runs backwards: a larger start volume, or within one volume a start page
// not below the end page.
bool range_runs_backwards(const PageRef& ref, std::string_view end_page)
{
    if (!ref.volume.empty()) {
        const std::int64_t start = page_value(ref.volume);
        const std::int64_t end = page_value(ref.to_volume);
        if (start != end)
            return start > end;
    }
    return page_value(ref.page) >= page_value(end_page);
}

}  // namespace

int parse_page_ref(std::string_view reference, std::span<PageRef> list, int n, int mode,
                   bool* changed)
{
    PageRef& ref = list[static_cast<std::size_t>(n)];
    ref = PageRef{};
    Reading r = read_reference(reference);
    if (!store(r.prefix, ref.lead) || !store(r.suffix, ref.trail))
        return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;

    const bool merging = mode == PARSE_MERGE;
    bool changes = false;
    if (merging) {
        const Reading typed = r;
        change_volumes(r);
        changes = !same_numbers(r, typed);
    }
    if (r.range && PRESERVE_VOLUME != 0 && !r.volume.empty())
        pair_preserved_volume_markup(r);

    if (!store(take_trailing_markup(r.volume), ref.volume_trail) ||
        !store(take_trailing_markup(r.to_volume), ref.to_volume_trail) ||
        !store(take_leading_markup(r.page), ref.page_lead) ||
        !store(take_leading_markup(r.to_page), ref.to_page_lead) ||
        !store(take_trailing_markup(r.page), ref.page_trail) ||
        !store(take_leading_markup(r.to_volume), ref.to_volume_lead))
        return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;

    // An abbreviated end takes its missing leading digits from the start: 123-45 is 123-145.
    bool completed = false;
    if (r.range) {
        ref.typed_end_length = static_cast<std::uint16_t>(std::min<std::size_t>(
            r.to_page.size(), std::numeric_limits<std::uint16_t>::max()));
        if (!r.to_page.empty() && r.volume == r.to_volume && begins_with_digit(r.page) &&
            begins_with_digit(r.to_page) && r.to_page.size() < r.page.size()) {
            r.to_page.insert(0, r.page, 0, r.page.size() - r.to_page.size());
            completed = true;
        }
    }

    if (merging) {
        const Reading before = r;
        renumber_page_refs(r.page, r.volume);
        renumber_page_refs(r.to_page, r.to_volume);
        changes = changes || !same_numbers(r, before);
    }

    if (!store(r.volume, ref.volume) || !store(r.page, ref.page) ||
        !store(r.to_volume, ref.to_volume) || !store(r.to_page, ref.to_page))
        return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;
    if (changes && changed != nullptr)
        *changed = true;

    if (!r.range || (CHECK_PAGE_RANGES == 0 && !merging))
        return 0;
    // Without squashing the end is checked as it was typed: 123-45 counts as 45.
    std::string_view end_page = ref.to_page;
    if (SQUASH == 0 && completed)
        end_page = end_page.substr(end_page.size() - std::min<std::size_t>(
                                                          end_page.size(), ref.typed_end_length));
    if (!range_runs_backwards(ref, end_page))
        return 0;
    if (mode == PARSE_CHECK_RANGES)
        return MSG_RANGE_START_NOT_BELOW_END;
    // A range that already carries the tag (merged before) is not tagged, nor counted, again.
    if (merging && TAG_BAD_PAGE_RANGES != 0 &&
        (XREF_TAG.empty() || ref.trail.find(XREF_TAG) == std::string_view::npos)) {
        const std::string tagged = std::string(ref.trail) + XREF_TAG;
        if (!store(tagged, ref.trail))
            return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;
        ++bad_range_count;
        if (changed != nullptr)
            *changed = true;
    }
    return 0;
}

int parse_page_refs(std::string_view page_part, std::string_view cross_reference,
                    std::span<PageRef> list, int first, int mode, bool* changed)
{
    int n = first;
    if (page_part.empty() && cross_reference.empty())
        return n - 1;
    const int last_allowed = page_ref_capacity_of(list) - 3;
    if (n < 1 || n > last_allowed)
        return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;

    std::size_t pos = page_part.find_first_not_of(' ');
    while (pos != std::string_view::npos && pos < page_part.size()) {
        const std::string_view rest = page_part.substr(pos);
        int open_group = 0;
        const std::ptrdiff_t comma = find_outside_braces(rest, ',', &open_group);
        if (open_group != 0) {
            list[static_cast<std::size_t>(n)] = PageRef{};
            if (!store(rest, list[static_cast<std::size_t>(n)].page))
                return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;
            return n;
        }
        const std::string_view one =
            comma == NO_POSITION ? rest : rest.substr(0, static_cast<std::size_t>(comma));
        const int result = parse_page_ref(one, list, n, mode, changed);
        if (result < 0)
            return result;
        if (comma == NO_POSITION)
            pos = std::string_view::npos;
        else
            pos = page_part.find_first_not_of(' ', pos + static_cast<std::size_t>(comma) + 1);
        if (++n > last_allowed)
            return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;
    }

    if (!cross_reference.empty()) {
        int kind = SEE_KIND_NONE;
        const std::vector<std::string_view> targets = split_targets(cross_reference, kind);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (i > 0 && ++n > last_allowed)
                return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;
            PageRef& target = list[static_cast<std::size_t>(n)];
            target = PageRef{};
            target.ref_kind = kind == SEE_KIND_SEE_ALSO ? REF_SEE_ALSO : REF_SEE;
            if (!store(targets[i], target.page))
                return MSG_NOT_ENOUGH_MEMORY_FOR_MERGE;
        }
        ++n;
    }
    return n - 1;
}

bool merge_reading_changes_references()
{
    return RENUM != 0 || VOL_RENUM != 0 || INSERT_VOLUME_NUMBER != 0 ||
           insert_missing_volume_markup != 0 || TAG_BAD_PAGE_RANGES != 0;
}

void reset_page_ref_parser()
{
    bad_range_count = 0;
    page_ref_pool = PageRefPool{};
}

}  // namespace veldor
