// Which entries make up a screen of the list, and how much of each is shown; see the header.
#include "listing/entry_list.h"

#include "console/screen.h"
#include "groups/group_tests.h"
#include "indexdata/colours.h"
#include "indexdata/entry_structure.h"
#include "indexdata/listed_entries.h"
#include "indexdata/program_options.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int FIRST_LIST_ROW = 4;
// Two shared headings indent by 6, so after a number field of 4 the text starts in column 10.
constexpr int INDENT_PER_HEADING = 3;

// An `at` beyond the end comes back unchanged, so callers must compare the result with the text's
// size.
std::size_t skip_blanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

// The group test of the listing: whether `entry` is shown, with its text in `text`: 2 while
// group listing is off, 1 a member, 0 not, -1 when a key stopped the listing (only while
// `poll_keyboard`).
int listing_test(std::int32_t entry, std::string& text, bool poll_keyboard = true)
{
    text = screen_entry_text(entry);
    if (!group_listing_on)
        return 2;
    // The test folds what it is given: it gets a copy, the text stays as listed.
    std::string folded = text;
    return group_filter(folded, poll_keyboard);
}

// Writes "ctd" over the number field of an entry drawn on the first row.
void show_continued_mark(int row, std::int32_t entry)
{
    // The mark is padded with blanks to the full width, so no digit of the number drawn before
    // stays visible.
    const int width = entry_number_width(entry);
    constexpr std::string_view mark = "ctd";
    for (int col = 0; col < width; ++col) {
        const char c = col < static_cast<int>(mark.size()) ? mark[static_cast<std::size_t>(col)]
                                                           : ' ';
        put_cell(col, row, c, colour_error);
    }
}

// Draws entry `entry` at `row` under the entry whose fields are `previous`, eliding the
// headings they share. The next free row, or minus the row when it did not fit.
int draw_listed_entry(int row, std::int32_t entry, std::int32_t highlight, std::string_view text,
                      HeadingFields& previous)
{
    HeadingFields own = split_heading_fields(text);
    Elision elision;
    // With style 0 the elision stays empty and the entry is drawn whole.
    if (FORMATTED_LIST != 0)
        elision = elide_common_headings(text, own, previous);
    // The first row has no entry above it to supply the missing headings, so the entry is written
    // in full and marked instead.
    const bool continued = elision.indent > 0 && row == FIRST_LIST_ROW;
    int column = 0;
    std::string_view shown = text;
    if (elision.indent > 0 && !continued) {
        column = entry_number_width(entry) + elision.indent;
        shown = text.substr(elision.from);
    }
    // Column 0 asks for the text right after the number. A negative result means nothing was
    // drawn, so `previous` is left as it was.
    const int next = show_listed_entry(row, entry, highlight, shown, column);
    if (next < 0)
        return next;
    if (elision.indent > 0)
        headings_continued = true;
    // The mark has to follow the drawing of the entry, which writes the number into the same
    // cells.
    if (continued)
        show_continued_mark(row, entry);
    // The complete fields are kept, not just the part shown, so the next entry is compared with
    // every heading of this one.
    previous = std::move(own);
    return next;
}

}  // namespace

HeadingFields split_heading_fields(std::string_view text)
{
    HeadingFields split;
    // The split cuts the text it is given, so it works on a copy; the loop below then finds the
    // headings separated by NUL characters.
    std::string copy(text);
    bool comma_cut = false;
    split_entry_fields(copy, split.page_part, comma_cut, ',');
    split.headings_end = copy.size();
    // Including `start == copy.size()` keeps an empty last heading, and gives an empty text one
    // empty field. For "Apple, red, 3" the fields are "Apple" at 0 and "red" at 7.
    for (std::size_t start = 0; start <= copy.size();) {
        const std::size_t end = std::min(copy.size(), copy.find('\0', start));
        const std::size_t first = skip_blanks(copy, start);
        split.starts.push_back(std::min(first, end));
        split.fields.emplace_back(copy.substr(std::min(first, end), end - std::min(first, end)));
        start = end + 1;
    }
    return split;
}

Elision elide_common_headings(std::string_view text, const HeadingFields& own,
                              const HeadingFields& previous)
{
    // Only the unbroken run from the first heading counts: a heading that matches after a
    // differing one is still shown.
    std::size_t equal = 0;
    while (equal < own.fields.size() && equal < previous.fields.size() &&
           own.fields[equal] == previous.fields[equal])
        ++equal;
    if (equal == 0)
        return {};
    // "Apple, green, 7" under "Apple, red, 5" shares one heading, so it starts at 7 with "green".
    // If all headings are shared, the start is the first non-blank after them.
    const std::size_t at = equal < own.fields.size() ? own.starts[equal]
                                                     : skip_blanks(text, own.headings_end + 1);
    // Once the start reaches the page references, the character at `page_part` itself is skipped
    // too.
    if (own.page_part >= 0 && at >= static_cast<std::size_t>(own.page_part))
        return {static_cast<std::size_t>(own.page_part) + 1,
                static_cast<int>(equal) * INDENT_PER_HEADING};
    // When the headings are the whole text, leaving them out would show an empty row, so the entry
    // is shown whole.
    if (at >= text.size())
        return {};
    return {at, static_cast<int>(equal) * INDENT_PER_HEADING};
}

Elision listed_elision(int slot)
{
    if (FORMATTED_LIST == 0 || slot <= 0 || static_cast<std::size_t>(slot) >= listed_entries.size())
        return {};
    const ListedEntry& listed = listed_entries[static_cast<std::size_t>(slot)];
    // This also turns away the closing pair of the table, whose position is -1.
    if (listed.position <= FIRST_LIST_ROW)
        return {};
    const std::string text = screen_entry_text(listed.entry);
    // The neighbour comes from the table, not from the entry number minus one, since a group
    // listing skips entries.
    const std::string previous =
        screen_entry_text(listed_entries[static_cast<std::size_t>(slot) - 1].entry);
    return elide_common_headings(text, split_heading_fields(text), split_heading_fields(previous));
}

int entry_number_width(std::int32_t entry)
{
    int digits = 1;
    // Widening to 64 bits lets the lowest 32-bit value be negated without overflow.
    for (std::int64_t rest = entry < 0 ? -std::int64_t{entry} : entry; rest >= 10; rest /= 10)
        ++digits;
    // The extra column keeps a blank after the number: 999 still takes 4, 1000 takes 5.
    return std::max(4, digits + 1);
}

std::int32_t show_entry_list(std::int32_t& top, std::int32_t count, int& end_row,
                             std::int32_t highlight, char rule)
{
    set_cursor_shape(CURSOR_BLOCK);
    listed_entries.clear();
    headings_continued = false;
    HeadingFields previous;
    // The entry above the screen is not drawn, but comparing with it is what makes the first row
    // show "ctd".
    if (top >= 2)
        previous = split_heading_fields(screen_entry_text(top - 1));

    int row = FIRST_LIST_ROW;
    std::int32_t first_listed = 0;
    std::int32_t next = count;
    for (std::int32_t entry = std::max(top, std::int32_t{1});; ++entry) {
        // `count` is one past the last entry, so a count of 1 means an empty index. `next` keeps
        // its initial value `count` here.
        if (entry >= count) {
            show_list_end(count < 2 ? "Empty index" : "End of index", row);
            break;
        }
        std::string text;
        const int test = listing_test(entry, text);
        if (test == -1) {
            show_list_end("Listing interrupted by user", row);
            // The interrupted entry was not drawn, so the next screen can start with it.
            next = entry;
            break;
        }
        if (test == 0)
            continue;
        const int next_row = draw_listed_entry(row, entry, highlight, text, previous);
        if (next_row < 0) {
            // The rows from here to the bottom rule may still hold an earlier screen, as the entry
            // that did not fit drew nothing.
            clear_list_rows(row);
            next = entry;
            break;
        }
        listed_entries.push_back({row, entry});
        if (first_listed == 0)
            first_listed = entry;
        row = next_row;
    }
    // A default pair closes the table after the last listed entry, even when none was listed.
    listed_entries.push_back({});
    draw_bottom_rule(rule);
    set_cursor_shape(CURSOR_INSERT);
    top = first_listed != 0 ? first_listed : 1;
    end_row = row;
    return next;
}

int show_entries_before(std::int32_t entry, std::int32_t& first_listed, int reserved_rows,
                        std::vector<std::int32_t>& earlier)
{
    std::erase(earlier, 0);
    // Nothing stands above the entry line, so the table and the screen are left untouched.
    if (entry == first_listed && earlier.empty())
        return FIRST_LIST_ROW;
    listed_entries.clear();
    headings_continued = false;
    const std::int32_t lowest = first_listed;
    // With 10 screen rows, 3 of them reserved, and one-row entries, entry 6 moves `first_listed`
    // from 1 to 3: rows 4 to 6 hold entries 3 to 5.
    if (entry > first_listed)
        first_listed = screen_start_before(entry - 1, reserved_rows, first_listed);
    // The earlier entries are older than all the others: they keep the rows these leave, the
    // newest of them first, and go once they scrolled off.
    int rows = FIRST_LIST_ROW;
    for (std::int32_t listed = first_listed; listed < entry; ++listed)
        rows += entry_screen_rows(listed);
    auto kept = earlier.end();
    // If `first_listed` moved, an entry newer than all the earlier ones has already scrolled off,
    // so none of those may stay.
    while (first_listed == lowest && kept != earlier.begin() &&
           rows + entry_screen_rows(*(kept - 1)) <= screen_rows - reserved_rows) {
        --kept;
        rows += entry_screen_rows(*kept);
    }
    // This changes the caller's list: entries dropped here do not return on a later call, even if
    // room appears.
    earlier.erase(earlier.begin(), kept);

    std::vector<std::int32_t> shown = earlier;
    for (std::int32_t listed = std::max(first_listed, std::int32_t{1}); listed < entry; ++listed)
        shown.push_back(listed);
    HeadingFields previous;
    if (!shown.empty() && shown.front() >= 2)
        previous = split_heading_fields(screen_entry_text(shown.front() - 1));
    int row = FIRST_LIST_ROW;
    for (const std::int32_t listed : shown) {
        const int next_row =
            draw_listed_entry(row, listed, 0, screen_entry_text(listed), previous);
        if (next_row < 0)
            break;
        listed_entries.push_back({row, listed});
        row = next_row;
    }
    // The entry being added gets a pair as well, with the row where its line stands, ahead of the
    // closing pair.
    listed_entries.push_back({row, entry});
    listed_entries.push_back({});
    return row;
}

int show_entries_before(std::int32_t entry, std::int32_t& first_listed, int reserved_rows)
{
    std::vector<std::int32_t> none;
    return show_entries_before(entry, first_listed, reserved_rows, none);
}

int entry_screen_rows(std::int32_t entry)
{
    // Style 1 cuts an entry at the edge of the screen instead of wrapping it.
    if (FORMATTED_LIST == 1)
        return 1;
    const int length = static_cast<int>(screen_entry_text(entry).size());
    const int width = entry_number_width(entry);
    // The comparison is strict: a text that exactly fills the row counts as two rows.
    if (length + width < screen_cols)
        return 1;
    // On 30 columns with a number field of 4, a text of 62 leaves 36 over; at 25 per continuation
    // row that is 36 / 25 + 2 = 3 rows. The lower bound of 1 prevents a division by zero on a very
    // narrow screen.
    return (length + width - screen_cols) / std::max(1, screen_cols - width - 1) + 2;
}

std::int32_t screen_start_before(std::int32_t entry, int reserved_rows, std::int32_t lowest)
{
    if (entry < lowest)
        return entry;
    std::int32_t walked = previous_group_entry(entry);
    // Setting this before any row is counted makes an entry too tall for the screen still start
    // its own screen.
    std::int32_t first = walked;
    int rows = FIRST_LIST_ROW;
    while (true) {
        rows += entry_screen_rows(walked);
        // `rows` is the row after the entries counted so far. With 10 rows and 2 reserved, entries
        // 5, 4, 3 and 2 bring it to 8, and entry 1 would make it 9, so the screen starts with 2.
        if (rows > screen_rows - reserved_rows)
            break;
        first = walked;
        if (walked - 1 < lowest)
            break;
        walked = previous_group_entry(walked - 1);
        // In a group listing the step back from entry 1 gives 1 again; without this test a
        // `lowest` below 1 would keep counting that entry.
        if (walked >= first)  // no member before it
            break;
    }
    return first;
}

std::int32_t previous_group_entry(std::int32_t entry)
{
    if (!group_listing_on)
        return entry;
    for (std::int32_t candidate = entry; candidate >= 1; --candidate) {
        std::string text;
        // The keyboard is not polled, so a waiting key cannot break off the search.
        const int test = listing_test(candidate, text, false);
        if (test == 1 || test == 2)
            return candidate;
    }
    // Entry 1 is the fallback even when it is no member; a listing started there skips on to the
    // first one that is.
    return 1;
}

}  // namespace veldor
