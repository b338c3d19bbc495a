#pragma once
// A help page shown in a window of its own, for a machine where no browser can show it (no
// desktop and no text browser): the page's text scrolls in the window, and its links to other
// pages of the folder are followed there, until the user leaves. The window follows a change
// of the screen's size, the page wrapped again at the new width.

#include <string>
#include <string_view>

namespace veldor {

// Reads `file` (an HTML page) and shows it from `anchor` until Esc, F1, Q, or Enter with no
// link chosen; Tab chooses the next link, Enter (or a click) follows it and Backspace goes back
// to the page before. The screen is then as before. False, showing nothing, when the file
// cannot be read.
bool view_help_file(const std::string& file, std::string_view anchor);

}  // namespace veldor
