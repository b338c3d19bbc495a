/*
 * Shows the statistics menu in a loop and runs the report chosen, drawing the menu again after
 * each since the reports take over the screen. The page-reference report alone gets a printer,
 * held in the shared message_printer for as long as it runs.
 */
#include "statistics/statistics_menu.h"

#include "statistics/entry_lengths.h"
#include "statistics/indexing_density.h"
#include "statistics/page_ref_report.h"

#include "console/key_codes.h"
#include "console/message_printer.h"
#include "console/nt_printer.h"
#include "console/option_keys.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"

namespace veldor {

namespace {

void draw_menu()
{
    set_cursor_shape(CURSOR_BLOCK);
    clear_screen();
    centred_line(colour_menu_inverted, " VELDOR INDEX STATISTICS MENU ", 2);
    centred_line(colour_menu_bold, "L - check Length of entries", 2);
    centred_line(colour_menu_bold, "D - check indexing Density", 2);
    centred_line(colour_menu_bold, "P - Page references per entry", 2);
    centred_line(colour_menu_bold, "M - Return to previous Menu", 1);
    centred_line(colour_question, "", 0);
}

// The printer the report lists entries on while it runs; deleting it ends its document.
void page_references_with_printer()
{
    message_printer = ntprinter_create_with_font(make_pitch(12, 6), 3, 0, "Courier New");
    check_page_references();
    // check_page_references returns early in several places; releasing the printer here covers
    // them all.
    message_printer.reset();
}

}  // namespace

void statistics_menu()
{
    for (;;) {
        draw_menu();
        switch (wait_option_key("LDPM\r\x11", KEY_ABANDON)) {
        case 'L':
            check_entry_lengths();
            break;
        case 'D':
            check_indexing_density();
            break;
        case 'P':
            page_references_with_printer();
            break;
        // M, Enter and the abandon key have no case of their own and leave the menu here.
        default:
            return;
        }
    }
}

}  // namespace veldor
