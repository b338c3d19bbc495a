#pragma once
// The menu's two ways of putting the whole index out with the current layout: on the screen,
// a screenful to a page, and to the printer.

#include <string_view>

namespace veldor {

// The index on the screen: pages as long as the screen less two rows, with no margins, page
// numbers, form feeds or columns; the layout's page settings and DEVICE stay as they were.
void view_index_on_screen(std::string_view index_path);

// The index to the layout's DEVICE (the printer unless it is "SCRN"), after a line saying which
// letters are printed.
void print_index(std::string_view index_path);

}  // namespace veldor
