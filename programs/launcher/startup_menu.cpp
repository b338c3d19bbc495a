/*
 * Draws the launcher's first screen and returns the number of the item chosen. The palette is
 * selected and the screen cleared before the heading, the hints and a possible loading line are
 * written; the menu is created and run last, on top of them.
 */
#include "startup_menu.h"

#include "launcher_state.h"

#include "console/formatted_output.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <string>
#include <vector>

namespace veldor {

namespace {

// An item's position here is the number returned, so the order must match StartupItem. The
// character after \r is the item's hot letter: "R\rename Index" reads "Rename Index" and is chosen
// with e.
const std::vector<std::string> STARTUP_ITEMS = {
    "Start a \rNew Index",
    "\rOpen an existing index",
    "Open a VELDOR \rVersion 8 Index",
    "\rLoad a backup (VBK) file into a new index",
    "\rChange options",
    "\rRecycle Index (was PURGIX)",
    "R\rename Index",
    "Startup \rHelp",
    "\rInstallation Customization Help",
    "E\rxit Veldor",
};

constexpr int TEXT_COLUMN = 9;

void draw_help_loading(int last_choice)
{
    const char* loading = last_choice == STARTUP_HELP ? "Loading startup help..."
                          : last_choice == STARTUP_INSTALLATION_HELP
                              ? "Loading installation customization help..."
                              : nullptr;
    if (!loading)
        return;
    // Rows 24 and 25, moved up on a screen too small for them.
    const int row = std::min(24, screen_rows - 2);
    // Positions are packed as row * 256 + column, counted from 0. On 25 rows, `row` is min(24, 23)
    // = 23, and the second line falls on row 24, the last one.
    cprintf("%h%n%s", (row << 8) + TEXT_COLUMN, colour_information, loading);
    cprintf("%h%nThis may appear behind the current window", ((row + 1) << 8) + TEXT_COLUMN,
            colour_information);
}

}  // namespace

int run_startup_menu(int highlighted, int last_choice)
{
    select_palette(main_menu_palette);
    clear_screen();
    cprintf("%h%nVELDOR Version 9", (3 << 8) + TEXT_COLUMN, colour_menu_inverted);
    cprintf("%h%nUse arrow keys to highlight choice then press <Enter>", (19 << 8) + TEXT_COLUMN,
            colour_information);
    cprintf("%h%nor press <alt> + highlighted letter or click with mouse",
            (20 << 8) + TEXT_COLUMN, colour_information);
    draw_help_loading(last_choice);
    PopupMenu menu;
    popup_menu_create(menu, STARTUP_ITEMS,
                      {.column = 10, .row = 7, .help_page = "intro_screen_help.htm"});
    const PopupMenuGuard guard{menu};
    const int chosen = popup_menu_run(menu, highlighted, true, false);
    // A result outside 0 to 9 becomes STARTUP_EXIT, so the caller can use the number as a
    // StartupItem without a test of its own.
    return chosen >= 0 && chosen < static_cast<int>(STARTUP_ITEMS.size()) ? chosen : STARTUP_EXIT;
}

}  // namespace veldor
