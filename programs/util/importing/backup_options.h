#pragma once
// The screen of the letters loaded and the checks made, shown before a file is loaded.

#include "console/key_codes.h"

#include <string_view>

namespace veldor {

// Shows the options for loading `file_name` ("Ready to <verb> file: ") until Enter or F1, and
// returns that key (KEY_ENTER goes on, KEY_ABANDON abandons). FIRST_LETTER and LAST_LETTER are
// then mapped through the first-letter table, so that '?' stands for the '[' class.
KeyCode read_backup_options(std::string_view file_name, std::string_view verb);

}  // namespace veldor
