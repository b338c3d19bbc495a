#pragma once
// The merge definition: the settings that steer a merge, kept as an option text file (".mr9",
// "default9.mr9" unless the user names another) through the table merge_definition_options.
// Definitions of the previous version are binary (".MRG"), read only:
//
//   version text    counted string: "8.00 Merge definition" or "5.00 Merge definition"; any
//                   other text means the oldest form, whose first string is the see-also text
//   description     counted string (not in the oldest form)
//   SEE_TEXT        counted string (not in the oldest form: it was the first string)
//   then, little-endian: SEE_TYPE i16, BEFORE_SEE_ALSO cs, SEE_SEPARATOR cs, ROMAN_POS, FIRST,
//   LAST, PRINT_MESSAGE, NEW_FILE, COMPRESS, SQUASH, RENUM i16 each, FROM, TO, BY i64 each (i32
//   in version 5), SQUASH_TYPE, PRESERVE_VOLUME, CONSUME, ANNOTATE, RESPECT_CASE, RE_MERGE,
//   MERGE_UNSORTED, BOLD_POS, UNL_POS, SORT_WIGGLE i16 each, SEE cs, the description cs (only in
//   the oldest form), CROSS_REFERENCE, TAG_XREF i16, XREF_TAG cs, INSERT_VOLUME_NUMBER i16,
//   NEW_VOLUME_TEXT cs, CAPS_CODE_PAGE i16, the capitals table (256 bytes),
//   ACCOUNT_FOR_MINUS, TAG_BAD_PAGE_RANGES, TAG_PAGES_OUT_OF_RANGE i16, VOLUME_TO_RENUMBER i64
//   (in every version).

#include "indexdata/option_def.h"
#include "platform/files.h"

#include <string_view>

namespace veldor {

inline constexpr const char* MERGE_DEFINITION_FILE = "default9.mr9";
inline constexpr const char* MERGE_VERSION5_TEXT = "5.00 Merge definition";

// The 43 rows of the ".mr9" file, in file order.
OptionTable merge_definition_options();

// Reads a ".mr9" file (open for binary reading; closed on return); its first line becomes
// MERGE_DESCRIPTION. Values outside a row's range take the row's default. A case table made
// under the other of 437 and 850 takes the pairs of the code page in force.
void load_merge_definition(plat::fs::Stream& stream);
// Writes the settings to `file_name`, described by MERGE_DESCRIPTION. 0, or -1 when the file
// could not be written (any old file of that name then stays).
int save_merge_definition(std::string_view file_name);

// Reads a ".MRG" file (a stream open for binary reading). Texts longer than their setting are cut to it; a number outside the
// range its ".mr9" row allows takes that row's default; what the file ends before leaves its
// setting as it was. Page renumbering is switched off afterwards, and the case table follows the
// code page in force as in load_merge_definition. The file is closed.
void load_v8_merge_definition(plat::fs::Stream& file);

}  // namespace veldor
