#pragma once
// The sort definition: the settings of sort_settings.h and the collation tables, with the few
// that only the sort driver reads, as one option table (key SORT_DEF) kept in ".sr9" option
// text files, whose first line is SORT_DESCRIPTION. "default9.sr9" is read at start.
//
// The previous version kept them in a binary ".SRT" file, which can still be loaded (never
// written). Its fields, little-endian, strings as counted strings:
//   version text ("5.00 sort definition"; a file without it is the older layout, which starts
//   straight with SEE_POS), SORT_DESCRIPTION, SEE_POS, LAST, DRIVE (1 byte), CHAIN_FLAG,
//   PREP_FLAG, WIGGLY_MOVE, SORT_FLAG, SORT_NUMBERS, NUM_LENGTH, RE_SORT, WBW_TABLE and
//   LBL_TABLE (256 bytes each), a = ignored words - 1, b = changed-word strings - 1, b + 1
//   changed-word strings (word, replacement, word, ...), a + 1 ignored words, FIRST,
//   SORT_ROMAN, SORT_DESCRIPTION (older layout only), FIRST_LETTER_TABLE (256 bytes),
//   SORT_CODE_PAGE, REPLACE_SOFT_COMMAS, SOFT_COMMA_REPLACEMENT_TEXT,
//   SEE_ALSO_REPLACEMENT_TEXT, HYPHEN_FIX.
// A file that ends early leaves the remaining settings as they were.

#include "indexdata/option_def.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The version text, read like any text.
inline std::string SORT_DEF = "9.00 sort definition";
// Shown on the sort menus and written as the file's first line.
inline std::string SORT_DESCRIPTION = "default";
// 1: the merge follows the sort.
inline std::int16_t CHAIN_FLAG = 0;
// 1: every batch is sorted again, even one whose sorted prefix says it is sorted.
inline std::int16_t RE_SORT = 1;
// The code page the tables were made for; the index program sets it at start.
inline std::int16_t SORT_CODE_PAGE = 850;

// Buffer sizes (terminator included) of the definition's texts.
inline constexpr std::size_t SORT_DESCRIPTION_SIZE = 255;
inline constexpr std::size_t SORT_TEXT_SIZE = 80;

// The variables above back to their start values.
void reset_sort_definition();

// The 22 rows of the sort definition, in file order.
OptionTable sort_options();

// Reads a ".sr9" file from `stream` (open for binary reading; closed here). 0.
int load_sort_definition(plat::fs::Stream& stream);
// Writes the sort definition to `file_name`. 0, or -1 (the old file kept) when it could not be
// written whole.
int save_sort_definition(std::string_view file_name);

// Reads a ".SRT" file from `stream` (open for binary reading; closed here); its changed words
// and ignored words are added to the lists. A DRIVE that names no usable drive becomes the
// index path's drive. 0.
int load_v8_sort_definition(plat::fs::Stream& stream);

}  // namespace veldor
