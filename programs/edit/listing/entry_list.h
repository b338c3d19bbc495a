#pragma once
// The numbered list of entries that the inspect screen and the add screens draw, with the
// leading headings an entry shares with the one above it left out, the entry picked with the
// arrow keys, and the key-help screens.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// Set when a listed entry was drawn without the headings it shares with the entry above.
inline bool headings_continued = false;

// The heading fields of an entry (leading blanks dropped) and where each begins in its text,
// with the start of its page references (-1 for none).
struct HeadingFields {
    std::vector<std::string> fields;
    std::vector<std::size_t> starts;
    std::ptrdiff_t page_part = -1;
    std::size_t headings_end = 0;  // where the text after the last heading begins
};
HeadingFields split_heading_fields(std::string_view text);

// The part of an entry shown under an entry with the fields `previous`: the leading headings
// both share are left out, each for 3 columns of indent. `from` 0 and `indent` 0 when nothing
// is left out.
struct Elision {
    std::size_t from = 0;
    int indent = 0;
};
Elision elide_common_headings(std::string_view text, const HeadingFields& own,
                              const HeadingFields& previous);

// The part of the entry at `slot` of the listing table that its row shows: drawn under the
// entry listed before it, or whole on the first row.
Elision listed_elision(int slot);

// The width of the number field in front of an entry: max(4, digits + 1).
int entry_number_width(std::int32_t entry);

// Draws one screen of entries from `top` (which comes back as the first listed entry, 1 when
// none was); `end_row` receives the row below the last one. `highlight` 0 draws every entry in
// its colours, else that entry normally and the others dimmed. The next entry: the first that
// did not fit, or `count` when the list reached the end.
std::int32_t show_entry_list(std::int32_t& top, std::int32_t count, int& end_row,
                             std::int32_t highlight, char rule);
// Writes one entry line at `row` (`text_column` 0: right after the number). The next free row,
// or minus `row` when the entry does not fit above the bottom rule (nothing drawn).
int show_listed_entry(int row, std::int32_t entry, std::int32_t highlight, std::string_view text,
                      int text_column);
// Lists the entries before `entry` that fit above the entry line, with `reserved_rows` kept
// free; `first_listed` moves to the first of them. The row below them (where `entry` stands),
// or 4 when `entry` is the first listed entry.
int show_entries_before(std::int32_t entry, std::int32_t& first_listed, int reserved_rows);
// The same with `earlier` entries (numbers anywhere in the index, in the order they are to be
// shown) listed before `first_listed` in the rows the others leave; those that no longer fit,
// or left the index (0), are dropped from it.
int show_entries_before(std::int32_t entry, std::int32_t& first_listed, int reserved_rows,
                        std::vector<std::int32_t>& earlier);
// The rows entry `entry` takes in the list.
int entry_screen_rows(std::int32_t entry);
// The first entry of a screen that ends with `entry`, `reserved_rows` kept free, not below
// `lowest`.
std::int32_t screen_start_before(std::int32_t entry, int reserved_rows, std::int32_t lowest);
// The nearest entry at or before `entry` that belongs to the listed group (the entry itself
// while group listing is off).
std::int32_t previous_group_entry(std::int32_t entry);
// Picks a listed entry with the arrow keys, starting at `start` (or the listed entry before
// it): 0 (none, or F1), 13 (its number in `buffer`) or minus the entry (F4: add after it).
// Ctrl-C copies the entry, Ctrl-W opens its link in a hypertext index. While batch addressing
// is off the pair of `next` (the entry being added) cannot be picked.
int choose_listed_entry(std::int32_t top, std::int32_t next, std::int32_t start,
                        std::string& buffer);

// Clears the list rows from `row` on and writes `text` (the end of the list) there.
void show_list_end(std::string_view text, int row);
// Clears the list rows from `row` down to the one above the bottom rule.
void clear_list_rows(int row);
// The rule under the list, `rule` (a code-page byte) between two down arrows.
void draw_bottom_rule(char rule);
// The inspect screen's status line and its two rules.
void show_inspect_status();
// Opens the page that the entry's first '<a href="' link names, in HTML_FOLDER (the default
// folder when that is empty); an entry without a whole link gets a message box.
void open_hypertext_link(std::string_view text);
// The paged key-help: four pages (keys, groups and input, two of keyboard macros) under the
// inspect list, which get the bottom rule back; two (keys, accented characters) on the add
// screens, which redraw their own rows.
void inspect_help();
void add_screen_help();

}  // namespace veldor
