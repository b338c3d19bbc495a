#pragma once
// The character of an entry that decides where it is filed.

#include "indexdata/entry_structure.h"

#include <cstddef>
#include <string_view>

namespace veldor {

// The position of the first character after the leading markup (^, \, ~), brace groups, grave
// accents and double quotes, or NO_POSITION when the text ends first or a brace is not closed.
std::ptrdiff_t skip_markup_prefix(std::string_view text);

// The position of the first character that counts for sorting: the one after the leading
// markup, when the first-letter table files it under 'A' to '['; else NO_POSITION. (The simple
// form: the one-character query that only the other programs refuse is not told apart yet.)
std::ptrdiff_t first_sort_letter(std::string_view text);

}  // namespace veldor
