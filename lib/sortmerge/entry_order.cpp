#include "sortmerge/entry_order.h"

#include "indexdata/case_tables.h"
#include "indexdata/entry_structure.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"
#include "sortmerge/sort_settings.h"

#include <array>

namespace veldor {

namespace {

// Writes `level` as the merge compares headings: in capitals unless case counts, and without a
// page blocker at its end, which only keeps a number there from being read as a page ("Route
// 66~!~, 40" and "Route 66, east, 12" are one main heading).
std::size_t write_level_identity(std::string_view level, char* out)
{
    level = without_page_blocker(level);
    for (std::size_t i = 0; i < level.size(); ++i)
        out[i] = RESPECT_CASE != 0 ? level[i]
                                   : static_cast<char>(to_upper(static_cast<std::uint8_t>(level[i])));
    return level.size();
}

// Where a record stands among the records of its heading's level: the heading's own (its page
// references, a see, a see also placed with them) before those of a deeper level, and a see also
// placed at the end of the subheadings after them.
enum LevelRank : char { OWN_RECORD = 1, DEEPER_LEVEL = 2, SEE_ALSO_LAST = 3 };

LevelRank own_rank(const KeyedHeading& heading)
{
    return heading.see_also && !heading.pages && SEE_TYPE == 0 && SEE_POS == 1 ? SEE_ALSO_LAST
                                                                                : OWN_RECORD;
}

}  // namespace

std::size_t write_entry_order(std::string_view entry, char* out)
{
    SortKey buffer;
    KeyedHeading keyed;
    const std::string_view key = sort_key_with_heading(entry, buffer, keyed);
    if (keyed.end == NO_POSITION)
        return write_key_weights(key, out);
    std::string_view heading = entry.substr(0, static_cast<std::size_t>(keyed.end));
    std::size_t written = 0;
    std::size_t key_at = 0;
    // Each level of the heading ends at a comma outside braces, and at the comma the key puts
    // after the heading: the key holds them in their order.
    for (;;) {
        const std::ptrdiff_t level_comma = find_outside_braces(heading, ',');
        const std::size_t level_end =
            level_comma == NO_POSITION ? heading.size() : static_cast<std::size_t>(level_comma);
        const std::size_t key_comma = key.find(',', key_at);
        if (key_comma == std::string_view::npos)
            break;
        written += write_key_weights(key.substr(key_at, key_comma + 1 - key_at), out + written);
        out[written++] = '\0';
        written += write_level_identity(heading.substr(0, level_end), out + written);
        out[written++] = '\0';
        out[written++] = level_comma == NO_POSITION ? own_rank(keyed) : DEEPER_LEVEL;
        key_at = key_comma + 1;
        if (level_comma == NO_POSITION)
            break;
        heading.remove_prefix(level_end + 1);
    }
    return written + write_key_weights(key.substr(key_at), out + written);
}

std::string entry_order(std::string_view entry)
{
    std::string order;
    assign_entry_order(entry, order);
    return order;
}

void assign_entry_order(std::string_view entry, std::string& order)
{
    thread_local std::array<char, ENTRY_ORDER_ROOM> room;
    order.assign(room.data(), write_entry_order(entry, room.data()));
}

int compare_entry_order(std::string_view a, std::string_view b)
{
    return entry_order(a).compare(entry_order(b));
}

}  // namespace veldor
