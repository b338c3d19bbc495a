// The entry keys: page numbers typed for the user, and new headings made from the previous
// entry's. The flips are in entry_flips, the rotation's questions in rotate_prompt.
#include "entry_line/entry_keys.h"

#include "entry_line/entry_flips.h"
#include "entry_line/entry_headings.h"
#include "entry_line/rotate_prompt.h"
#include "listing/screen_entries.h"

#include "console/formatted_output.h"
#include "indexdata/batch_file.h"
#include "indexdata/clipboard_text.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/page_refs.h"
#include "indexdata/program_options.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace veldor {

namespace {

// The row of the entry line when no entry is listed above it.
constexpr int FIRST_ENTRY_ROW = 4;
// The most zeros put in front of a page number for its hypertext anchor.
constexpr std::int64_t MOST_PADDING = 20;

bool copies_page_refs(KeyCode key)
{
    return key == KEY_CTRL_N || key == KEY_F11 || key == KEY_CTRL_SHIFT_P;
}

bool builds_headings(KeyCode key)
{
    return key == KEY_CTRL_Z || key == KEY_CTRL_C || key == KEY_CTRL_B || key == KEY_CTRL_O;
}

// The value of the first page reference of `page_text`; 0 for none.
std::int64_t first_page_value(std::string_view page_text)
{
    // A pool of its own, so that the lender of the shared one finds it as it was.
    const PageRefPool lent = page_ref_pool;
    std::vector<char> area(16 * (page_text.size() + 8));
    std::vector<PageRef> list(page_text.size() + 6);
    page_ref_pool_set(area);
    const int last = parse_page_refs(page_text, {}, list, 1, PARSE_ONLY);
    const std::int64_t value =
        last >= 1 && list[1].ref_kind == REF_PAGE ? page_value(list[1].page) : 0;
    page_ref_pool = lent;
    return value;
}

// The page automatic numbering goes on from: the store when the index is empty, else (with
// automatic merge, which keeps an entry's references in order) the previous entry's first.
std::int64_t base_page(std::int32_t entry)
{
    if (entry_count == 1)
        return STORE_PAGES;
    if (entry > 1 && INSTAMERGE)
        return first_page_value(split_entry_headings(screen_entry_text(entry - 1)).page_text);
    return 0;
}

std::int64_t saturated_add(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > most - b)
        return most;
    if (b < 0 && a < least - b)
        return least;
    return a + b;
}

// F9 with automatic page numbers: the next page number; in a hypertext index also its anchor
// on the clipboard, for the user to paste into the book.
int append_next_page_number(std::string& line, std::int32_t entry)
{
    STORE_PAGES = saturated_add(std::max(base_page(entry), STORE_PAGES), PAGE_INCREMENT);
    std::string page = int64_to_text(STORE_PAGES);
    if (ADD_HYPERTEXT_MARKINGS) {
        const std::int64_t missing = std::int64_t{NUMERICAL_FIELD_WIDTH} -
                                     static_cast<std::int64_t>(page.size());
        const std::string padding(
            static_cast<std::size_t>(std::clamp<std::int64_t>(missing, 0, MOST_PADDING)), '0');
        std::string anchor;
        format_to_buffer(anchor, ENTRY_BUFFER_SIZE + 1, "%s%s%w%s", CLIP_HTEXT_BEFORE, padding,
                         STORE_PAGES, CLIP_HTEXT_AFTER);
        copy_text_to_clipboard(anchor);
        // One more than fits, so that a text cut short still makes the line too long.
        format_to_buffer(page, static_cast<std::size_t>(RECSIZE) + 2, "{%s%s}%w{%s}",
                         HTEXT_BEFORE, padding, STORE_PAGES, HTEXT_AFTER);
    }
    return append_page_text(line, page);
}

// F3, F2, F4 and Ctrl-O: the new text, without the previous entry's page references. 1, 0 when
// the user gave up, or an error.
int build_headings(const EntryHeadings& previous, const std::string& line, KeyCode key,
                   int entry_row, std::string& text)
{
    switch (key) {
    case KEY_CTRL_Z:
    case KEY_CTRL_C:
        return flip_headings(previous, key == KEY_CTRL_C, text);
    case KEY_CTRL_B: {
        const int count = static_cast<int>(previous.headings.size());
        int start = 0;
        int stop = 0;
        if (!ask_rotation_levels(count, entry_row, start, stop))
            return 0;
        text = join_headings(rotate_headings(previous.headings, start, stop));
        return 1;
    }
    default:
        text = line;
        return 1;
    }
}

}  // namespace

int append_page_text(std::string& line, std::string_view text)
{
    if (static_cast<std::int64_t>(line.size() + text.size()) > std::int64_t{RECSIZE} - 1)
        return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    line.append(" ").append(text);
    return 1;
}

int entry_key_action(std::string& line, std::int32_t entry, KeyCode key, int entry_row)
{
    if (!copies_page_refs(key) && !builds_headings(key))
        return 1;
    if (!TRACKING && tracking_warning() == 0)
        return 1;
    if (key == KEY_CTRL_N && PAGE_INCREMENT != 0)
        return append_next_page_number(line, entry);
    if (entry_count <= 1 || entry_row == FIRST_ENTRY_ROW || entry <= 1)
        return MSG_NO_PREVIOUS_ENTRY;
    const EntryHeadings previous = split_entry_headings(screen_entry_text(entry - 1));

    if (copies_page_refs(key)) {
        if (!previous.has_page_part)
            return 1;
        return append_page_text(line, key == KEY_CTRL_N ? std::string_view(previous.page_text)
                                                        : last_page_reference(previous.page_text));
    }
    if (previous.headings.size() < 2)
        return MSG_NOT_ENOUGH_HEADINGS;
    std::string text;
    if (const int built = build_headings(previous, line, key, entry_row, text); built <= 0)
        return built < 0 ? built : 1;
    if (previous.has_page_part) {
        if (previous.comma)
            text += ',';
        if (const int appended = append_page_text(text, previous.page_text); appended < 0)
            return appended;
    }
    if (key == KEY_CTRL_O) {
        std::vector<std::string> reversed(previous.headings.rbegin(), previous.headings.rend());
        text.insert(0, join_headings(reversed));
    }
    if (text.size() > RECSIZE)
        return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    line = std::move(text);
    return 1;
}

}  // namespace veldor
