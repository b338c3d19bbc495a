/*
 * Adapts the global word lists and the unicode table to the function shapes the option dialogs
 * call, and asks the small questions some options need. A loader gets an open stream and fills its
 * table; a saver gets a path, and its result passes through report_save so that a failure is shown
 * before it is returned. The save menus first ask for the form of saving, then hand the list's
 * saver to the matching dialog. The choosers only return a value, and storing it is left to the
 * caller.
 */
#include "options/option_helpers.h"

#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/option_dialogs.h"
#include "console/popup_menu.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/code_pairs.h"
#include "indexdata/colours.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_list_screens.h"
#include "indexdata/word_lists.h"

#include <string>
#include <vector>

namespace veldor {

namespace {

using namespace std::literals;

// The sv suffix keeps the embedded NULs; a plain literal would be cut at the first one and lose
// the second country. The order matters, as the index is the country code: 0 for the States, 1 for
// the Kingdom. \r marks the hot letter that follows, so "k" picks the second.
constexpr std::string_view COUNTRIES = "United \rStates\0United \rKingdom\0\0"sv;
constexpr int IN_DEFAULT_FOLDER = 1;
// These two are the positions of the entries in choose_save_form's menu and must change with their
// order.
constexpr int SAVE_AS_NAMED_FILE = 0;
constexpr int SAVE_AS_DEFAULT_FILE = 1;

// A writer's failure said, so that a file not written is never taken for saved.
int report_save(int result)
{
    // Waits for a key, so a script or caller that meets a failed save needs one more key press.
    if (result != 0)
        press_any_key("Can't save\n");
    return result;
}

// The save menu's choice: 0 a named file, 1 the default file, -1 abandoned.
int choose_save_form()
{
    PopupMenu menu;
    // Declared after the menu so that it is destroyed first, while the menu still exists, on
    // whichever way the function is left.
    const PopupMenuGuard close{menu};
    popup_menu_create(menu, {"Save as a \rnamed file", "Save as the \rdefault file"},
                      {.column = 10, .row = 10, .help_page = HELP_PAGE_NOT_READY});
    // The default file is highlighted at the start, so a plain Enter chooses it.
    return popup_menu_run(menu, SAVE_AS_DEFAULT_FILE, true, false);
}

void save_list_menu(std::string_view prompt, const FileSaver& saver, std::string_view extension,
                    std::string& description, std::string_view what, std::string_view mask,
                    std::string_view default_file)
{
    switch (choose_save_form()) {
    case SAVE_AS_NAMED_FILE:
        save_with_description(prompt, saver, extension, description, what, mask,
                              IN_DEFAULT_FOLDER);
        break;
    case SAVE_AS_DEFAULT_FILE:
        // The saver is captured by reference, so the callback must not be kept beyond this call.
        // Its result can be dropped because the savers passed here have already reported a
        // failure.
        save_configuration_dialog(default_file, [&](std::string_view path) { saver(path); });
        break;
    default: break;
    }
}

}  // namespace

void show_country(int code)
{
    if (code == 0 || code == 1)
        cprintf("%n%s", colour_option_setting, code == 0 ? " USA" : " UK");
}

int choose_country(int current)
{
    // \x0c comes first so that the explanation starts at the top of the screen, above the menu.
    cprintf("\x0c%nCountry will affect date style.\nKeyboard layout will also be affected if caps "
            "lock correction is on.",
            colour_information);
    return pick_from_menu(COUNTRIES, current, 10, 10);
}

int choose_list_type(int current)
{
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows:
    // joined to "Complete", the C would turn it into \x02C. "Truncated" and "Wrap" start with
    // letters that are not hex digits and need no split.
    cprintf("\x0c%n\x02" "Complete\x01 is the normal VELDOR listing with all the headings, "
            "subheadings etc\ndisplayed.  \x02Truncated\x01 will show a simple set-out layout with "
            "lines that are\nwider than the screen truncated.  \x02Wrap around\x01 will show a "
            "set-out layout and\nwill wrap the overlength lines.  Note that a huge variety of "
            "printed layouts\nmay be set up in the print program.",
            colour_information);
    return pick_from_menu(LIST_TYPES, current, 35, 11);
}

int load_pairs_file(plat::fs::Stream& stream)
{
    code_pairs_read(pair_table, stream);
    return 0;
}

int save_pairs_file(std::string_view file_name)
{
    return report_save(code_pairs_save(pair_table, file_name));
}

int load_keywords_file(plat::fs::Stream& stream)
{
    keyword_list_read(keyword_table, stream);
    return 0;
}

int save_keywords_file(std::string_view file_name)
{
    return report_save(keyword_list_save(keyword_table, file_name));
}

int load_unicode_file(plat::fs::Stream& stream)
{
    unicode_table_load(unicode_table, stream);
    // Has to follow the load, so that the codes put to use are those of the table just read.
    use_unicode_table_codes();
    return 0;
}

int save_unicode_file(std::string_view file_name)
{
    return report_save(unicode_table_save(unicode_table, file_name));
}

int edit_pairs()
{
    // The list is drawn before each edit, so a change shows at once; -1 from the editor ends the
    // loop.
    do
        code_pairs_show(pair_table);
    while (code_pairs_edit(pair_table) != -1);
    return -1;
}

void keyword_screen()
{
    clear_screen();
    keyword_list_screen(keyword_table);
}

void save_keywords_menu()
{
    // The descriptions are kept in an array by kind of list, and this passes the keywords' own
    // entry.
    save_list_menu("Name the keyword file to save ==>", save_keywords_file, "kwd",
                   keyword_list_description[KEYWORD_LIST_KEYWORDS], "keyword file", "*.kwd",
                   "default9.kwd");
}

void save_pairs_menu()
{
    save_list_menu("Name the matched pair file to save ==>", save_pairs_file, "pairs",
                   code_pairs_description, "matched pair file", "*.pairs", "default9.pairs");
}

}  // namespace veldor
