#pragma once
// The character of an entry that decides where it is filed.

#include "console/start_values.h"
#include "indexdata/entry_structure.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veldor {

// The position of the first character after the leading markup (^, \, ~), brace groups, grave
// accents and double quotes, or NO_POSITION when the text ends first or a brace is not closed.
std::ptrdiff_t skip_markup_prefix(std::string_view text);
std::ptrdiff_t skip_markup_prefix_wide(std::u16string_view text);

// In the index editing program a lone '?' is a query like any other; the other programs give
// such an entry no sort letter (and so no batch). The editing program sets this at start.
inline bool lone_query_has_batch = false;

inline const StartValues sort_letter_start_values{lone_query_has_batch};
inline void reset_sort_letter() { sort_letter_start_values.restore(); }

// The position of the first character that counts for sorting: the one after the leading
// markup, when it files under 'A' to '[' (see entry_filing_letter); else NO_POSITION.
std::ptrdiff_t first_sort_letter(std::string_view text);
// The letter the text is filed under, 'A' to 'Z' or '[' for the batch of queries: the
// first-letter table's entry for the character after the leading markup; for a character the
// code page lacks, written as its named code ("[alpha]"), the letter of that character (its
// letter in code page 437, else the first of its name). 0 when it has none.
std::uint8_t entry_filing_letter(std::string_view text);
// The same on 16-bit text, where a character beyond ASCII is filed by its byte in the code page,
// else as its named code is, else by the first character of its replacement code.
std::ptrdiff_t first_sort_letter_wide(std::u16string_view text);
// Whether the character after the leading markup is written as its named code ("[alpha]").
bool begins_with_named_code(std::string_view text);

}  // namespace veldor
