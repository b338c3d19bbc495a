#pragma once
// Finding the parts of an entry: its headings, the page references at its end, its markup and
// its brace groups. Each scan has an 8-bit form and a 16-bit form (`_wide`) for the wide
// editors; both follow the same rules.

#include "console/start_values.h"
#include "indexdata/entry_scan.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

// The page blocker: put after a number that is text, it stops the number being read as a page
// reference ("Boeing 747~!~"); the output leaves it out.
inline constexpr std::string_view PAGE_BLOCKER = "~!~";

// `text` without a page blocker at its end.
constexpr std::string_view without_page_blocker(std::string_view text)
{
    return text.ends_with(PAGE_BLOCKER) ? text.substr(0, text.size() - PAGE_BLOCKER.size()) : text;
}

// The position of the space that starts the page-reference part of an entry, or NO_POSITION
// when the entry has none. The part is found by scanning back from the end over numbers,
// ranges, volume separators, roman numerals (unless NO_ROMAN), brace groups and markup; in a
// hypertext index it begins at the first link. The replacement code of a character the code
// page lacks ("{[x4e2d]}") ends the scan as a word of the heading does, unless a page number
// stands next to it (a note on that number). `last_comma` receives the position of the comma
// just before that space (NO_POSITION when there is none); `error` 0, or -44 (a roman numeral
// was taken as a page reference), -45 (an invalid numeral ended the scan) or -79 (the entry is
// only page numbers). Characters beyond 255 of the wide form are never roman digits.
std::ptrdiff_t find_page_refs(std::string_view text, std::ptrdiff_t& last_comma, int& error);
std::ptrdiff_t find_page_refs_wide(std::u16string_view text, std::ptrdiff_t& last_comma,
                                   int& error);

// While the table of authorities is loaded, its lines are headings only.
inline bool loading_authority_table = false;

inline const StartValues entry_structure_start_values{loading_authority_table};
inline void reset_entry_structure() { entry_structure_start_values.restore(); }

// Cuts `text` (the caller's copy) into NUL-separated heading fields at `delimiter` outside
// brace groups (a malformed group ends the splitting), after cutting off the page-reference
// part and the comma before it (`comma_cut` says so). `page_part` receives the part's position
// in the text as it was, NO_POSITION for none. The number of fields.
int split_entry_fields(std::string& text, std::ptrdiff_t& page_part, bool& comma_cut,
                       char delimiter);
int split_entry_fields_wide(std::u16string& text, std::ptrdiff_t& page_part, bool& comma_cut,
                            char16_t delimiter);

// From the '{' at `open`: the position of the group's '}', or -1 (no '}'), -59 (another '{'
// first), -70, -69 or -97 (an odd number of \, ^ or ~ inside).
std::ptrdiff_t skip_brace_group(std::string_view text, std::size_t open);
std::ptrdiff_t skip_brace_group_wide(std::u16string_view text, std::size_t open);

// From the '}' at `close`: the position of the '{' that opens the group, where the text before
// it ends; NO_POSITION when there is no '{' before it.
std::ptrdiff_t skip_brace_back(std::string_view text, std::size_t close);
std::ptrdiff_t skip_brace_back_wide(std::u16string_view text, std::size_t close);

// The end of the text before its trailing markup characters and brace groups.
std::size_t skip_trailing_markup(std::string_view text);
std::size_t skip_trailing_markup_wide(std::u16string_view text);

bool is_markup_char(char c);
// The first position from `from` that is not ^, \ or ~.
std::size_t skip_markup_chars(std::string_view text, std::size_t from = 0);
std::size_t skip_markup_chars_wide(std::u16string_view text, std::size_t from = 0);

// The position of `c` outside brace groups, or NO_POSITION; `error` is MSG_UNMATCHED_OPEN_BRACE
// when a group is left open.
std::ptrdiff_t find_outside_braces(std::string_view text, char c, int* error = nullptr);
// The position of `searched` outside brace groups, or -1 (also for a group left open).
std::ptrdiff_t find_text_outside_braces(std::string_view text, std::string_view searched);
// Adds `markup` at the end (the start) of `text` unless it already ends (begins) with the
// markup's first character.
void append_markup(std::string& text, std::string_view markup);
void prepend_markup(std::string& text, std::string_view markup);

}  // namespace veldor
