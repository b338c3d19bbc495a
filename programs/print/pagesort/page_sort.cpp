#include "pagesort/page_sort.h"

#include "options/layout_options.h"
#include "state/output_state.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "indexdata/colours.h"
#include "console/string_helpers.h"
#include "indexdata/entry_structure.h"
#include "indexdata/see_references.h"
#include "platform/console_device.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veldor {
namespace {

[[noreturn]] void end_for_lack_of_pool(const char* message)
{
    plat::con::device().beep();
    end_on_failure(message, colour_error);
}

TextPool& pool() { return output_state.text_pool; }

std::size_t pool_free()
{
    const TextPool& text_pool = pool();
    return text_pool.next_free < text_pool.end() ? text_pool.end() - text_pool.next_free : 0;
}

// Copies `text` and a terminator to the pool's free space: the copy, or nullopt when it does
// not fit.
std::optional<std::string_view> pool_copy(std::string_view text)
{
    if (text.size() + 1 > pool_free())
        return std::nullopt;
    TextPool& text_pool = pool();
    char* place = text_pool.block.data() + text_pool.next_free;
    std::copy(text.begin(), text.end(), place);
    place[text.size()] = '\0';
    text_pool.next_free += text.size() + 1;
    return std::string_view(place, text.size());
}

// The pool's own characters under `text`, when it lies in the pool.
std::optional<std::span<char>> pool_chars(std::string_view text)
{
    const std::span<char> block = pool().block;
    const std::less_equal<const char*> not_after;
    if (block.empty() || !not_after(block.data(), text.data()) ||
        !not_after(text.data() + text.size(), block.data() + block.size()))
        return std::nullopt;
    return block.subspan(static_cast<std::size_t>(text.data() - block.data()), text.size());
}


// Where an entry's heading ends and its locator begins and ends, and where the page references
// a see also holds after its targets begin, in the entry's (processed) text.
struct EntryCut {
    std::size_t heading_end = 0;
    std::optional<std::size_t> locator_start;
    std::optional<std::size_t> locator_end;
    std::optional<std::size_t> trailing_pages_start;
    std::int16_t kind = SLOT_ENTRY;
    std::int16_t trailing_comma = 0;
    std::int16_t see_flag = 0;
};

// Page references the merge reads after a see also's targets, measured from the entry's end, so
// that they keep their places once the see-also text is changed for printing in front of them.
struct PagesAfterTargets {
    // The cross-reference ends this many characters before the entry's end (with the comma in
    // front of the page references), and the page references begin this many before it.
    std::size_t cross_reference_end = 0;
    std::size_t pages_start = 0;
};

// Where the merge reads `entry`'s page references after its see-also reference, found at
// `see_at`; none when it reads them elsewhere or reads none.
std::optional<PagesAfterTargets> pages_after_targets(std::string_view entry,
                                                     const PagePartAsRead& pages,
                                                     std::size_t see_at)
{
    if (pages.start == NO_POSITION || see_at == std::string_view::npos ||
        static_cast<std::size_t>(pages.start) <= see_at)
        return std::nullopt;
    const auto start = static_cast<std::size_t>(pages.start);
    const std::size_t end = pages.last_comma != NO_POSITION &&
                                    static_cast<std::size_t>(pages.last_comma) > see_at
                                ? static_cast<std::size_t>(pages.last_comma)
                                : start;
    return PagesAfterTargets{entry.size() - end, entry.size() - (start + 1)};
}

// Cuts before the page references `pages` when the entry has any: the heading then ends before
// them (and before a comma just in front), the locator begins behind the space that starts them.
bool cut_before_page_refs(const PagePartAsRead& pages, EntryCut& cut)
{
    if (pages.start == NO_POSITION)
        return false;
    cut.heading_end = static_cast<std::size_t>(pages.start);
    if (pages.last_comma != NO_POSITION && pages.last_comma < pages.start) {
        cut.heading_end = static_cast<std::size_t>(pages.last_comma);
        cut.trailing_comma = 1;
    }
    cut.locator_start = static_cast<std::size_t>(pages.start) + 1;
    return true;
}

EntryCut cut_plain_entry(std::string_view entry, const PagePartAsRead& pages)
{
    EntryCut cut;
    if (cut_before_page_refs(pages, cut)) {
        cut.kind = SLOT_LOCATORS;
        return cut;
    }
    cut.heading_end = entry.size();
    cut.see_flag = !SEE.empty() && entry.find(SEE) != std::string_view::npos ? 1 : 0;
    return cut;
}

// `pages` are where the merge reads the entry's page references; those in front of the marker
// keep their places in the entry as printed, those after its targets (`after`) end it.
EntryCut cut_see_also_entry(std::string_view entry, std::size_t marker_at,
                            std::size_t marker_size, const PagePartAsRead& pages,
                            const std::optional<PagesAfterTargets>& after)
{
    EntryCut cut;
    cut.kind = SLOT_LOCATORS | SLOT_SEE_ALSO;
    // Page references written before the see-also reference: under "To end", and in an entry a
    // re-merge has yet to rewrite.
    const bool pages_before =
        !after && pages.start != NO_POSITION && static_cast<std::size_t>(pages.start) < marker_at;
    // Written after its targets, they follow the see also as under "To beginning".
    const std::int16_t placement = pages_before ? 2 : after ? 1 : SEE_TYPE;
    if (after) {
        cut.kind = static_cast<std::int16_t>(cut.kind | SLOT_PAGES_AFTER_SEE_ALSO);
        cut.locator_end = entry.size() - after->cross_reference_end;
        cut.trailing_pages_start = entry.size() - after->pages_start;
    }
    if (placement == 2) {
        std::size_t at = marker_at;
        while (at > 0 && (BEFORE_SEE_ALSO.find(entry[at - 1]) != std::string::npos ||
                          entry[at - 1] == ',' || entry[at - 1] == ' '))
            --at;
        if (!pages_before || !cut_before_page_refs(pages, cut)) {
            cut.heading_end = at;
            cut.locator_start = at;
        }
    } else if (placement == 1 && SEE_P_SUB == 0) {
        // A see-also subheading: its comma goes, the locator begins with the marker.
        // Only a comma (and blanks) before the marker goes, never a letter of the heading.
        std::size_t end = marker_at;
        while (end > 0 && entry[end - 1] == ' ')
            --end;
        if (end > 0 && entry[end - 1] == ',')
            --end;
        cut.heading_end = end;
        cut.locator_start = marker_at;
    } else {
        // The heading keeps the marker without its last space; the targets are the locator.
        cut.heading_end = marker_at + marker_size - 1;
        cut.locator_start = marker_at + marker_size;
    }
    return cut;
}

EntryCut cut_entry(std::string& entry)
{
    // Read before the see-also text is changed for printing: what stands in front of the
    // see-also reference keeps its place, what follows its targets keeps its place from the end.
    const PagePartAsRead pages = page_part_span_as_read(entry);
    if (SEE_TEXT.empty())
        return cut_plain_entry(entry, pages);
    const std::optional<PagesAfterTargets> after =
        pages_after_targets(entry, pages, entry.find(SEE_TEXT));
    const std::string marker = see_also_marker();
    if (!TEXT_AFTER_SEE_ALSO.empty())
        replace_all(entry, SEE_TEXT, marker);
    const std::size_t marker_at = entry.find(marker);
    if (marker_at == std::string::npos)
        return cut_plain_entry(entry, pages);
    return cut_see_also_entry(entry, marker_at, marker.size(), pages, after);
}

// Drops the first heading of a database-style file. A heading of one part keeps an empty part,
// so that every slot has at least one.
void omit_first_heading(PageSortSlot& slot)
{
    if (slot.level_count <= 1) {
        slot.parts[0] = slot.parts[0].substr(0, 0);
        return;
    }
    std::copy(slot.parts.begin() + 1, slot.parts.begin() + slot.level_count, slot.parts.begin());
    slot.parts[static_cast<std::size_t>(--slot.level_count)] = {};
}

std::string without_tildes(std::string_view text)
{
    std::string out;
    bool hidden = false;
    for (const char c : text) {
        if (c == '~')
            hidden = !hidden;
        else if (!hidden && out.size() < TILDE_TEXT_LIMIT)
            out += c;
    }
    return out;
}

std::string with_tildes_replaced(std::string_view text)
{
    std::string out;
    bool opening = true;
    for (const char c : text) {
        if (c == '~') {
            out += opening ? TEXT_FOR_OPENING_TILDE : TEXT_FOR_CLOSING_TILDE;
            opening = !opening;
        } else {
            out += c;
        }
        if (out.size() >= TILDE_TEXT_LIMIT)
            break;
    }
    out.resize(std::min(out.size(), TILDE_TEXT_LIMIT));
    return out;
}

std::string_view pooled(std::string_view text)
{
    const std::optional<std::string_view> copy = pool_copy(text);
    if (!copy)
        end_for_lack_of_pool("Out of memory");
    return *copy;
}

// Most slots hold no trailing page references: they take no room.
std::string_view pooled_unless_empty(std::string_view text)
{
    return text.empty() ? std::string_view() : pooled(text);
}

// Copies a slot's texts to the pool (or ends the program) and repoints them.
void pool_slot(PageSortSlot& slot)
{
    for (int part = 0; part < slot.level_count; ++part) {
        std::string_view& text = slot.parts[static_cast<std::size_t>(part)];
        text = pooled(text);
    }
    slot.locator = pooled(slot.locator);
    slot.trailing_pages = pooled_unless_empty(slot.trailing_pages);
}

// The part of `text` from `start` to `end` (its end when none), held within it.
std::string_view span_of(std::string_view text, std::size_t start, std::optional<std::size_t> end)
{
    start = std::min(start, text.size());
    return text.substr(start, std::max(std::min(end.value_or(text.size()), text.size()), start) -
                                  start);
}

PreviousSlot kept_copy(const PageSortSlot& slot)
{
    PreviousSlot kept;
    for (int part = 0; part < slot.level_count; ++part)
        kept.parts[static_cast<std::size_t>(part)] = slot.parts[static_cast<std::size_t>(part)];
    kept.locator = slot.locator;
    kept.trailing_comma = slot.trailing_comma;
    kept.level_count = slot.level_count;
    kept.kind = slot.kind;
    kept.shared = slot.shared;
    return kept;
}

}  // namespace

std::string see_also_marker()
{
    std::string marker = SEE_TEXT;
    if (!marker.empty() && marker.back() == ' ')
        marker.pop_back();
    return marker + TEXT_AFTER_SEE_ALSO + " ";
}

void allocate_page_sort_table() { page_sort_table.assign(PAGE_SORT_SLOTS, PageSortSlot{}); }

int heading_part_limit()
{
    return std::clamp<int>(NO_HEAD, 1, static_cast<int>(HEADING_PARTS));
}

void add_to_page_sort(std::string_view text, std::int16_t kind)
{
    std::int32_t& count = output_state.page_sort_count;
    if (count < 0 || static_cast<std::size_t>(count) >= page_sort_table.size()) {
        end_on_failure("Too many subheadings for page sort", colour_error);
    }
    // The cut is made in a copy; one kept for every entry saves an allocation each.
    static std::string entry;
    entry.assign(text);
    EntryCut cut;
    cut.heading_end = entry.size();
    if (kind != SLOT_LETTER_HEADER)
        cut = cut_entry(entry);
    else
        cut.kind = SLOT_LETTER_HEADER;

    // The entry's room: its length with the see-also insertion, a terminator, and one byte
    // more for an empty locator.
    const std::size_t empty_locator = cut.locator_start ? 0 : 1;
    const std::size_t room =
        std::max(text.size() + TEXT_AFTER_SEE_ALSO.size(), entry.size()) + 1 + empty_locator;
    if (room > pool_free())
        end_for_lack_of_pool("Not Enough Memory");
    TextPool& text_pool = pool();
    char* place = text_pool.block.data() + text_pool.next_free;
    std::copy(entry.begin(), entry.end(), place);
    std::memset(place + entry.size(), 0, room - entry.size());
    text_pool.next_free += room;
    const std::string_view copy(place, entry.size());

    PageSortSlot& slot = page_sort_table[static_cast<std::size_t>(count)];
    slot = PageSortSlot{};
    slot.kind = cut.kind;
    slot.trailing_comma = cut.trailing_comma;
    slot.see_flag = cut.see_flag;
    slot.parts[0] = copy.substr(0, cut.heading_end);
    const std::string_view empty(place + entry.size() + 1, 0);
    slot.locator = cut.locator_start ? span_of(copy, *cut.locator_start, cut.locator_end) : empty;
    slot.trailing_pages =
        cut.trailing_pages_start ? span_of(copy, *cut.trailing_pages_start, std::nullopt) : empty;
    if (kind == SLOT_LETTER_HEADER) {
        slot.level_count = 1;
    } else {
        slot.parts[0] = strip_tildes(slot.parts[0]);
        if (PGNO_SORT == 0) {
            slot.locator = strip_tildes(slot.locator);
            slot.trailing_pages = strip_tildes(slot.trailing_pages);
        }
        slot.level_count = static_cast<std::int16_t>(split_heading_parts(slot));
        if (DATABASE_STYLE == 1 && OMIT_FIRST_HEADING == 1)
            omit_first_heading(slot);
    }
    ++count;
}

int split_heading_parts(PageSortSlot& slot)
{
    const std::string_view text = slot.parts[0];
    const std::size_t limit = static_cast<std::size_t>(heading_part_limit());
    // A see reference stays whole in the last part: a target that names a subheading ("Eack,
    // Beend") is one target, not a subheading of the see. (A see-also entry's heading ends
    // before its cross-reference.)
    const bool holds_see = !SEE.empty() && (slot.kind & SLOT_SEE_ALSO) == 0;
    const std::size_t see_at = holds_see ? text.find(SEE) : std::string_view::npos;
    const std::size_t split_end = std::min(see_at, text.size());
    std::size_t count = 0;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < split_end && count + 1 < limit) {
        if (text[at] == '{') {
            int depth = 0;
            for (; at < text.size(); ++at) {
                depth += text[at] == '{' ? 1 : text[at] == '}' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            ++at;
        } else if (text[at] == ',') {
            slot.parts[count++] = text.substr(start, at - start);
            start = std::min(at + 2, text.size());
            at = start;
        } else {
            ++at;
        }
    }
    slot.parts[count++] = text.substr(start);
    for (std::size_t part = count; part < HEADING_PARTS; ++part)
        slot.parts[part] = {};
    return static_cast<int>(count);
}

std::string_view strip_tildes(std::string_view text)
{
    if (REPLACE_TILDES == 1) {
        if (pool_free() < POOL_SLOT_ROOM)
            return text;
        return pool_copy(with_tildes_replaced(text)).value_or(text);
    }
    if (REPLACE_TILDES != 0 ||
        (text.find('~') == std::string_view::npos && text.size() <= TILDE_TEXT_LIMIT))
        return text;
    const std::string kept = without_tildes(text);
    if (const std::optional<std::span<char>> chars = pool_chars(text)) {
        std::copy(kept.begin(), kept.end(), chars->begin());
        return std::string_view(chars->data(), kept.size());
    }
    return pool_copy(kept).value_or(text);
}

void pool_slot_texts(std::int32_t n)
{
    if (PGNO_SORT == 0)
        return;
    n = std::clamp<std::int32_t>(n, 0, output_state.page_sort_count);
    for (std::int32_t i = 0; i < n; ++i) {
        if (pool_free() < POOL_SLOT_ROOM)
            end_for_lack_of_pool("Out of memory");
        pool_slot(page_sort_table[static_cast<std::size_t>(i)]);
    }
}

std::int32_t carry_over_slots(std::int32_t first)
{
    std::int32_t& count = output_state.page_sort_count;
    first = std::clamp<std::int32_t>(first, 0, count);
    if (output_state.page_open && first > 0)
        output_state.previous_slot = kept_copy(page_sort_table[static_cast<std::size_t>(first - 1)]);

    // The texts are gathered first: after the ordering they no longer lie in slot order, so
    // copying them down one by one could overwrite one not yet copied.
    struct Texts {
        std::vector<std::string> parts;
        std::string locator;
        std::string trailing_pages;
    };
    std::vector<Texts> kept;
    for (std::int32_t i = first; i < count; ++i) {
        const PageSortSlot& slot = page_sort_table[static_cast<std::size_t>(i)];
        Texts texts{{slot.parts.begin(), slot.parts.begin() + slot.level_count},
                    std::string(slot.locator),
                    std::string(slot.trailing_pages)};
        kept.push_back(std::move(texts));
    }
    pool().next_free = pool().base;
    for (std::int32_t i = first; i < count; ++i) {
        PageSortSlot slot = page_sort_table[static_cast<std::size_t>(i)];
        const Texts& texts = kept[static_cast<std::size_t>(i - first)];
        for (std::size_t part = 0; part < texts.parts.size(); ++part)
            slot.parts[part] = pooled(texts.parts[part]);
        slot.locator = pooled(texts.locator);
        slot.trailing_pages = pooled_unless_empty(texts.trailing_pages);
        page_sort_table[static_cast<std::size_t>(i - first)] = slot;
    }
    count -= first;
    return count;
}

}  // namespace veldor
