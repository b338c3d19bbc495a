#include "index_files/text_box_menu.h"

#include "console/message_box.h"
#include "console/screen.h"
#include "console/yes_no.h"

#include <algorithm>

namespace veldor {

int text_box_menu(int initial, std::string_view message, const std::vector<std::string>& items,
                  const MenuColours& colours, std::uint16_t box_colour)
{
    const LineMeasure lines = measure_lines(message);
    const int box_width = lines.longest + 2;
    std::size_t longest_item = 0;
    for (const std::string& item : items)
        longest_item = std::max(longest_item, menu_item_text(item).size());
    // The box from row rows / 2 - 1 (its border) down to rows / 2 + lines, the menu's border
    // on the row under it.
    const int middle = screen_rows / 2;
    MessageBox box;
    message_box_create(box, message, box_colour, std::max(1, (screen_cols - box_width) / 2 + 1),
                       middle);
    const MessageBoxGuard box_guard{box};
    PopupMenu menu;
    popup_menu_create(
        menu, items,
        {.colours = colours,
         .column = std::max(1, (screen_cols - static_cast<int>(longest_item)) / 2),
         .row = middle + lines.count + 2,
         .help_page = HELP_PAGE_NOT_READY});
    const PopupMenuGuard menu_guard{menu};
    // The message and its choices are laid out again as one, centred, at a new size.
    keep_box_whole(*box.window, {.columns = true, .rows = true});
    if (menu.window)
        keep_with_box(*menu.window, *box.window);
    return popup_menu_run(menu, initial, true, false);
}

}  // namespace veldor
