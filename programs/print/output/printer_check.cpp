/*
 * Draws the screen that names the current print destination and lets the user print, look again or
 * give up. Each round of the loop in printer_check draws the text anew and asks for the
 * destination again, which is how a changed default printer comes into view. The menu's result
 * then either starts another round or ends the loop with the answer.
 */
#include "output/printer_check.h"

#include "console/formatted_output.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/subprogram_routines.h"
#include "platform/print_open.h"

#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr int FIRST_ROW = 3;
constexpr int TEXT_COLUMN = 10;
constexpr int MENU_COLUMN = 11;
constexpr int MENU_ROW = 15;

// The values are positions in the items list, so the two must keep the same order.
enum Item : int { CONTINUE = 0, RECHECK = 1 };

const std::vector<std::string> items = {"Continue with \rprinting", "Re-\rcheck default printer",
                                        "\rAbandon print"};

void draw_check_screen()
{
    // The rows above stay: they say what is being printed.
    clear_rect(0, FIRST_ROW, screen_cols - 1, screen_rows - 1);
    // A position holds the row above the low byte and the column in it: (5 << 8) | 10 is row 5,
    // column 10.
    cprintf("%h%nThe current default printer is %s", (5 << 8) | TEXT_COLUMN, colour_information,
            checked_printer_name());
    cprintf("%h%nVeldor will only print to the default printer", (7 << 8) | TEXT_COLUMN,
            colour_information);
    cprintf("%hIf you want to print to a different printer use", (9 << 8) | TEXT_COLUMN);
    cprintf("%hyour system's printer settings to change it to the default", (10 << 8) | TEXT_COLUMN);
    cprintf("%hprinter and then select \"Re-check default printer\" below", (11 << 8) | TEXT_COLUMN);
}

}  // namespace

std::string checked_printer_name()
{
    const std::string destination = plat::print::default_destination();
    if (destination == plat::print::PDF_DESTINATION)
        return destination;
    return default_printer_name();
}

bool printer_check()
{
    for (;;) {
        draw_check_screen();
        PopupMenu menu;
        PopupMenuGuard guard{menu};
        popup_menu_create(menu, items, {.column = MENU_COLUMN, .row = MENU_ROW});
        const int chosen = popup_menu_run(menu, CONTINUE, true, false);
        // Item 2 (abandon) and Esc both arrive here as something other than CONTINUE, and so give
        // false.
        if (chosen != RECHECK)
            return chosen == CONTINUE;
    }
}

}  // namespace veldor
