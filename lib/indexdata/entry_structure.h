#pragma once
// Finding the parts of an entry: its headings and the page references at its end.

#include <cstddef>
#include <string_view>

namespace veldor {

inline constexpr std::ptrdiff_t NO_POSITION = -1;

// The position of the space that starts the page-reference part of an entry, or NO_POSITION
// when the entry has none. The part is found by scanning back from the end over numbers,
// ranges, volume separators, roman numerals (unless NO_ROMAN), brace groups and markup; in a
// hypertext index it begins at the first link. `last_comma` receives the position of the comma
// just before that space (NO_POSITION when there is none); `error` 0, or -44 (a roman numeral
// was taken as a page reference), -45 (an invalid numeral ended the scan) or -79 (the entry is
// only page numbers). Characters beyond 255 of the wide form are never roman digits.
std::ptrdiff_t find_page_refs(std::string_view text, std::ptrdiff_t& last_comma, int& error);
std::ptrdiff_t find_page_refs_wide(std::u16string_view text, std::ptrdiff_t& last_comma,
                                   int& error);

}  // namespace veldor
