#pragma once
// A help page shown in a window of its own, for a machine where no browser can show it (no
// desktop and no text browser): the page's text scrolls in the window until the user leaves.

#include "console/help_text.h"

#include <string>
#include <string_view>

namespace veldor {

// Shows `text` from its anchor line until Esc, F1, Enter or Q; the screen is then as before.
void view_help_text(const HelpText& text);

// Reads `file` (an HTML page) and shows it from `anchor`; false, showing nothing, when the file
// cannot be read.
bool view_help_file(const std::string& file, std::string_view anchor);

}  // namespace veldor
