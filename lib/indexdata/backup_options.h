#pragma once
// The option screens of writing and reading a backup: the range of letters taken, and the
// yes/no settings of each direction.

#include "console/key_codes.h"
#include "indexdata/backup_writer.h"

#include <string_view>

namespace veldor {

// "First letter ", "Last letter " and "Cumulative backup? ". KEY_ENTER when accepted (the
// letters mapped through the first-letter table), KEY_ABANDON when cancelled.
KeyCode backup_options_menu(LetterRange& range, bool& cumulative, std::string_view file,
                            std::string_view verb);
// "First letter ", "Last letter ", "Load/save Keywords? " and "Messages on printer? ".
KeyCode restore_options_menu(LetterRange& range, bool& keywords, bool& printer,
                             std::string_view file, std::string_view verb);

}  // namespace veldor
