/*
 * Shows the output menu, reads a key and runs the command paired with it in a table, over and over
 * until a leaving key comes. Each drawing also resets the run state of the output engine, so
 * nothing pending from one command reaches the next. The table holds functions without arguments;
 * small wrappers supply the layout number, the index path or the kind of quick file. Leaving
 * writes the hand-over file and ends the program.
 */
#include "start/output_menu.h"

#include "state/definition_names.h"
#include "state/entry_buffer.h"
#include "options/layout_file.h"
#include "options/layout_options.h"
#include "state/output_state.h"
#include "features/printing_features_menu.h"
#include "layout_menus/layout_menus.h"
#include "layout_menus/volume_page_menu.h"
#include "options/quick_setup_menu.h"
#include "output/view_print_commands.h"
#include "wpfiles/wp_files.h"

#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/subprogram_routines.h"

#include <array>
#include <string_view>

namespace veldor {

namespace {

constexpr std::string_view TITLE = "  V E L D O R   9   O U T P U T   S U B P R O G R A M ";

// Text for display only. A new line here works only when its key is also in OUTPUT_MENU_CHOICES
// and in the command table.
constexpr std::array<std::string_view, 16> menu_lines = {
    "P - Print Index",
    "W - Make a Word processor file",
    "V - View index on screen",
    "C or 1 - Change or Check layout menu 1",
    "2 - Change or Check layout menu 2",
    "3 - Change or Check layout menu 3",
    "4 - Change or Check layout page/volume options",
    "O - Add or edit Optional printing features (printer control)",
    "Q - Quick setup for Word processor / Printer",
    "S - Save current layout",
    "L - Load a different layout",
    "R - Reset Layout",
    "F - Quick RTF file",
    "T - Quick Text file",
    "M - Main Menu",
    "? - Output Menu Help",
};

// Where the choice text is taken to begin for a click on it.
constexpr int CHOICE_COLUMN = 4;
// The row the choice is echoed on.
constexpr int CHOICE_ROW = 20;
// The status lines begin this many rows above the bottom.
constexpr int STATUS_ROWS_UP = 5;

void ask_reset_layout()
{
    // Any answer other than 1 leaves the layout as it is.
    if (ask_yes_no(0, "Do you want to reset the whole layout to the defaults?", colour_question,
                   colour_menu_selected, colour_menu_hot_letter, HELP_PAGE_NOT_READY) == 1)
        reset_layout();
}

// The layout dialogs start in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;

void save_layout()
{
    save_with_description("Name the layout file to save ==>", save_layout_file, "LAY", LAY_DESC,
                          "layout file to save", "*.LAY", IN_DEFAULT_FOLDER);
}

void load_layout()
{
    load_from_file("Select the layout file to load ==>", load_layout_file, "*.LAY",
                   IN_DEFAULT_FOLDER);
}

void layout_menu_1_command() { layout_menu(1); }
void layout_menu_2_command() { layout_menu(2); }
void layout_menu_3_command() { layout_menu(3); }

void print_command() { print_index(index_path); }
void view_command() { view_index_on_screen(index_path); }
// The result is dropped here and in the text command: the menu comes back either way, and the
// status written on leaving does not depend on it.
void quick_rtf_command() { make_quick_file(QUICK_RTF); }
void quick_text_command() { make_quick_file(QUICK_TEXT); }

// Keys are compared exactly, so letters stand in upper case, as they do in OUTPUT_MENU_CHOICES.
struct Command {
    char key;
    void (*run)();
};

// The commands besides leaving. '?' never comes back from the prompt, which opens the help
// page itself.
constexpr std::array<Command, 15> commands = {{
    {'P', print_command},
    {'W', make_wp_file},
    {'V', view_command},
    {'C', layout_menu_1_command},
    {'1', layout_menu_1_command},
    {'2', layout_menu_2_command},
    {'3', layout_menu_3_command},
    {'4', volume_page_menu},
    {'O', optional_printing_menu},
    {'Q', quick_setup_menu},
    {'S', save_layout},
    {'L', load_layout},
    {'R', ask_reset_layout},
    {'F', quick_rtf_command},
    {'T', quick_text_command},
}};

// The loop does not stop at a match, but each key stands in the table once, so at most one command
// runs. A key without a row does nothing and the menu is drawn again.
void run_command(int key)
{
    for (const Command& command : commands)
        if (command.key == key)
            command.run();
}

// Enter, F1 and Ctrl-Q all arrive as 17, so one comparison covers the three.
bool leaves(int key) { return key == 'M' || key == OUTPUT_MENU_DEFAULT; }

}  // namespace

void draw_output_menu()
{
    select_palette(submenus_palette);
    set_cursor_shape(CURSOR_BLOCK);
    reset_output_run_state();
    clear_screen();
    centred_line(colour_menu_inverted, TITLE, 2);
    centred_line(colour_information, OUTPUT_BUILD_STAMP, 2);
    for (std::size_t i = 0; i < menu_lines.size(); ++i)
        centred_line(colour_information, menu_lines[i], i + 1 < menu_lines.size() ? 1 : 0);
    // The first value carries the row in its high byte: with 25 rows it is (25 - 5) << 8 = 5120,
    // which is row 20. The other values must follow the order of the format's codes.
    cprintf("%h%nCurrent Layout: %s\nCurrent printer options: %s\nCurrent word processor: %s\n"
            "Memory available %w bytes",
            (screen_rows - STATUS_ROWS_UP) << 8, colour_information, LAY_DESC,
            printer_definition_name, wp_definition_name, output_entry_buffer.size);
    // Done last, because writing the status lines moves the cursor.
    set_cursor(screen_cols / 2, CHOICE_ROW);
    set_cursor_shape(CURSOR_INSERT);
}

void output_menu_loop(std::string_view index_path, std::int16_t status)
{
    for (;;) {
        draw_output_menu();
        // The lambda limits the redraw guard to the wait for a key. Drawing resets the run state,
        // so a resize during a command must not draw the menu: it would empty the pending line and
        // the page-sort table of a running output.
        const int key = [] {
            const RedrawOnResize redraw{draw_output_menu};
            return read_prompt_choice(OUTPUT_MENU_CHOICES, OUTPUT_MENU_DEFAULT, CHOICE_COLUMN,
                                      OUTPUT_MENU_HELP);
        }();
        // The only way out of the loop, as program_exit does not return. A status other than the
        // pending one is written back unchanged.
        if (leaves(key)) {
            set_cursor(0, screen_rows - 1);
            // Started by the editing program for printing, the file says the job is pending
            // until the program is left here, its job done.
            write_handover_file(index_path, status == JOB_PENDING_STATUS
                                                ? static_cast<std::int16_t>(EXIT_PRINT)
                                                : status);
            program_exit(0);
        }
        run_command(key);
    }
}

}  // namespace veldor
