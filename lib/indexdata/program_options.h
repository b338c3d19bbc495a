#pragma once
// Program options the libraries read, with their values before any option file is read.

#include <cstdint>
#include <string>

namespace veldor {

// The editors' insert mode: 1 insert, 0 overwrite.
inline std::int16_t INSERT_FLAG = 1;
// Whether deleting a whole entry in an editor asks first.
inline std::int16_t QUERY_DELETE = 0;
// Entry lists: 0 complete, 1 set out (one row an entry), 2 wrap.
inline std::int16_t FORMATTED_LIST = 2;
inline std::int16_t BEEP_ON = 1;
inline std::int32_t SAVE_INTERVAL = 0;
inline std::int16_t KEEP_SCROLL_BUFFER = 1;
inline std::int16_t CAPS_LOCK_CORRECTION = 0;
inline std::int16_t COUNTRY_CODE = 1;
inline std::int16_t FUNCTION_KEY_SWAP = 0;
inline std::int16_t IGNORE_NUM_LOCK = 1;
inline std::int16_t TRANSLATE_TO_ANSI_FOR_CLIPBOARD = 1;
inline std::int16_t WARN_FOR_GREEK_CHARS = 1;
inline std::int16_t WARN_FOR_NUMLOCK = 1;
// The program that shows the help pages. The Windows name is kept as the default; where no
// such program exists the help module falls back to the desktop's own opener.
inline std::string HELP_BROWSER = "explorer.exe";

// Puts the options above back to their start values.
void reset_program_options();

}  // namespace veldor
