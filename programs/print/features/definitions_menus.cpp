/*
 * Runs the dialogs that save and load printer and word-processor definitions. For named files,
 * choose_kind shows three letters and returns the one pressed, and the menu function passes the
 * matching save or load function, file pattern and folder to a shared file dialog. Loading a
 * printer or word-processor file first goes through clear_before_loading, which can delete the
 * present codes or call the load off. The default files have fixed names, so they are chosen from
 * a popup menu and saved through a different dialog that supplies the path.
 */
#include "features/definitions_menus.h"

#include "codes/definition_files.h"
#include "state/definition_names.h"
#include "codes/replacement_codes.h"

#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

namespace {

// A screen row. The print calls take a position as row << 8, with the column in the low byte, so
// 12 << 8 is row 12, column 0.
constexpr int CHOICE_ROW = 12;
constexpr int DEFAULTS_MENU_COLUMN = 5;
constexpr int DEFAULTS_MENU_ROW = 8;
// The dialogs start in the default folder: definitions serve every index.
constexpr int IN_DEFAULT_FOLDER = 1;
constexpr std::string_view DEFAULT_PRINTER_FILE = "default9.vpt";
constexpr std::string_view DEFAULT_WP_FILE = "default9.vwp";

// The three letters with their texts from row 12, and the letter chosen (F1 for none).
KeyCode choose_kind(std::string_view printer, std::string_view wp, std::string_view old)
{
    // Clears from row 12 down and leaves the upper part of the features menu on the screen above
    // the choice.
    clear_rect(0, CHOICE_ROW, screen_cols - 1, screen_rows - 1);
    cprintf("%h%n\x02P\x01%s\n\x02W\x01%s\n\x02O\x01%s\n\n%nSelect as required ==> ",
            CHOICE_ROW << 8, colour_information, printer, wp, old, colour_question);
    // Enter and \x11 are accepted besides the letters; a result other than P, W or O falls to the
    // callers' default case, and nothing is saved or loaded.
    return wait_option_key("PWO\r\x11", KEY_ABANDON, HELP_PAGE_NOT_READY);
}

// These three give load_from_file functions of one form, stream in and int out, and pass the
// loader's result on unchanged.
int load_printer(plat::fs::Stream& stream) { return load_printer_definition(stream); }
int load_wp(plat::fs::Stream& stream) { return load_wp_definition(stream); }
int load_prc(plat::fs::Stream& stream) { return load_prc_definition(stream); }

// Before a printer or word-processor file is merged into codes of the user's own: whether to
// delete them first. False when the user gave up the load.
bool clear_before_loading()
{
    // The number of rows decides: with just the 4 fixed rows the load goes ahead without a
    // question, with 5 or more the user is asked.
    if (replacement_code_count <= FIXED_CODE_ROWS)
        return true;
    cprintf("\x0c%h%nFeatures may have been added to this version of VELDOR since the definition"
            "\nfile was made, and codes already defined may then print or convert wrongly.\n"
            "Answering \x02Y\x01 is recommended (but answer \x02N\x01 when a word processor is "
            "installed\nfor the first time).\n\n%nDo you want to delete the existing printer and "
            "word processor codes (Y or N)? ",
            2 << 8, colour_information, colour_question);
    const KeyCode key = wait_option_key("YN\r\x11", 'N', HELP_PAGE_NOT_READY);
    // Giving up is not the same as N: N keeps the codes and still loads the file over them, while
    // giving up returns false and the caller loads nothing.
    if (key == KEY_ABANDON)
        return false;
    if (key == 'Y')
        clear_code_definitions();
    return true;
}

}  // namespace

void save_definitions_menu()
{
    switch (choose_kind(" - save Printer replacement codes",
                        " - save word processor replacement codes",
                        " - save both in Old (version 3 or 4) format")) {
    case 'P':
        save_with_description("Name the printer definition to save ==>", save_printer_definition,
                              "VPT", printer_definition_name, "printer definition file",
                              "*.VPT", IN_DEFAULT_FOLDER);
        break;
    case 'W':
        save_with_description("Name the word processor definition to save ==>",
                              save_wp_definition, "VWP", wp_definition_name,
                              "word processor definition file", "*.VWP", IN_DEFAULT_FOLDER);
        break;
    case 'O':
        // The combined file is saved with the printer definition's name; wp_definition_name plays
        // no part here.
        save_with_description("Name the printer/wp definition to save ==>", save_prc_definition,
                              "PRC", printer_definition_name,
                              "printer/word processor definition file", "*.PRC",
                              IN_DEFAULT_FOLDER);
        break;
    default: break;
    }
}

void load_definitions_menu()
{
    switch (choose_kind(" - load Printer replacement codes",
                        " - load word processor replacement codes",
                        " - load Old (Version 3 or 4) PRC file")) {
    case 'P':
        if (clear_before_loading())
            load_from_file("printer definition to load ==>", load_printer, "*.VPT",
                           IN_DEFAULT_FOLDER);
        break;
    case 'W':
        if (clear_before_loading())
            load_from_file("word processor definition to load ==>", load_wp, "*.VWP",
                           IN_DEFAULT_FOLDER);
        break;
    case 'O':
        // The old combined format is loaded straight away, without the question that P and W put
        // first.
        load_from_file("printer definition to load ==>", load_prc, "*.PRC", IN_DEFAULT_FOLDER);
        break;
    default: break;
    }
}

void save_default_definitions()
{
    PopupMenu menu;
    PopupMenuGuard guard{menu};
    popup_menu_create(menu,
                      {"Save default NT \rprinter definition",
                       "Save default \rword processor definition", "Save \rboth"},
                      {.column = DEFAULTS_MENU_COLUMN, .row = DEFAULTS_MENU_ROW,
                       .help_page = HELP_PAGE_NOT_READY});
    const int chosen = popup_menu_run(menu, 0, true, false);
    // Closed here and not by the guard's destructor at the end of the function, so the popup is
    // already gone when a save dialog opens.
    guard.close();
    // The result is the entry's position in the list above, counted from 0, so the cases must keep
    // the order of the texts. Other values, as when no entry is chosen, save nothing.
    switch (chosen) {
    case 0:
        save_configuration_dialog(DEFAULT_PRINTER_FILE,
                                  [](std::string_view path) { save_printer_definition(path); });
        break;
    case 1:
        save_configuration_dialog(DEFAULT_WP_FILE,
                                  [](std::string_view path) { save_wp_definition(path); });
        break;
    case 2:
        save_configuration_dialog(DEFAULT_PRINTER_FILE, [](std::string_view path) {
            save_printer_definition(path);
            // One dialog serves both files. It is asked for the printer file, so `path` must end
            // in that name: its 12 characters are cut off and the folder that remains gets the
            // word-processor name. "x/default9.vpt" leaves "x/" and gives "x/default9.vwp".
            std::string wp_path(path.substr(0, path.size() - DEFAULT_PRINTER_FILE.size()));
            wp_path += DEFAULT_WP_FILE;
            save_wp_definition(wp_path);
        });
        break;
    default: break;
    }
}

}  // namespace veldor
