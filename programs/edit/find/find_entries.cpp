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
#include "indexdata/case_tables.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/progress_count.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/merge_settings.h"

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

// Without its leading blanks, as the see texts are looked for inside entries.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool matches(std::string_view entry_text, std::string_view text, int mode)
{
    std::string copy(from_sort_letter(entry_text));
    if (mode == FIND_BY_SEARCH_MODE)
        return search_prefix_fn(search_fold_fn(copy), text) > 0;
    const std::string_view see = trimmed(mode == FIND_SEE_REFERENCE ? SEE : SEE_TEXT);
    if (see.empty() || entry_text.find(see) == std::string_view::npos)
        return false;
    str_to_upper(copy);
    return copy.starts_with(text);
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

}  // namespace

std::int32_t find_reference_target(std::string_view text, std::int32_t count, std::string& found,
                                   int mode, std::int32_t from)
{
    found.clear();
    if (text.empty())
        return 0;
    const int batch = letter_batch(static_cast<unsigned char>(text.front()));
    if (batch < 1)
        return 0;
    const std::int32_t end = batch == final_batch ? count : batch_first_entry(batch + 1);
    for (std::int32_t entry = std::max(batch_first_entry(batch), from);
         entry < std::min(end, count); ++entry) {
        std::string entry_text = screen_entry_text(entry);
        // A key stops only the going to a heading; the tagging must reach the referring entry
        // itself, or it would tag whichever entry the walk had got to.
        if (matches(entry_text, text, mode) || (mode == FIND_BY_SEARCH_MODE && poll_key())) {
            found = std::move(entry_text);
            return entry;
        }
    }
    return 0;
}

std::int32_t find_heading(std::string line, std::int32_t count)
{
    if (ALLOW_SORT == 0) {
        std::string prefix(PAGE_ORDER_PREFIX);
        search_fold_fn(prefix);
        if (!line.starts_with(prefix))
            line.insert(0, prefix);
    }
    std::string found;
    return find_reference_target(from_sort_letter(line), count, found, FIND_BY_SEARCH_MODE);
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
