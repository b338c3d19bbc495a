#pragma once
// The settings of the import, kept in the utilities option files ("default9.util" and any
// ".util" file): the form and encoding of the file read, the letters loaded, and the checks of
// the entries (whose variables are the loader's own, indexdata/load_correction.h).

#include "indexdata/option_def.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline std::string UTIL_DESC = "Default settings";
inline std::int16_t CHARACTER_ENCODING = 1;  // ENCODING_*
inline std::int32_t FILE_TYPE = 0;           // FILE_TYPE_*
inline std::uint8_t FIRST_LETTER = 'A';
// '?' stands for the letters and the '[' class; the first-letter table maps it before loading.
inline std::uint8_t LAST_LETTER = '?';
inline std::string DATA_FILE_EXTENSION = ".vbk";
// Translate the codes of the other firm's indexing program; not kept in the option files.
inline bool cindex_conversion = false;

inline constexpr std::string_view UTIL_DEFAULT_FILE = "default9.util";
inline constexpr std::size_t UTIL_DESC_SIZE = 255;

// The values the program starts with.
void reset_util_options();

// The table of the 15 rows.
OptionTable util_options();

// Reads an option file open for binary reading into the settings (and closes it). 0.
int util_options_read(plat::fs::Stream& stream);
// Writes the settings to `file_name`. 0, or -1 when it could not be written.
int util_options_write(std::string_view file_name);

}  // namespace veldor
