#pragma once
// The descriptions and entry counts that index pickers show beside the names of index
// definition files. A version-9 definition file (".vd9") begins with a text line that
// describes the index; a version-8 one (".vd8") begins with two counted strings, the second of
// which is the description. The entry count is the first word of the header of the index's
// first batch file.

#include "console/file_list.h"
#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// What a list shows beside each name.
inline constexpr int LIST_DATES = 0;                  // date, time and size
inline constexpr int LIST_DESCRIPTIONS = 1;           // descriptions of version-9 files
inline constexpr int LIST_OLD_DESCRIPTIONS = 2;       // descriptions of version-8 files
inline constexpr int LIST_OLD_INDEXES = 3;            // entries and descriptions, version 8
inline constexpr int LIST_INDEXES = 4;                // entries and descriptions, version 9

// The longest description read (a line or a counted string).
inline constexpr std::size_t DESCRIPTION_READ_MAX = 255;

// The description at the start of an open definition file in the layout of `kind` (1 to 4):
// at most DESCRIPTION_READ_MAX bytes, without leading blanks and semicolons (version 9), nor
// trailing blanks or a line end, cut at a NUL. Empty when nothing can be read.
std::string read_index_description(plat::fs::File& file, int kind);

// The first word of the first batch header of the index whose definition file is
// `definition_path`; nothing when that batch file is missing or shorter than its header.
std::optional<std::int32_t> read_index_entries(std::string_view definition_path);

// Reads the description of every file of the list (kind 0 does nothing) and, for ".vd8" and
// ".vd9" files, the entry count. A file that cannot be opened keeps an empty description.
// Returns 0.
int scan_index_files(FileList& list, int kind);

}  // namespace veldor
