// Going to an entry by its heading and searching for a text; see the header.
#include "find/find_entries.h"

#include "listing/entry_list.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "search/search_functions.h"
#include "groups/group_tests.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/progress_count.h"
#include "indexdata/sort_letter.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int NOT_FOUND_ROW = 4;
constexpr std::uint16_t bright_foreground = 8;
constexpr std::string_view PAGE_ORDER_PREFIX = "a, ";

// The text from its first sortable letter on; empty when it has none.
std::string_view from_sort_letter(std::string_view text)
{
    const std::ptrdiff_t at = first_sort_letter(text);
    return at < 0 ? std::string_view{} : text.substr(static_cast<std::size_t>(at));
}

bool is_query_marker(std::string_view text)
{
    return text.starts_with(QUERY_DELETED_MARKER) || text.starts_with(QUERY_MOVED_MARKER);
}

// Whether the walk passes over `entry` without looking at its text.
bool passed_over(std::int32_t entry, std::string& text)
{
    text = screen_entry_text(entry);
    if (is_query_marker(text))
        return true;
    if (!group_listing_on)
        return false;
    std::string copy = text;
    return group_filter(copy, false) == 0;
}

// The first entry of the batch that files `text` (which starts at its first sortable letter)
// that begins with it in the search mode, or the entry reached when a key is pressed; 0 for
// none.
std::int32_t first_entry_beginning(std::string_view text, std::int32_t count)
{
    if (text.empty())
        return 0;
    const int batch = entry_batch(text);
    if (batch < 1)
        return 0;
    const std::int32_t end = std::min(batch == final_batch ? count : batch_first_entry(batch + 1),
                                      count);
    for (std::int32_t entry = batch_first_entry(batch); entry < end; ++entry) {
        std::string copy(from_sort_letter(screen_entry_text(entry)));
        if (search_prefix_fn(search_fold_fn(copy), text) > 0 || poll_key())
            return entry;
    }
    return 0;
}

}  // namespace

std::int32_t find_heading(std::string line, std::int32_t count)
{
    if (ALLOW_SORT == 0) {
        std::string prefix(PAGE_ORDER_PREFIX);
        search_fold_fn(prefix);
        if (!line.starts_with(prefix))
            line.insert(0, prefix);
    }
    return first_entry_beginning(from_sort_letter(line), count);
}

SearchMatch search_entries(std::int32_t from, int direction, std::int32_t count)
{
    for (std::int32_t entry = from; entry > 0 && entry < count; entry += direction) {
        std::string text;
        if (passed_over(entry, text)) {
            if (poll_key()) {
                search_next_entry = entry + direction;
                return {entry, 0, 0};
            }
            continue;
        }
        SearchMatch match{entry, 0, 0};
        match.length = search_find_fn(search_fold_fn(text), last_find_text, match.start);
        if (match.length > 0 || poll_key()) {
            search_next_entry = entry + direction;
            return match;
        }
    }
    return {};
}

void show_not_found(std::string_view folded_line)
{
    const int width = std::max(screen_cols - 20, 0);
    std::string shown(folded_line.substr(0, static_cast<std::size_t>(width)));
    shown.resize(static_cast<std::size_t>(width), ' ');
    clear_list_rows(NOT_FOUND_ROW);
    set_cursor(0, NOT_FOUND_ROW);
    cprintf("%n%s%n.. not found", static_cast<std::uint16_t>(colour_error | bright_foreground), shown.c_str(), colour_error);
    if (folded_line == "-") {
        cprintf("%nTo search for %n-%n use %n\\-%n", colour_error, colour_emphasis, colour_error,
                colour_emphasis, colour_error);
        clear_list_rows(NOT_FOUND_ROW + 2);
    } else {
        clear_list_rows(NOT_FOUND_ROW + 1);
    }
}

}  // namespace veldor
