#pragma once
// The keys every option screen of the import shares: Ctrl-L loads a utilities option file, Esc
// saves "default9.util", $ saves one under a name.

#include "console/key_codes.h"

namespace veldor {

inline constexpr KeyCode KEY_LOAD_OPTIONS = 12;  // Ctrl-L
inline constexpr KeyCode KEY_SAVE_OPTIONS = '$';

// The keys' line at the bottom of the import's option screens.
inline constexpr const char* UTIL_OPTION_FILE_KEYS =
    "Press <ESC> to save defaults, ^L to load, $ to save option files, ? for help";

// Reads "default9.util" (index folder, else default folder) when there is one.
void read_default_util_options();

// Acts on one of the three keys; false for any other key.
bool util_option_file_key(KeyCode key);

}  // namespace veldor
