/*
 * Shows the utilities menu and runs the chosen utility, over and over. A utility that returns
 * brings the loop back to a freshly drawn menu; leaving happens through util_exit, which does not
 * return. An import may leave ALLOW_SORT at a value that makes the way back write the hand-over
 * status itself, before util_exit would.
 */
#include "start/util_menu.h"

#include "export/export_menu.h"
#include "htmlscan/scan_html_files.h"
#include "importing/import_menu.h"
#include "pagesort/confirm_page_sort.h"
#include "restore/restore_alphabetical_order.h"
#include "restyle/restyle_command.h"
#include "recordlength/change_record_length.h"
#include "state/util_state.h"
#include "statistics/statistics_menu.h"

#include "console/report_lines.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/load_correction.h"
#include "indexdata/program_title.h"
#include "indexdata/subprogram_routines.h"

#include <array>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view TITLE = " VELDOR UTILITIES SUBPROGRAM ";

// The letter before each dash is the key to press. A new line needs its letter in
// UTIL_MENU_CHOICES and a case in run_command as well, and the array size raised.
constexpr std::array<std::string_view, 11> menu_lines = {
    "C - Change maximum length of entries",
    "I - Index statistics",
    "S - ReStyle index",
    "R - Read and Correct a backup file or Import a file",
    "E - Export a file",
    "P - convert to Page number order",
    "A - convert from page number to Alphabetical order",
    "G - paGinate",
    "H - scan HTML file",
    "? - Utilities Subprogram Help",
    "M - Main Menu",
};

// Back to the index; after a converting import the editing program says the utility ran.
[[noreturn]] void back_to_index()
{
    // The status is written here whether or not the run began with a pending job, a condition
    // util_exit would insist on. Setting the flag keeps util_exit from writing it a second time.
    if (ALLOW_SORT == ALLOW_SORT_AFTER_CONVERTING_IMPORT) {
        write_handover_file(index_path, static_cast<std::int16_t>(EXIT_UTILITIES));
        handover_status_written = true;
    }
    util_exit(UTILITY_EXIT_TO_INDEX);
}

void run_command(int key)
{
    switch (key) {
    case 'C':
        change_record_length();
        break;
    case 'I':
        statistics_menu();
        break;
    case 'S':
        restyle_index();
        break;
    case 'E':
        export_menu();
        break;
    case 'P':
        confirm_page_sort();
        break;
    case 'R':
        import_menu(LOAD_MODE_IMPORT, util_k_file);
        break;
    case 'H':
        scan_html_files();
        break;
    case 'A':
        // The single job of the -A switch passes false here; the menu passes true.
        restore_alphabetical_order(true);
        break;
    // No break is needed here or after back_to_index, as neither call returns.
    case 'G':
        util_exit(UTILITY_EXIT_PAGINATION);
    case 'M':
    case UTIL_MENU_DEFAULT:
        back_to_index();
    // A key without a case, such as '?', does nothing here, and the loop draws the menu again.
    default:
        break;
    }
}

}  // namespace

void draw_util_menu()
{
    set_cursor_shape(CURSOR_BLOCK);
    select_palette(main_menu_palette);
    clear_screen();
    centred_line(colour_menu_inverted, TITLE, 1);
    centred_line(colour_menu_inverted, program_title, 1);
    centred_line(colour_information, UTIL_BUILD_STAMP, 2);
    centred_line(colour_information, index_path, 2);
    for (const std::string_view line : menu_lines)
        centred_line(colour_menu_bold, line, 1);
    centred_line(colour_question, "", 0);
}

void util_menu_loop()
{
    for (;;) {
        draw_util_menu();
        // The lambda limits the life of the redraw object to the prompt. It is gone before
        // run_command starts, so resizing the window inside a utility does not draw the menu over
        // that utility's screen.
        const int key = [] {
            const RedrawOnResize redraw{draw_util_menu};
            // No choice text is shown, so no click stands for a choice.
            return read_prompt_choice(UTIL_MENU_CHOICES, UTIL_MENU_DEFAULT, screen_cols,
                                      UTIL_MENU_HELP);
        }();
        run_command(key);
    }
}

}  // namespace veldor
