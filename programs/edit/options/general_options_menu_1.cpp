// GENERAL OPTIONS MENU 1, and what changes once it ends: the list file, the message printer,
// the screen's size and code page kept in veldor.ini, automatic sort.
#include "main_screen/record_length_check.h"
#include "options/colour_menu.h"
#include "options/general_options.h"
#include "options/markup_macros_menus.h"
#include "options/option_helpers.h"
#include "options/option_screen.h"
#include "options/option_switches.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/message_box.h"
#include "console/message_printer.h"
#include "console/nt_printer.h"
#include "console/option_dialogs.h"
#include "console/option_menu.h"
#include "console/screen.h"
#include "indexdata/authority_settings.h"
#include "indexdata/autosort_load.h"
#include "indexdata/codepage_menu.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/index_save.h"
#include "indexdata/ini_file.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/legacy_options.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "platform/clock.h"
#include "platform/console_device.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_definition.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view TITLE =
    " V E L D O R   G E N E R A L  O P T I O N S   M E N U   1";
constexpr std::string_view HELP_PAGE = "veldor_options_menu_1.htm";
constexpr int PROMPT_ROW = 22;
// Version 7 and 8 option files are proposed beside the index.
constexpr int LEGACY_FOLDER_MODE = 2;
constexpr int SMALLEST_WIDTH = 80;
constexpr int SMALLEST_HEIGHT = 25;
constexpr std::uint16_t PAGE_NUMBER_BOX_COLOUR = 143;
constexpr int LONGEST_PAGE_NUMBER = 2147483647;
constexpr int LONGEST_AUTOSAVE_MINUTES = 1440;
constexpr int MOST_HEADING_LEVELS = 20;
constexpr int LARGEST_PAGE_INCREMENT = 1000;
// The index description holds the open marker in the definition file within this length.
constexpr int DESCRIPTION_ROOM = 252;
// The message printer's tab width.
constexpr int LIST_TAB_WIDTH = 3;
// Saving the index from memory when automatic sort is switched off (not the idle autosave).
constexpr int SAVE_REASON_SORT_OFF = 0;
constexpr char ON_OFF_TEXTS[] = "On \0Off\0";
constexpr std::string_view ON_OFF{ON_OFF_TEXTS, sizeof ON_OFF_TEXTS};

// What the menu keeps from its start until it ends.
struct MenuStart {
    int columns = 0;
    int rows = 0;
    int code_page = 0;
    std::int16_t file_flag = 0;
    bool list_on_printer = false;
    std::int16_t instasort = 0;
    bool autosave_was_off = false;
    // A width or height was typed (not abandoned): a size asked for, even the one shown.
    bool size_typed = false;
};

MenuStart menu_start;
// The list file's name as the menu edits it; it becomes LIST_NAME when the menu ends.
std::string list_name_copy;

KeyCode stay() { return STAY_ON_SCREEN; }

template <std::int16_t& flag>
void show_flag() { show_yes_no(flag); }

void show_on_off(std::int16_t flag) { show_nth_string(ON_OFF, flag ? 0 : 1); }

KeyCode load_version_8_options()
{
    load_handle_from_file("Select the option file to load ==>", load_version8_file, "*.op8",
                          LEGACY_FOLDER_MODE);
    return stay();
}

KeyCode load_version_7_options()
{
    load_handle_from_file("Select the option file to load ==>", load_version7_file, "*.OPT",
                          LEGACY_FOLDER_MODE);
    return stay();
}

KeyCode ask_automatic_sort()
{
    if (ALLOW_SORT != 0)
        ask_flag(INSTASORT, "Do you want automatic sorting?");
    return stay();
}

KeyCode ask_automatic_merge()
{
    if (ALLOW_SORT != 0)
        ask_flag(INSTAMERGE, "Do you want automatic merging?");
    return stay();
}

KeyCode change_screen_width()
{
    const std::optional<int> typed =
        number_box_answer("Enter the new screen width (characters)", screen_cols, SMALLEST_WIDTH,
                          largest_screen_width(), 1, 16);
    // Abandoned, the size stays as set: the screen's width now may be a smaller terminal's.
    if (!typed)
        return stay();
    menu_start.size_typed = true;
    const int width = std::max(SMALLEST_WIDTH, *typed);
    // The other side keeps its setting, which a smaller terminal may not be showing.
    console_resize(static_cast<std::int16_t>(width), console_size_setting().rows);
    return stay();
}

KeyCode change_screen_height()
{
    const std::optional<int> typed =
        number_box_answer("Enter the new screen height (rows)", screen_rows, SMALLEST_HEIGHT,
                          largest_screen_height(), 1, 17);
    if (!typed)
        return stay();
    menu_start.size_typed = true;
    const int height = std::max(SMALLEST_HEIGHT, *typed);
    console_resize(console_size_setting().cols, static_cast<std::int16_t>(height));
    return stay();
}

// The code page confirmed is the program's from here on (veldor.ini saves it); the tables that
// weigh and file letters took its letters as it was set, and the sort and case code pages name
// it.
KeyCode change_code_page()
{
    codepage_menu();
    SORT_CODE_PAGE = code_page;
    CAPS_CODE_PAGE = code_page;
    return stay();
}

KeyCode ask_current_page_number()
{
    STORE_PAGES = ask_number_box("current page number for use with auto-increment", STORE_PAGES,
                                 0, LONGEST_PAGE_NUMBER, -1, -1, PAGE_NUMBER_BOX_COLOUR);
    return stay();
}

KeyCode change_index_description()
{
    clear_screen();
    cprintf("\x0c%n\n\nEdit this line as needed then press <ENTER>", colour_edit_prompt);
    const int room = DESCRIPTION_ROOM - static_cast<int>(CURRENTLY_OPEN_STRING.size());
    std::string text = INDEX_DESCRIPTION.substr(0, static_cast<std::size_t>(std::max(room, 0)));
    const KeyCode key = edit_line("==>", text, {.row = 4, .maximum = room});
    if (key != KEY_ABANDON && key != KEY_ESCAPE)
        INDEX_DESCRIPTION = text;
    set_cursor_shape(CURSOR_HIDDEN);
    return stay();
}

KeyCode ask_autosave_interval()
{
    const int minutes = number_box(
        "Enter the interval between automatic saves\n(Enter \x02" "0\x01 to disable automatic "
        "saves)",
        static_cast<int>(SAVE_INTERVAL / 60), 0, LONGEST_AUTOSAVE_MINUTES, screen_cols / 2, 9);
    SAVE_INTERVAL = minutes * 60;
    // The first interval is counted from now, not from a save long ago.
    if (menu_start.autosave_was_off)
        last_save_time = plat::clock().now_seconds();
    return stay();
}

// A relaxed page check is refused while the table of authorities is in use; otherwise the
// user is warned what it costs.
void ask_relaxed_page_check(std::int16_t& flag, std::string_view question)
{
    ask_flag(flag, question);
    if (!flag)
        return;
    if (USE_AUTHORITY_TABLE) {
        show_error(MSG_CANT_USE_OLD_CHECKS_WITH_AUTOCOMPLETE, ERROR_HELP_BOX);
        flag = 0;
    } else {
        show_error(MSG_AUTOCOMPLETE_WARNING, ERROR_HELP_BOX);
    }
}

KeyCode unused_option()
{
    MessageBox box;
    const MessageBoxGuard close{box};
    message_box_create(box, "This option discontinued\nPress any key", colour_question, 40, 15);
    message_box_wait(box);
    return stay();
}

// Switched on, the entries are loaded for automatic sort; switched off, the index is written
// from memory, and automatic sort stays on when that fails.
void follow_automatic_sort()
{
    if (INSTASORT && !menu_start.instasort) {
        sort_batch();
    } else if (!INSTASORT && menu_start.instasort) {
        INSTASORT = 1;
        if (save_index(SAVE_REASON_SORT_OFF) < 0)
            start_mode = MSG_DISK_FULL_WRITE_BACKUP;
        else
            INSTASORT = 0;
    }
}

// The font change leaves the program, which saves the pool only while automatic sort is on:
// a switch made in this visit takes effect first, so that what the pool holds is written.
KeyCode change_font_leaving_index()
{
    follow_automatic_sort();
    menu_start.instasort = INSTASORT;
    change_font(1);
    return stay();
}

KeyCode open_menu_2()
{
    return general_options_menu_2() == KEY_ABANDON ? KEY_ABANDON : STAY_ON_SCREEN;
}

template <std::int16_t& flag, const char* question>
KeyCode ask() {
    ask_flag(flag, question);
    return stay();
}

constexpr char LIST_QUESTION[] =
    "Do you want the entries to be recorded in a file\nin the order they are typed in?";
constexpr char FLIP_QUESTION[] = "Do you want capital letters adjusted on flips?";
constexpr char DELETE_QUESTION[] = "Do you want to be asked to confirm deleted entries?";
constexpr char DIACRITICS_QUESTION[] =
    "Do want searches and group listings to ignore diacritics (accents)? ";
constexpr char INSERT_QUESTION[] = "Do you want the insert on while editing?";
constexpr char TRACKING_QUESTION[] =
    "Do you want newly added entries \"followed\" on the edit screen?";
constexpr char BEEP_QUESTION[] = "Do you want the beep on?";
constexpr char INTELIFLIP_QUESTION[] =
    "Do you want intelligent flips?\neg \x02" "cows, and cheese\x01 flipped to \x02" "cheese, and "
    "cows";
constexpr char GREEK_QUESTION[] =
    "Do you want to be warned when you press\n<CTRL><SHIFT>G to set the keyboard for Greek "
    "character input? ";
constexpr char SCROLL_QUESTION[] = "Do you want to keep the list of \"scrolled\" entries?";
constexpr char BACKUP_QUESTION[] =
    "Do you want backup files to be named automatically\nto avoid overwiting previous backups?";
constexpr char BRACKETS_QUESTION[] =
    "Do you want a check for mismatched brackets? (<[\xae-\xaf]>)";
constexpr char RANGES_QUESTION[] = "Do you want bad page ranges (eg 66-64) checked on input?";

const std::array<OptionItem, 36> items = {{
    {"Load Version 8 Options File ", nullptr, load_version_8_options},
    {"List in a file? ", show_flag<FILE_FLAG>, ask<FILE_FLAG, LIST_QUESTION>},
    {"Name of list file ", [] { cprintf("%n%s", colour_option_setting, list_name_copy); },
     [] {
         change_list_file_name(list_name_copy);
         return stay();
     }},
    {"Load Version 7 options file ", nullptr, load_version_7_options},
    {"Capitalize flips? ", show_flag<FLIP_CAP>, ask<FLIP_CAP, FLIP_QUESTION>},
    {"Check on deleted entries? ", show_flag<QUERY_DELETE>, ask<QUERY_DELETE, DELETE_QUESTION>},
    {"Searches ignore diacritics? ", show_flag<IGNORE_DIACRITICS>,
     ask<IGNORE_DIACRITICS, DIACRITICS_QUESTION>},
    {"Recognize roman numbers? ", [] { show_yes_no(!NO_ROMAN); },
     [] {
         NO_ROMAN = static_cast<std::int16_t>(
             !ask_option_question(!NO_ROMAN, "Do you want roman numerals recognized as\npart page "
                                             "numbers?"));
         return stay();
     }},
    {"Insert on? ", show_flag<INSERT_FLAG>, ask<INSERT_FLAG, INSERT_QUESTION>},
    {"Autosort ", [] { show_on_off(INSTASORT); }, ask_automatic_sort},
    {"Automerge ", [] { show_on_off(INSTAMERGE); }, ask_automatic_merge},
    {"Track added entries? ", show_flag<TRACKING>, ask<TRACKING, TRACKING_QUESTION>},
    {"Set Colours", nullptr,
     [] {
         colour_setting_menu();
         return stay();
     }},
    {"Screen width ", [] { show_bright_number(screen_cols); }, change_screen_width},
    {"Screen height ", [] { show_bright_number(screen_rows); }, change_screen_height},
    {"Set Code Page ", [] { show_bright_number(get_output_code_page()); }, change_code_page},
    {"Beep with messages ", show_flag<BEEP_ON>, ask<BEEP_ON, BEEP_QUESTION>},
    {"Page/entry number increment ", [] { show_bright_number(PAGE_INCREMENT); },
     [] {
         PAGE_INCREMENT = static_cast<std::int16_t>(
             number_box("Enter the increment for autmatically duplicated page numbers",
                        PAGE_INCREMENT, 0, LARGEST_PAGE_INCREMENT, 1, 20));
         return stay();
     }},
    {"Current page/entry number ", [] { show_bright_number(STORE_PAGES); },
     ask_current_page_number},
    {"Change screen font / size ", [] { show_bright_number(console_font_size); },
     change_font_leaving_index},
    {"Intelligent flip? ", show_flag<INTELIFLIP>, ask<INTELIFLIP, INTELIFLIP_QUESTION>},
    {"Warn for Greek chars mode? ", show_flag<WARN_FOR_GREEK_CHARS>,
     ask<WARN_FOR_GREEK_CHARS, GREEK_QUESTION>},
    {"Type of screen list ", [] { show_nth_string(LIST_TYPES, FORMATTED_LIST); },
     [] {
         FORMATTED_LIST = static_cast<std::int16_t>(choose_list_type(FORMATTED_LIST));
         return stay();
     }},
    {"Change index description", nullptr, change_index_description},
    {"Minutes between automatic saves ", [] { show_bright_number(SAVE_INTERVAL / 60); },
     ask_autosave_interval},
    {"Version 5 page number checking? ", show_flag<VERSION5_PAGE_CHECK>,
     [] {
         ask_relaxed_page_check(VERSION5_PAGE_CHECK, "Do you want the relaxed page checking of "
                                                     "Version 5?\n\x02NOT RECOMMENDED\x01");
         return stay();
     }},
    {"Number of heading levels (fields) ", [] { show_bright_number(FIELD_COUNT); },
     [] {
         FIELD_COUNT = static_cast<std::int16_t>(number_box(
             "Enter the number of heading levels (fields) you want\nEnter \x02" "0\x01 to disable "
             "checking",
             FIELD_COUNT, 0, MOST_HEADING_LEVELS, screen_cols / 2, 11));
         return stay();
     }},
    {"Keep scroll buffer? ", show_flag<KEEP_SCROLL_BUFFER>,
     ask<KEEP_SCROLL_BUFFER, SCROLL_QUESTION>},
    {"Cumulative backup? ", show_flag<CUMULATIVE_BACKUP>, ask<CUMULATIVE_BACKUP, BACKUP_QUESTION>},
    {"Check for mismatched brackets? ", show_flag<CHECK_MATCHED_BRACKETS>,
     ask<CHECK_MATCHED_BRACKETS, BRACKETS_QUESTION>},
    {"Unused Option ", nullptr, unused_option},
    {"Check for bad page ranges? ", show_flag<CHECK_PAGE_RANGES>,
     ask<CHECK_PAGE_RANGES, RANGES_QUESTION>},
    {"Hypertext markup features", nullptr,
     [] {
         hypertext_markup_menu();
         return stay();
     }},
    {"Version 6 page number checking? ", show_flag<VERSION6_PAGE_CHECK>,
     [] {
         ask_relaxed_page_check(VERSION6_PAGE_CHECK, "Do you want the relaxed page checking of "
                                                     "Version 6?\n\x02NOT RECOMMENDED\x01");
         return stay();
     }},
    {"Macro Options", nullptr,
     [] {
         macros_menu();
         return stay();
     }},
    {"Veldor Options Menu 2", nullptr, open_menu_2},
}};

void draw_prompt()
{
    cprintf("%h%nPress <ESC> to save defaults, ^L to load, $ to save option files, \x02?\x01 for "
            "help\nSelect feature(s) to change; press <ENTER> when done ==> ",
            PROMPT_ROW << 8, colour_question);
}

// The list file follows the switch and the name: opened when listing was switched on, moved
// to the new name when that changed while listing stayed on.
void follow_list_file()
{
    if (!FILE_FLAG)
        return;
    if (menu_start.file_flag) {
        if (list_name_copy == LIST_NAME)
            return;
        log_stopping_time();
        close_list_file();
    }
    open_list_file(list_name_copy);
}

void follow_list_printer()
{
    if (list_on_printer == menu_start.list_on_printer)
        return;
    if (list_on_printer)
        message_printer = ntprinter_create_with_font(
            make_pitch(list_printer_chars_per_inch, list_printer_lines_per_inch), LIST_TAB_WIDTH,
            0, PROGRAM_PRINTER_FACE);
    else
        message_printer.reset();
}

void offer_to_keep_screen_settings()
{
    // The size asked for, not the one a smaller terminal shows: a width chosen as the terminal
    // already shows it is still a change to save, and a terminal resized meanwhile is none.
    // While no size was ever asked for, the console follows the terminal: nothing to save. A
    // size typed here is asked for, even the one the screen showed.
    const plat::con::Size size = console_size_setting();
    const bool size_changed =
        menu_start.size_typed ||
        (console_size_requested().cols > 0 &&
         (size.cols != menu_start.columns || size.rows != menu_start.rows));
    const bool page_changed = get_output_code_page() != menu_start.code_page;
    std::string_view question;
    if (size_changed && page_changed)
        question = "Do you want to save the changes to the screen size and code page?";
    else if (size_changed)
        question = "Do you want to save the changes to the screen size?";
    else if (page_changed)
        question = "Do you want to save the changes to the code page?";
    else
        return;
    if (ask_option_question(0, question) == 1)
        write_ini_file(default_dir + "/" + std::string(INI_FILE_NAME), console_font_name);
}

}  // namespace

void general_options_menu_1()
{
    const plat::con::Size size = console_size_setting();
    menu_start = {size.cols,       size.rows,            get_output_code_page(), FILE_FLAG,
                  list_on_printer, INSTASORT,            SAVE_INTERVAL == 0};
    list_name_copy = LIST_NAME;
    try {
        run_option_screen({.title = TITLE,
                           .title_line_feeds = 0,
                           .items = items,
                           .draw_prompt = draw_prompt,
                           .help_page = HELP_PAGE,
                           .enter_key = KEY_ABANDON,
                           .file_key = program_options_file_key});
    } catch (const plat::con::TerminalGone&) {
        // The user has gone while here or in menu 2: the index is left as Exit and Save leaves
        // it, which writes the pool only under automatic sort. A switch made here is followed
        // first, so that entries the pool holds are written whichever way it went.
        follow_automatic_sort();
        throw;
    }
    follow_list_file();
    follow_list_printer();
    check_record_length_fits_screen();
    offer_to_keep_screen_settings();
    set_codepage_tables(get_output_code_page());
    LIST_NAME = list_name_copy;
    follow_automatic_sort();
}

}  // namespace veldor
