#pragma once
// Finding the parts of an entry: its headings and the page references at its end.

#include <cstddef>
#include <string_view>

namespace veldor {

inline constexpr std::ptrdiff_t NO_POSITION = -1;

// The position of the space that starts the page-reference part of an entry, or NO_POSITION
// when the entry has none. `last_comma` receives the position of the comma just before that
// space (NO_POSITION when there is none); `error` 0 or the message code of a doubtful
// reference. Both widths know arabic numbers, ranges and their punctuation (the simple form:
// no roman page numbers and no hypertext links yet).
std::ptrdiff_t find_page_refs(std::string_view text, std::ptrdiff_t& last_comma, int& error);
std::ptrdiff_t find_page_refs_wide(std::u16string_view text, std::ptrdiff_t& last_comma,
                                   int& error);

}  // namespace veldor
