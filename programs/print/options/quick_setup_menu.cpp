/*
 * Runs the menu that saves the layout to a quick setup file or loads one. Each pass of its loop
 * draws the whole screen again, waits for a key and hands over to a file dialog, which calls back
 * to do the actual saving or loading. Any key other than the two choices ends the loop.
 */
#include "options/quick_setup_menu.h"

#include "options/quick_setup_file.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"

namespace veldor {

namespace {

// The file dialogs start in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;
constexpr int CHOICE_ROW = 7;
// Counted up from the screen's height: with 25 rows the four-line note fills rows 20 to 23.
constexpr int NOTE_ROWS_UP = 5;

void draw_quick_setup_menu()
{
    select_palette(two_column_menus_palette);
    clear_screen();
    set_cursor_shape(CURSOR_BLOCK);
    set_cursor(0, 0);
    centred_line(colour_menu_inverted, "VELDOR QUICK SETUP MENU", 2);
    // The position carries the row in its high byte; the zero low byte starts the text at the left
    // edge.
    cprintf("%h%n%s\n%s\n%s\n%s", (screen_rows - NOTE_ROWS_UP) << 8, colour_information,
            "This menu allows you to create files which will redefine selected printing",
            "and layout features while leaving the remaining features unchanged.  You",
            "should load the .QSU of your choice.  You can make your own .QSU files or",
            "change existing modify ones using a normal text editor.");
    option_line(0, "Save current layout as a QSU file ");
    option_line(1, "Load a QSU file ");
    // Printed after the note, though it stands above it, so that the prompt is the last text
    // written before the key is awaited.
    cprintf("%h%n%s", CHOICE_ROW << 8, colour_information,
            "Select as required; press <ENTER> when done ==> ");
    set_cursor_shape(CURSOR_INSERT);
}

// A file that cannot be created is reported, and the menu comes back.
int save_reporting_failure(std::string_view name)
{
    // The failure is shown here and 0 returned either way, so the caller cannot tell a failed save
    // from a good one.
    if (save_qsu_file(name) < 0)
        show_error(MSG_CANT_SAVE_FILE, ERROR_BOX);
    return 0;
}

}  // namespace

void quick_setup_menu()
{
    for (;;) {
        draw_quick_setup_menu();
        // Besides A and B, the list admits Ctrl-Q (\x11) and Enter (\r).
        const KeyCode key = option_menu_keys("AB\x11\r", KEY_ABANDON, HELP_PAGE_NOT_READY);
        if (key == 'A') {
            // Loading a file sets this same description, so a save after a load is handed the
            // loaded one.
            save_with_description("Name the quick setup file to save ==>",
                                  save_reporting_failure, "QSU", qsu_description,
                                  "Quick Setup file", "*.QSU", IN_DEFAULT_FOLDER);
        } else if (key == 'B') {
            load_from_file("Select the quick setup file to load ==>", load_qsu_file, "*.QSU",
                           IN_DEFAULT_FOLDER);
        } else {
            return;
        }
    }
}

}  // namespace veldor
