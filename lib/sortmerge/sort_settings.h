#pragma once
// The settings of the sort definition that decide how entries are ordered, with the values the
// programs start with before a sort definition file is read.

#include "console/start_values.h"

#include <cstdint>
#include <string>

namespace veldor {

// 1: see-also references sort after the subheadings (as SEE_ALSO_REPLACEMENT_TEXT), 0: before.
inline std::int16_t SEE_POS = 1;
// 1: the ignored words are taken out of sort keys.
inline std::int16_t PREP_FLAG = 1;
// 1: the text of a brace group sorts as if it followed the word it is attached to.
inline std::int16_t WIGGLY_MOVE = 0;
// 0: word-by-word order, 1: letter-by-letter order.
inline std::int16_t SORT_FLAG = 0;
// 1: numbers inside headings sort by value.
inline std::int16_t SORT_NUMBERS = 1;
// The widest number that SORT_NUMBERS pads (2 to 10 digits).
inline std::int16_t NUM_LENGTH = 10;
// 1: roman numerals inside headings sort by value.
inline std::int16_t SORT_ROMAN = 0;
// 1: a soft comma "{,}" weighs as entry 31 of the collation table.
inline std::int16_t REPLACE_SOFT_COMMAS = 0;
// What a soft comma "{,}" is replaced by; its first character is the soft comma's weight.
inline std::string SOFT_COMMA_REPLACEMENT_TEXT = ">";
// The first and last letter (A to Z) a sort or merge works on.
inline std::int16_t FIRST = 'A';
inline std::int16_t LAST = 'Z';
// What stands for the see-also text in sort keys when SEE_POS is 1.
inline std::string SEE_ALSO_REPLACEMENT_TEXT = " ZZZ ";
// 1: a hyphen in front of a digit sorts as '@' (like '/').
inline std::int16_t HYPHEN_FIX = 0;
// The drive of the disk sort's run files. Every sort sets it to the index path's first
// character; there is one drive, the root '/', so run files lie beside the index.
inline std::uint8_t DRIVE = '/';

inline const StartValues sort_settings_start_values{SEE_POS, PREP_FLAG, WIGGLY_MOVE, SORT_FLAG,
    SORT_NUMBERS, NUM_LENGTH, SORT_ROMAN, REPLACE_SOFT_COMMAS, SEE_ALSO_REPLACEMENT_TEXT,
    SOFT_COMMA_REPLACEMENT_TEXT, FIRST, LAST, HYPHEN_FIX, DRIVE};

inline void reset_sort_settings()
{
    sort_settings_start_values.restore();
}

}  // namespace veldor
