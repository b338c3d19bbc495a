/*
 * Runs a menu in a loop: each pass reads the console's size, redraws the screen, lets the user
 * choose and carries out the choice. A new size goes to the console at once and "-A" goes straight
 * into the caller's list, so leaving without saving undoes neither. Only Finished writes the ini
 * file.
 */
#include "startup_options.h"

#include "console/formatted_output.h"
#include "console/option_dialogs.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/codepage_menu.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/ini_file.h"

#include <algorithm>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The menu answers with a position in `items`, so both lists must keep the same order.
enum Item { SET_WIDTH, SET_HEIGHT, SORT_OFF, CODE_PAGE, FINISHED, QUIT };

const std::vector<std::string> items = {
    "Set screen \rwidth",         "Set screen \rheight",       "Turn off \rautomatic sort",
    "Set \rCode Page",            "\rFinished (save changes)", "\rQuit (don't save changes)"};

constexpr int MIN_WIDTH = 80;
constexpr int MIN_HEIGHT = 25;
constexpr int BOX_COLUMN = 38;

// The menu's screen; the menu stays on it while the chosen item runs.
void draw_screen(PopupMenu& menu)
{
    clear_screen();
    cprintf("%h%nVELDOR STARTUP OPTIONS MENU", 1 * 256 + 9, colour_menu_inverted);
    popup_menu_create(menu, items, {.column = 10, .row = 3, .help_page = HELP_PAGE_NOT_READY});
}

// A number box that never gives less than `minimum`: an empty entry counts as 0.
int ask_size(std::string_view question, int current, int minimum, const NumberLimit& largest,
             int row)
{
    // With a minimum of 80, an entry of 0 gives 80. On a terminal of 70 columns the box offers 70,
    // and leaving it unchanged gives 80 as well.
    return std::max(minimum, number_box(question, current, minimum, largest, BOX_COLUMN, row));
}

void resize(int width, int height)
{
    console_resize(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
}

}  // namespace

void startup_options_menu(ComponentArguments& arguments)
{
    // Quit is highlighted first, so Enter pressed at once leaves without saving. Later passes
    // highlight the item that ran last.
    int chosen = QUIT;
    for (;;) {
        // The size as the console has it now: a resize may have been cut to what fits.
        const int width = screen_cols;
        const int height = screen_rows;
        PopupMenu menu;
        // Declared after the menu, so at the end of each pass it is destroyed first, while the
        // menu it refers to still exists.
        PopupMenuGuard menu_guard{menu};
        draw_screen(menu);
        chosen = popup_menu_run(menu, chosen, true, false);
        switch (chosen) {
        case SET_WIDTH:
            // Only the width is asked for; the height read at the top of this pass is handed back
            // unchanged.
            resize(ask_size("Enter the screen width (characters)", width, MIN_WIDTH,
                            largest_screen_width(), 2),
                   height);
            break;
        case SET_HEIGHT:
            resize(width, ask_size("Enter the screen height (rows)", height, MIN_HEIGHT,
                                   largest_screen_height(), 3));
            break;
        case SORT_OFF:
            // Only an answer of 1 counts as yes. Each yes appends another "-A", without looking
            // for an earlier one.
            if (ask_yes_no(0, "Turn Automatic Sorting Off?", colour_question,
                           colour_menu_selected, colour_menu_hot_letter,
                           HELP_PAGE_NOT_READY) == 1)
                arguments.append_option("-A");
            break;
        case CODE_PAGE: codepage_menu(); break;
        case FINISHED:
            write_ini_file(default_dir + "/" + std::string(INI_FILE_NAME), console_font_name);
            return;
        // Quit ends here, and so does a result that is no item, as after Esc.
        default: return;
        }
    }
}

}  // namespace veldor
