/*
 * Shows users of previous versions a full-screen notice with a menu, and tells the caller by its
 * result whether to show it again. Asking for help opens a help page and comes back to the menu;
 * the other choices end the notice.
 */
#include "start/intro_notice.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/message_box.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <memory>
#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr int MENU_COLUMN = 2;
constexpr int MENU_ROW = 20;
constexpr int NOTE_COLUMN = 41;
constexpr int NOTE_ROW = 20;

// The values are positions in `items`, so both must keep the same order.
enum Item : int { SEE_HELP = 0, SHOW_AGAIN = 1, NOT_AGAIN = 2 };

const std::vector<std::string> items = {"See \rhelp for previous users",
                                        "Continue, show this screen \ragain",
                                        "Continue, \rdon't show this screen again"};

void draw_notice()
{
    clear_screen();
    // The last line quotes the first menu item, so the two texts must change together.
    cprintf("%h%n VELDOR-8 OUTPUT MENU FOR PREVIOUS VELDOR USERS\n\n"
            "%n Please read this screen carefully even if you you have used VELDOR-8 before\n\n"
            " Special care is needed to use layout and wordprocessor definition files\n"
            " from previous versions of VELDOR\n\n"
            "Select \"See help for previous users\" below for more information ==>",
            1 << 8, colour_menu_inverted, colour_information);
}

}  // namespace

int show_intro_help()
{
    draw_notice();
    // The note about the help window stays up, once shown, until the notice ends.
    MessageBox note;
    // On either return the guards end in reverse order, the menu's first and then the note's.
    MessageBoxGuard note_guard{note};
    PopupMenu menu;
    PopupMenuGuard menu_guard{menu};
    popup_menu_create(menu, items,
                      {.column = MENU_COLUMN, .row = MENU_ROW,
                       .help_page = "intro_screen_help.htm"});
    for (;;) {
        const int chosen = popup_menu_run(menu, SEE_HELP, true, false);
        if (chosen == NOT_AGAIN)
            return 0;
        // A result that is none of the items also gives 1, so only NOT_AGAIN stops the notice.
        if (chosen != SEE_HELP)
            return 1;
        // Choosing help again finds the window set and makes no second box.
        if (!note.window)
            message_box_create(note,
                               "Please note that the help file may\n"
                               "appear behind the current window",
                               colour_information_box, NOTE_COLUMN, NOTE_ROW);
        show_help("output_notes_for_v7_users.htm");
    }
}

}  // namespace veldor
