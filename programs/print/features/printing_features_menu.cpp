/*
 * Draws the optional printing features menu and runs what the user picks until the menu is left.
 * optional_printing_menu first makes sure that the fixed code rows exist, then repeats three
 * steps: draw_menu paints the whole screen with the present settings, a key is read, and run_item
 * carries it out. Code entry and definition files are handed to other modules, while flags, file
 * names and openers are asked for here and stored in shared settings. A message from run_item is
 * kept for one turn and shown by the next drawing, since the redraw would wipe out anything
 * printed earlier.
 */
#include "features/printing_features_menu.h"

#include "features/code_entry.h"
#include "features/code_table_editor.h"
#include "state/definition_names.h"
#include "features/definitions_menus.h"
#include "features/printing_feature_items.h"
#include "codes/replacement_codes.h"

#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/subprogram_routines.h"

#include <algorithm>
#include <array>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view TITLE = " VELDOR OPTIONAL PRINTING FEATURES ";
// The keys the menu accepts: A to R for the 18 items, then the keys for definition files and
// leaving. A new item needs its letter here, its line in `items` and its case in run_item.
constexpr std::string_view MENU_KEYS = "ABCDEFGHIJKLMNOPQR$~\x1b\x0c\r\x11";
constexpr int FOOTER_ROW = 21;
// The status block stands this many rows above the bottom where the screen has room for it
// below the footer; on a smaller screen it is folded round the footer.
constexpr int STATUS_ROWS_UP = 6;
// On a small screen the number of codes goes on this row, just above the footer, and the
// definition names go on the last row of the screen.
constexpr int SMALL_STATUS_ROW = 20;
constexpr int EXTENSION_MAX = 18;
constexpr int PRINTER_INIT_FILE_MAX = 12;

// The rows behind the fixed ones: a count of 5 gives 1. The lower bound keeps a table without its
// fixed rows from showing a negative number.
int user_codes() { return std::max(replacement_code_count - FIXED_CODE_ROWS, 0); }

// Shows the number of codes, the two definition names and the message, in one of two layouts
// chosen by the height of the screen.
void draw_status(std::string_view message)
{
    const int row = screen_rows - STATUS_ROWS_UP;
    // The footer takes three rows, 21 to 23, so the block needs to start at 24 or below. With 30
    // rows it starts at 30 - 6 = 24 and fits; with 29 it would start at 23, so the small layout is
    // used.
    if (row > FOOTER_ROW + 2) {
        cprintf("%h%n\x02%d\x01%s", row << 8, colour_information, user_codes(),
                CODES_DEFINED_TEXT);
        cprintf("%hCurrent printer definition: \x02%s\x01", (row + 1) << 8,
                printer_definition_name);
        cprintf("%hCurrent word processor definition: \x02%s\x01", (row + 2) << 8,
                wp_definition_name);
        cprintf("%h%n%s", (row + 3) << 8, colour_error, message);
        return;
    }
    cprintf("%h%n\x02%d\x01%s  %n%s", SMALL_STATUS_ROW << 8, colour_information, user_codes(),
            CODES_DEFINED_TEXT, colour_error, message);
    cprintf("%h%nCurrent printer definition: \x02%s\x01  Current word processor definition: "
            "\x02%s\x01",
            (screen_rows - 1) << 8, colour_information, printer_definition_name,
            wp_definition_name);
}

void show_text(std::string_view text) { cprintf("%s", text); }

// One line of the menu. `show` prints the present value behind the text and is null for items that
// have no value to show.
struct MenuItem {
    std::string_view text;
    void (*show)();
};

// The position in this list stands for the letter: index 0 is A and index 17 is R, and run_item
// must keep the same order. The functions read their setting when called, so a changed value
// appears at the next drawing.
const std::array<MenuItem, 18> items = {{
    {"Install printer Underline/Italic codes (^....^)", nullptr},
    {"Install codes for Bold/Alternative typeface (\\....\\)", nullptr},
    {"Change or delete printer replacement codes", nullptr},
    {"Change or delete word processor replacement codes", nullptr},
    {"Add new replacement codes (printer and word processor)", nullptr},
    {"Select type of word processor file", nullptr},
    {"Define Custom word processor codes", nullptr},
    {"Install codes to initialize the Printer", nullptr},
    {"Install codes to initialize the word processor", nullptr},
    {"Remove all printer and word processor codes", nullptr},
    {"Set default extension for word processor file name ", [] { show_text(wp_file_extension); }},
    {"Name of printer initialization file ", [] { show_text(printer_init_file); }},
    {"Carat (^....^) produces italic on printer? ", [] { show_yes_no(caret_italic); }},
    {"Name of program to open .rtf files ", [] { show_text(rtf_opener); }},
    {"Name of program to open .txt files ", [] { show_text(txt_opener); }},
    {"Automatically open files ", [] { show_yes_no(auto_open_files); }},
    {"Copy file name to clipboard ", [] { show_yes_no(copy_name_to_clipboard); }},
    {"Name of wordprocessor initialisation file ",
     [] { show_text(wp_init_file.empty() ? std::string_view("None") : wp_init_file); }},
}};

// Paints everything anew, because the items use the same screen. The footer comes last, so that
// its prompt is the last thing printed.
void draw_menu(std::string_view message)
{
    select_palette(two_column_menus_palette);
    clear_screen();
    set_cursor_shape(CURSOR_HIDDEN);
    // Printing the status moves the cursor down the screen, hence the return to the top before the
    // title.
    draw_status(message);
    set_cursor(0, 0);
    centred_line(colour_menu_inverted, TITLE, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        option_line(static_cast<int>(i), items[i].text);
        if (items[i].show)
            items[i].show();
    }
    cprintf("%h%nPrinter definition files - \x02<ESCAPE>\x01 - create default9.vpt and "
            "default9.vwp\n^L to load, $ to save named file\n%n"
            "Select features to change; press <ENTER> when done ==> ",
            FOOTER_ROW << 8, colour_information, colour_question);
}

// Turns the stored number into a yes or no to start from and the answer back into the type of the
// settings.
std::int16_t ask_flag(int current, std::string_view question)
{
    return static_cast<std::int16_t>(ask_yes_no(current != 0, question, colour_question,
                                                 colour_menu_selected, colour_menu_hot_letter,
                                                 HELP_PAGE_NOT_READY));
}

// A setting is a text of at most 255 characters.
void set_definition_text(std::string& setting, std::string_view value)
{
    // One less than DEFINITION_TEXT_SIZE is kept. A longer text is cut without a message: of 300
    // characters the first 255 remain.
    setting = value.substr(0, DEFINITION_TEXT_SIZE - 1);
}

// Changes the opener just when Enter comes back with a file; leaving the selector or finding no
// file keeps the present program.
void pick_opener(std::string& opener, std::string_view prompt)
{
    std::string chosen;
    if (select_file(OPENER_PROGRAMS, chosen, prompt, LIST_DATES, 0) == KEY_ENTER &&
        !chosen.empty())
        set_definition_text(opener, chosen);
}

// Unlike the openers, this setting can be emptied: F1 clears it, and the menu then shows "None".
// Another result without a file leaves it alone.
void pick_wp_init_file()
{
    std::string chosen;
    const int result = select_file(default_dir + "/*.txt", chosen,
                                   "Select the WP Initialization file (F1 for none) ==>",
                                   LIST_DATES, 0);
    if (result == KEY_ABANDON)
        wp_init_file.clear();
    else if (result == KEY_ENTER && !chosen.empty())
        set_definition_text(wp_init_file, file_name_part(chosen));
}

void ask_clear_codes()
{
    // The question starts from 0, which is No, and the codes are deleted on a result of 1 and
    // nothing else.
    if (ask_yes_no(0, "Do you want to delete the printer and word processor codes?",
                   colour_question, colour_menu_selected, colour_menu_hot_letter,
                   HELP_PAGE_NOT_READY) == 1)
        clear_code_definitions();
}

// Runs the item of `key`; the message to show under the menu next time.
std::string_view run_item(KeyCode key)
{
    // Except for E with a full table, the items return an empty message, which also removes an
    // earlier one from the screen. The view is kept until the next drawing, so a message must be
    // text that outlives this call.
    switch (key) {
    case 'A': install_underline_codes(); break;
    case 'B': install_alternative_codes(); break;
    case 'C': edit_replacement_codes(PRINTER_SIDE); break;
    case 'D': edit_replacement_codes(WP_SIDE); break;
    case 'E':
        // Checked before the first prompt, so that nobody types in a code for which the table has
        // no row.
        if (replacement_code_count >= MAX_REPLACEMENT_CODES)
            return NO_MORE_CODES_TEXT;
        // The count is also the index of the first free row. With 5 rows the new code goes to row
        // 5 and the result is 6; a failed addition returns 5 and the count stays as it was.
        replacement_code_count = static_cast<std::int16_t>(
            add_replacement_code(replacement_code_count, false, PRINTER_SIDE, true));
        break;
    case 'F': select_wp_type(); break;
    case 'G': define_custom_wp_codes(); break;
    case 'H': edit_initializer(PRINTER_SIDE); break;
    case 'I': edit_initializer(WP_SIDE); break;
    case 'J': ask_clear_codes(); break;
    case 'K':
        edit_field("extension for word processor file name", wp_file_extension, EXTENSION_MAX);
        break;
    case 'L':
        edit_field("name of file containing printer initializer", printer_init_file,
                   PRINTER_INIT_FILE_MAX);
        break;
    case 'M':
        caret_italic = ask_flag(caret_italic, "Do you want ^text in carats^ to be italic?\n"
                                              "If not it is underlined");
        break;
    case 'N': pick_opener(rtf_opener, "Select the wordprocessor program==>"); break;
    case 'O': pick_opener(txt_opener, "Select the text editor program ==>"); break;
    case 'P':
        auto_open_files = ask_flag(auto_open_files, "Do you want text and .rtf files to be "
                                                    "automatically opened after creation?");
        break;
    case 'Q':
        copy_name_to_clipboard = ask_flag(
            copy_name_to_clipboard,
            "Do you want the name of the finished file copied to the clipboard?");
        break;
    case 'R': pick_wp_init_file(); break;
    case '$':
    // Does the same as $, though the footer names $ alone.
    case '~': save_definitions_menu(); break;
    case KEY_ESCAPE: save_default_definitions(); break;
    // The footer offers this key as ^L, which is \x0c in MENU_KEYS.
    case KEY_WORD_LEFT: load_definitions_menu(); break;
    default: break;
    }
    return {};
}

}  // namespace

// Runs the menu until it gets KEY_ABANDON, which is also what Enter comes back as. Changes take
// effect in the shared settings as they are made, so leaving has nothing to save or undo.
void optional_printing_menu()
{
    // The fixed rows are edited by index: they must exist even when no definition was loaded.
    if (replacement_code_count < FIXED_CODE_ROWS)
        start_fixed_codes();
    std::string_view message;
    for (;;) {
        draw_menu(message);
        const KeyCode key = option_menu_keys(MENU_KEYS, KEY_ABANDON, HELP_PAGE_NOT_READY);
        if (key == KEY_ABANDON)
            return;
        message = run_item(key);
    }
}

}  // namespace veldor
