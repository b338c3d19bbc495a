/*
 * Splits an entry at the page part that page_part_span_as_read finds and walks that part from
 * comma to comma. Each reference is keyed, tested against the limits and, if kept, joined with the
 * heading before it and the text after it, then handed to the caller's sink. A refusal from the
 * sink ends the walk.
 */
#include "keys/unmerge.h"

#include "indexdata/entry_structure.h"
#include "indexdata/see_references.h"

#include <string>

namespace veldor {

namespace {

// Where the reference that starts at `at` ends: the next comma outside braces, or the end.
std::size_t reference_end(std::string_view part, std::size_t at)
{
    // A closing brace at depth zero is ignored, so a stray one cannot hide the commas after it.
    int depth = 0;
    for (; at < part.size(); ++at) {
        const char c = part[at];
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (c == ',' && depth == 0)
            break;
    }
    return at;
}

}  // namespace

bool SelectionLimits::at_defaults() const
{
    return lowest_page == 0 && highest_page == HIGHEST_SELECTION_LIMIT && lowest_volume == 0 &&
           highest_volume == HIGHEST_SELECTION_LIMIT;
}

bool SelectionLimits::keeps(const PageKey& key) const
{
    if (!on)
        return true;
    const std::uint64_t page = key.page & ~ROMAN_POSITION_FLAG;
    return lowest_volume <= key.volume && key.volume <= highest_volume && lowest_page <= page &&
           page <= highest_page;
}

bool SelectionLimits::keeps_unreferenced() const
{
    return !on || (lowest_page == 0 && lowest_volume == 0);
}

bool unmerge_entry(std::string_view entry, const SelectionLimits& limits, RomanRule rule,
                   const RecordSink& sink)
{
    const PagePartAsRead found = page_part_span_as_read(entry);
    // An entry the limits drop still returns true; false is left for the sink's refusal.
    if (found.start == NO_POSITION)
        return !limits.keeps_unreferenced() || sink(entry, PageKey{});

    const auto separator = static_cast<std::size_t>(found.start);
    const std::string_view heading = entry.substr(0, separator);
    // Leaves out the one character at the found start, and the loop puts a space back: "cats, 12,
    // 15-17" gives "cats," and "12, 15-17".
    const std::string_view part = entry.substr(separator + 1, found.end - separator - 1);
    // A see-also reference written after the page references goes with each of them.
    const std::string_view after = entry.substr(found.end);
    std::string record;
    std::size_t at = 0;
    while (at < part.size()) {
        const std::size_t end = reference_end(part, at);
        const std::string_view reference = part.substr(at, end - at);
        const PageKey key = reference_key(reference, rule);
        // The position moves on before the limits are tested, so the `continue` below cannot meet
        // the same reference again.
        at = end;
        if (at < part.size())
            ++at;
        while (at < part.size() && part[at] == ' ')
            ++at;
        if (!limits.keeps(key))
            continue;
        record.assign(heading);
        record += ' ';
        record += reference;
        record += after;
        if (!sink(record, key))
            return false;
    }
    return true;
}

}  // namespace veldor
