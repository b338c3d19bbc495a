// GENERAL OPTIONS MENUs 2 and 3.
#include "options/authority_table_options_menu.h"
#include "options/general_options.h"
#include "options/option_helpers.h"
#include "options/option_screen.h"

#include "console/file_dialogs.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/index_descriptions.h"
#include "console/message_box.h"
#include "console/option_dialogs.h"
#include "console/option_menu.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/final_batch_keywords.h"
#include "indexdata/final_batch_tidy.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_in_browser.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_table.h"
#include "platform/files.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace veldor {

namespace {

using namespace std::literals;

// Defines the second and third general option screens as two tables of lines, each line holding a
// text, a function that draws the current value (or nullptr) and an action run when its letter is
// pressed. The settings are global program options, read by the drawing functions and changed in
// place by the actions, so nothing is copied back when a screen closes. An action's return code
// decides what comes next: STAY_ON_SCREEN keeps the menu up, while KEY_ABANDON from the other menu
// is passed on and closes the caller too. The two public functions at the end hand their table to
// run_option_screen.
constexpr std::string_view TITLE_2 = " V E L D O R  G E N E R A L  O P T I O N S  M E N U  2 ";
constexpr std::string_view TITLE_3 = " V E L D O R  G E N E R A L  O P T I O N S  M E N U  3 ";
constexpr std::string_view HELP_PAGE_2 = "menu_options_2_help.htm";
constexpr std::string_view HELP_PAGE_3 = "menu_options_3_help.htm";
constexpr int IN_DEFAULT_FOLDER = 1;
constexpr std::int32_t FIRST_RECORD = 1;
// Limit for the find/replace flag text, passed to the prompt that edits FLAG_TEXT.
constexpr int FLAG_TEXT_WIDTH = 9;
constexpr std::uint16_t MESSAGE_COLOUR = 242;

// The choices are separated by NULs and the list is closed by an empty one. The sv suffix matters:
// it takes the literal's full length, where a conversion from a plain pointer would stop at the
// first NUL. Positions count from 0 and are the stored values, so reordering the choices changes
// what a saved setting means.
constexpr std::string_view HEADING_CHANGES = "Do not change\0Change all\0Ask\0\0"sv;
// BLOCK_DELETE holds the position in this list: 0 is "No block delete", 2 is "Just delete".
constexpr std::string_view BLOCK_DELETES = "No block delete\0to Query file\0Just delete\0\0"sv;
constexpr std::string_view HTML_INDEXES =
    "Normal Index\0HTML Index - hide hyperlinks\0HTML Index - show hyperlinks\0\0"sv;

// Common result of the actions that leave the menu running after their work.
KeyCode stay() { return STAY_ON_SCREEN; }

// The flag is a template argument, so each use becomes a plain function without parameters that
// can stand in a table line.
template <std::int16_t& flag>
void show_flag() { show_yes_no(flag); }

// Both the switch and its question are fixed at compile time. A string literal cannot be a
// template argument, which is why the questions used with this are named arrays further down.
template <std::int16_t& flag, const char* question>
KeyCode ask()
{
    ask_flag(flag, question);
    return stay();
}

// A number asked for in a box in the pop-up colours, from the current value; abandoning keeps
// it.
std::int64_t ask_number_at(std::string_view question, std::int64_t current, std::int64_t minimum,
                           std::int64_t maximum, int column, int row)
{
    // The limits are the caller's protection when it narrows the 64-bit result: they must fit the
    // type of the variable that receives it.
    return ask_number_box(question, current, minimum, maximum, column, row, colour_popup);
}

// At least 3 backups are kept. The upper limit is the largest 16-bit value, 32767, so the cast
// cannot cut off a number accepted by the box.
KeyCode ask_backup_count()
{
    NUMBER_OF_CUMULATIVE_BACKUPS = static_cast<std::int16_t>(
        ask_number_at("How many cumulative backup files do you want to keep?",
                      NUMBER_OF_CUMULATIVE_BACKUPS, 3, std::numeric_limits<std::int16_t>::max(), 1,
                      11));
    return stay();
}

// The help program is chosen among the system's programs.
KeyCode choose_help_browser()
{
    // The choice goes into a local string first, so HELP_BROWSER keeps its old value unless the
    // selector ends with Enter and a name was picked.
    std::string chosen;
    if (select_file("/usr/bin/*", chosen, "Select the web browser for help files ==>",
                    LIST_DATES, 0) == KEY_ENTER &&
        !chosen.empty())
        HELP_BROWSER = chosen;
    return stay();
}

KeyCode edit_flag_text()
{
    // Edits FLAG_TEXT itself; there is no local copy to restore or store afterwards.
    prompt_line(FLAG_TEXT, FLAG_TEXT_WIDTH, colour_question, 27, 13);
    return stay();
}

// The minimum is 1 and the maximum the largest 32-bit value, matching the cast to the threshold's
// type. Dividing screen_cols by 2 puts the box halfway across whatever width the screen has now.
KeyCode ask_block_delete_threshold()
{
    BLOCK_DELETE_WARNING_THRESHOLD = static_cast<std::int32_t>(ask_number_at(
        "Enter the maximum number of entries to be\ndeleted without prompting to confirm",
        BLOCK_DELETE_WARNING_THRESHOLD, 1, std::numeric_limits<std::int32_t>::max(),
        screen_cols / 2, 5));
    return stay();
}

KeyCode tidy_the_final_batch()
{
    tidy_final_batch(entry_count, true);
    return stay();
}

// Replacing codes by characters and expanding characters into codes undo each other: one
// switched on switches the other off.
KeyCode ask_replace_codes()
{
    ask_flag(REPLACE_PRCS, "Change replacement codes with a single character when possible\n"
                           "for example a{[\"]} with \x84");
    // Tests the switch after the question, not the answer, so a No leaves EXPAND_PRCS as it was
    // and both may be off. With expand 1 and replace 0, a Yes here gives replace 1 and expand 0.
    if (REPLACE_PRCS)
        EXPAND_PRCS = 0;
    return stay();
}

// Mirror image of ask_replace_codes; the two must stay in step, or both switches could end up on.
KeyCode ask_expand_codes()
{
    ask_flag(EXPAND_PRCS, "Change special characters to multi-character codes\nfor example \x84 "
                          "with a{[\"]}");
    if (EXPAND_PRCS)
        REPLACE_PRCS = 0;
    return stay();
}

// The line still shows USE_END_TO_SELECT, but choosing it only tells the user where the option is
// now set.
KeyCode end_key_moved()
{
    MessageBox box;
    // Declared after the box, so it is destroyed first and closes the window while the box object
    // still exists.
    const MessageBoxGuard close{box};
    message_box_create(box,
                       "This option has been transferred to the AUTHORITY TABLE OPTIONS MENU\n"
                       "Press any key ==>",
                       MESSAGE_COLOUR, -1, -1);
    message_box_wait(box);
    return stay();
}

KeyCode save_unicode_table()
{
    // The writer and the description function are passed in, so the shared dialog handles naming
    // the file and this function supplies only what is particular to unicode tables.
    save_with_description("Name the file to save the unicode table ==>", save_unicode_file, "uni",
                          unicode_table_description, "unicode table file", "*.uni",
                          IN_DEFAULT_FOLDER);
    return stay();
}

KeyCode save_default_unicode_table()
{
    // Asks nothing: the path is built from default_dir and the fixed default name, unlike the save
    // line that lets the user name a file.
    save_unicode_file(unicode_file_path(default_dir, DEFAULT_UNICODE_FILE));
    return stay();
}

// The folder of a file chosen in the index's folder becomes the folder of the HTML files.
KeyCode choose_html_folder()
{
    std::string chosen;
    // When there is no index folder the pattern is just "*.htm".
    const std::string search = index_folder().value_or("") + "*.htm";
    if (select_file(search, chosen, "Select any file in then html directory ==>", LIST_DATES, 0) !=
            KEY_ENTER ||
        chosen.empty())
        return stay();
    const std::size_t slash = chosen.find_last_of('/');
    // Keeps the slash at the end so that a file name can be appended directly: "/a/b/c.htm" has
    // its last slash at 4, and the first 5 characters give "/a/b/". A name without a slash gives
    // an empty folder.
    HTML_FOLDER = slash == std::string::npos ? std::string() : chosen.substr(0, slash + 1);
    return stay();
}

// The questions are arrays with static storage because ask takes them as template arguments, which
// must name an object that lives for the whole program.
constexpr char AUTHORITY_BACKUP_QUESTION[] =
    "Automatically write a new backup file on exit from VELDOR?";
constexpr char CAPS_QUESTION[] = "Set to yes if the caps lock affects the punctuation keys";
constexpr char GROUP_QUESTION[] =
    "Do you want to group on numbers (yes) or use them to select line to edit?";
constexpr char SCROLL_QUESTION[] = "Do you want propogated heading changes in the scroll buffer?";
constexpr char SWAP_QUESTION[] =
    "Do you want to swap the page copy functions\nof F9, F11 and <CTRL>N?";
constexpr char NUM_LOCK_QUESTION[] =
    "Do you want to ignore the num lock and use <CTRL><SHIFT>N\nto toggle between different "
    "types of accents?";
constexpr char ANSI_QUESTION[] =
    "Do you want to translate to and from ANSI when using the Windows clipboard?";
constexpr char NUM_LOCK_WARNING_QUESTION[] =
    "Do you want a warning when you press <CTRL><SHIFT>N\nto turn the accented character entry "
    "mode on and off";

// The order of the lines sets their keys: A to Z, then 1 to 9, then 0, which uses up all 36.
// Inserting or moving a line shifts the keys after it, and the tests address lines by key. The
// size is written out, so it has to change with the number of lines.
const std::array<OptionItem, 36> items_2 = {{
    {"Authority table options", nullptr,
     [] {
         // Nothing from that menu is passed on, so leaving it brings this screen back, unlike the
         // line for menu 3.
         authority_table_options_menu();
         return stay();
     }},
    {"Set Country (dates and keyboard) ", [] { show_country(COUNTRY_CODE); },
     [] {
         COUNTRY_CODE = static_cast<std::int16_t>(choose_country(COUNTRY_CODE));
         return stay();
     }},
    {"Caps lock correction? ", show_flag<CAPS_LOCK_CORRECTION>,
     ask<CAPS_LOCK_CORRECTION, CAPS_QUESTION>},
    {"Group numbers? ", show_flag<GROUP_NUMBERS>, ask<GROUP_NUMBERS, GROUP_QUESTION>},
    {"Edit matched pair table", nullptr,
     [] {
         edit_pairs();
         return stay();
     }},
    {"Save matched pair table", nullptr,
     [] {
         save_pairs_menu();
         return stay();
     }},
    {"Load matched pair table", nullptr,
     [] {
         // The loader is handed over as a function; the dialog finds the file by the pattern and
         // the loader reads it. Keywords and unicode tables are loaded the same way below.
         load_text_from_file("Select the pair table to load ==>", load_pairs_file, "*.pairs",
                             IN_DEFAULT_FOLDER);
         return stay();
     }},
    {"Cumulative backup on exit? ", show_flag<BACKUP_ON_EXIT>,
     ask<BACKUP_ON_EXIT, AUTHORITY_BACKUP_QUESTION>},
    {"Number of cumulative backup files? ",
     [] { show_bright_number(NUMBER_OF_CUMULATIVE_BACKUPS); }, ask_backup_count},
    {"Program to open help files ", [] { write_inverse_text(HELP_BROWSER); },
     choose_help_browser},
    {"Change all headings on edit? ",
     [] { show_nth_string(HEADING_CHANGES, CHANGE_IDENTICAL_HEADINGS); },
     [] {
         // The list opens on the current value and returns the position picked. Going up one from
         // 2, "Ask", stores 1, "Change all".
         CHANGE_IDENTICAL_HEADINGS = static_cast<std::int16_t>(
             pick_from_menu(HEADING_CHANGES, CHANGE_IDENTICAL_HEADINGS, 35, 11));
         return stay();
     }},
    {"Changed headings to scroll buffer? ", show_flag<CHANGED_HEADINGS_TO_SCROLL_BUFFER>,
     ask<CHANGED_HEADINGS_TO_SCROLL_BUFFER, SCROLL_QUESTION>},
    {"Find/replace flag-text ", [] { write_inverse_text(FLAG_TEXT); }, edit_flag_text},
    {"F9/F11, <CTRL>N Swap? ", show_flag<FUNCTION_KEY_SWAP>, ask<FUNCTION_KEY_SWAP, SWAP_QUESTION>},
    {"Edit/add/delete keywords", nullptr,
     [] {
         keyword_screen();
         return stay();
     }},
    {"Save keywords", nullptr,
     [] {
         save_keywords_menu();
         return stay();
     }},
    {"Load keywords", nullptr,
     [] {
         load_text_from_file("Select the keywords file to load ==>", load_keywords_file, "*.kwd",
                             IN_DEFAULT_FOLDER);
         return stay();
     }},
    {"Scan keywords from final batch ", nullptr,
     [] {
         scan_final_batch_keywords(FIRST_RECORD);
         return stay();
     }},
    {"Clean up final batch ", nullptr, tidy_the_final_batch},
    {"Block delete options ", [] { show_nth_string(BLOCK_DELETES, BLOCK_DELETE); },
     [] {
         BLOCK_DELETE = static_cast<std::int16_t>(pick_from_menu(BLOCK_DELETES, BLOCK_DELETE, 74, 2));
         return stay();
     }},
    {"Block delete warning threshold ",
     [] { cprintf("%n%d", colour_option_setting, BLOCK_DELETE_WARNING_THRESHOLD); },
     ask_block_delete_threshold},
    {"Replace character codes ", show_flag<REPLACE_PRCS>, ask_replace_codes},
    {"<CTRL><SHIFT>N instead of num lock ", show_flag<IGNORE_NUM_LOCK>,
     ask<IGNORE_NUM_LOCK, NUM_LOCK_QUESTION>},
    {"Translate to ANSI for clipboard? ", show_flag<TRANSLATE_TO_ANSI_FOR_CLIPBOARD>,
     ask<TRANSLATE_TO_ANSI_FOR_CLIPBOARD, ANSI_QUESTION>},
    {"Use <END> for autocomplete ", show_flag<USE_END_TO_SELECT>, end_key_moved},
    {"Display keyword list in browser ", nullptr,
     [] {
         show_list_in_browser(LIST_KEYWORDS);
         return stay();
     }},
    {"Save Unicode Table ", nullptr, save_unicode_table},
    {"Load Unicode Table ", nullptr,
     [] {
         load_text_from_file("Select the unicode table to load ==>", load_unicode_file, "*.uni",
                             IN_DEFAULT_FOLDER);
         return stay();
     }},
    {"Save Unicode Table as default ", nullptr, save_default_unicode_table},
    {"Display supported Unicode chars ", nullptr,
     [] {
         show_list_in_browser(LIST_UNICODE_TABLE);
         return stay();
     }},
    {"Warn about Num Lock ", show_flag<WARN_FOR_NUMLOCK>,
     ask<WARN_FOR_NUMLOCK, NUM_LOCK_WARNING_QUESTION>},
    {"HTML Index? ", [] { show_nth_string(HTML_INDEXES, HTML_INDEX); },
     [] {
         // Stores the position in HTML_INDEXES, so 0 means a normal index and the two HTML kinds
         // are 1 and 2.
         HTML_INDEX = static_cast<std::int16_t>(
             pick_from_menu(HTML_INDEXES, HTML_INDEX, screen_cols / 2, 17));
         return stay();
     }},
    {"Path for HTML Files ", [] { write_inverse_text(HTML_FOLDER); }, choose_html_folder},
    {"Expand character codes ", show_flag<EXPAND_PRCS>, ask_expand_codes},
    {"Options menu 3 ", nullptr,
     [] { return general_options_menu_3() == KEY_ABANDON ? KEY_ABANDON : STAY_ON_SCREEN; }},
    {"Options menu 2 help ", nullptr,
     [] {
         // Shows the same page that the screen is given as its help_page, so both ways to help
         // agree.
         show_help(HELP_PAGE_2);
         return stay();
     }},
}};

constexpr char YANK_QUESTION[] =
    "Do you want the cursor positioned at the end of the yanked text?";
constexpr char LONG_REPLACE_QUESTION[] =
    "Do you want find/replace strings that are longer than the screen width?";

// These lines take the keys A to D. The last one calls menu 2 afresh rather than returning to one
// already open, so going back and forth nests the calls; KEY_ABANDON unwinds them all, while
// another result returns to the screen below.
const std::array<OptionItem, 4> items_3 = {{
    {"Yank cursor to end ", show_flag<YANK_CURSOR>, ask<YANK_CURSOR, YANK_QUESTION>},
    {"Long strings for find/replace ", show_flag<LONG_REPLACE>,
     ask<LONG_REPLACE, LONG_REPLACE_QUESTION>},
    {"Options Menu 3 Help", nullptr,
     [] {
         show_help(HELP_PAGE_3);
         return stay();
     }},
    {"Options Menu 2 ", nullptr,
     [] { return general_options_menu_2() == KEY_ABANDON ? KEY_ABANDON : STAY_ON_SCREEN; }},
}};

}  // namespace

// Returns the key that ended the screen: KEY_ENTER lets a calling menu carry on, KEY_ABANDON ends
// it too.
KeyCode general_options_menu_2()
{
    // The named members must stay in the order in which the structure declares them, or this does
    // not compile. Two line feeds after the title put the first option on row 2.
    return run_option_screen({.title = TITLE_2,
                              .title_line_feeds = 2,
                              .items = items_2,
                              .draw_prompt = draw_general_options_prompt,
                              .help_page = HELP_PAGE_2,
                              .enter_key = KEY_ENTER,
                              .file_key = program_options_file_key});
}

// Differs from menu 2 only in its title, lines and help page; the prompt, the keys and the option
// file handling are shared.
KeyCode general_options_menu_3()
{
    return run_option_screen({.title = TITLE_3,
                              .title_line_feeds = 2,
                              .items = items_3,
                              .draw_prompt = draw_general_options_prompt,
                              .help_page = HELP_PAGE_3,
                              .enter_key = KEY_ENTER,
                              .file_key = program_options_file_key});
}

}  // namespace veldor
