/*
 * Runs the menu for autocomplete and its authority table as a list of items handed to
 * run_option_screen. An item with a value pairs a function that shows it with one that asks for a
 * new one and writes it straight into the global setting; an item that only does a job has no show
 * function. What happened to the table is passed from the actions to the drawing through notes,
 * which draw_prompt prints and updates. Keys for the option files go through file_key instead of
 * the list.
 */
#include "options/authority_table_options_menu.h"
#include "options/option_screen.h"

#include "authority/authority_table.h"
#include "authority/authority_table_dialogs.h"
#include "files/authority_options.h"
#include "files/settings_files.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/message_box.h"
#include "console/option_dialogs.h"
#include "console/option_menu.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/authority_settings.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "platform/console_device.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr int PROMPT_ROW = 21;
constexpr std::string_view HELP_PAGE = "authority_menu_help.htm";
constexpr std::string_view END_KEY_HELP_PAGE = "authority_nemu_help.htm";
// Option files are proposed in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;
constexpr int END_KEY_MENU_COLUMN = 31;
constexpr int END_KEY_MENU_ROW = 15;
constexpr int REMINDER_COLUMN = 30;
constexpr int WIDTH_REMINDER_ROW = 17;
constexpr int HEIGHT_REMINDER_ROW = 18;
constexpr int MIN_BOX_WIDTH = 10;
constexpr int MIN_BOX_HEIGHT = 5;
constexpr int CENTRED = -1;

// What the messages under the lines last told: the table announced (so that the beep sounds
// once for each new table, not at every key), and a sort still to be reported.
struct MenuNotes {
    // A null table and a count of -1 match no table in use, so the first one drawn after a reset
    // is always announced.
    const HeadingTree* announced_table = nullptr;
    std::int32_t announced_count = -1;
    bool sorted = false;
};
MenuNotes notes;

KeyCode stay() { return STAY_ON_SCREEN; }

// The setting is a template argument, so each use yields a plain function without captures that
// the item list can hold. The 16-bit and 32-bit settings need separate templates because a
// reference argument must match the type exactly.
template <std::int16_t& flag>
void show_flag() { show_yes_no(flag); }
template <std::int32_t& flag>
void show_long_flag() { show_yes_no(flag != 0); }

template <std::int16_t& flag, const char* question>
KeyCode ask()
{
    ask_flag(flag, question);
    return stay();
}

// Here the answer is assigned from the result of ask_option_question, whereas the 16-bit settings
// are handed to ask_flag and changed in place.
template <std::int32_t& flag, const char* question>
KeyCode ask_long()
{
    flag = ask_option_question(flag, question);
    return stay();
}

// The questions are named arrays because they serve as template arguments of ask and ask_long: a
// const char* argument may point to a static object but not to a string literal.
constexpr char USE_TABLE_QUESTION[] = "Do you want to use an authority table for autocomplete?";
constexpr char FLAT_LIST_QUESTION[] =
    "Do you want to use one list of terms for\nall levels of heading and subheading?";
constexpr char ADD_QUESTION[] = "Do you want new terms automatically\nadded to the authority table?";
constexpr char REGENERATE_QUESTION[] =
    "Do you want the authority table to be automatically\nregenrated after each entry?";
constexpr char ON_LINE_QUESTION[] =
    "Do you want the suggested text to complete a\nheading displayed on the line you are typing on?";
constexpr char LINK_QUESTION[] =
    "Do you want the current table of authorities\nto be automatically used with this index?";
constexpr char ON_EDIT_QUESTION[] = "Do you want the autocomplete to work on the edit screen?";
constexpr char AT_CURSOR_QUESTION[] =
    "Do you want the autocomplete heading inserted\nat the cursor position?";
constexpr char REMOVE_QUESTION[] =
    "Do you want to remove the text used to select the autocomplete box\nwhen inserting at the "
    "cursor position (usually YES!)? ";
constexpr char RESORT_QUESTION[] = "Do you want to re-sort the table (recommended)?";
constexpr char REMINDER[] = "Reminder: You can use <ALT><SHIFT> + arrow keys\nto change the "
                            "position of the box\nPress any key ==>";

// The pointer is tested along with the flag because draw_table_notes goes on to dereference
// heading_tree.
bool table_in_use() { return heading_tree_present && heading_tree; }

KeyCode use_table()
{
    ask_flag(USE_AUTHORITY_TABLE, USE_TABLE_QUESTION);
    // Checked after the question, so a Yes is taken back to 0 if either of the older page checks
    // is on. A No passes without a message.
    if (USE_AUTHORITY_TABLE && (VERSION5_PAGE_CHECK || VERSION6_PAGE_CHECK)) {
        show_error(MSG_CANT_USE_AUTOCOMPLETE_WITH_OLD_CHECKS, ERROR_HELP_BOX);
        USE_AUTHORITY_TABLE = 0;
    }
    return stay();
}

// Adding each entry and regenerating after each entry exclude each other: the one set last
// holds.
KeyCode add_new_terms()
{
    ask_flag(ADD_TO_AUTHORITY_TABLE, ADD_QUESTION);
    // Only a Yes touches the other switch. After a No it stays as it was, so both can be off but a
    // Yes here never leaves both on.
    if (ADD_TO_AUTHORITY_TABLE)
        REGENERATE_AUTHORITY_TABLE = 0;
    return stay();
}

KeyCode regenerate_after_each_entry()
{
    ask_flag(REGENERATE_AUTHORITY_TABLE, REGENERATE_QUESTION);
    if (REGENERATE_AUTHORITY_TABLE)
        ADD_TO_AUTHORITY_TABLE = 0;
    return stay();
}

void sort_and_note()
{
    // The note is set on success and never cleared here, so a sort that fails does not wipe out
    // one still waiting to be shown.
    if (sort_authority_table())
        notes.sorted = true;
}

KeyCode load_table()
{
    choose_authority_table();
    // The question depends on a table being in use once the choice is over, so it is skipped when
    // there is still none. Only the answer 1 sorts.
    if (table_in_use() && ask_yes_no(1, RESORT_QUESTION, colour_popup, colour_menu_selected,
                                     colour_menu_hot_letter, HELP_PAGE_NOT_READY) == 1)
        sort_and_note();
    return stay();
}

KeyCode link_table()
{
    // A link needs a table to point to. Without one the switch is forced to 0, even if it was on
    // before, and the question is not asked.
    if (!table_in_use()) {
        show_error(MSG_NO_AUTHORITY_TABLE, ERROR_HELP_BOX);
        LINK_CURRENT_TABLE_OF_AUTHORITIES = 0;
    } else {
        ask_flag(LINK_CURRENT_TABLE_OF_AUTHORITIES, LINK_QUESTION);
    }
    return stay();
}

KeyCode choose_end_key()
{
    // The first item sets USE_END_TO_SELECT, the second clears it.
    const std::vector<std::string> texts = {
        "Use <END>, <ALT><END> or <SHIFT><END> to autocomplete",
        "Use <ALT><END> or <SHIFT><END> only to autocomplete"};
    PopupMenu menu;
    // Declared after the menu so that it is destroyed first, while the menu still exists, on every
    // way out of the function.
    const PopupMenuGuard close{menu};
    popup_menu_create(menu, texts,
                      {.column = END_KEY_MENU_COLUMN, .row = END_KEY_MENU_ROW,
                       .help_page = END_KEY_HELP_PAGE});
    // The present setting picks the item passed in: 0 when <END> alone completes, 1 when it needs
    // <ALT> or <SHIFT>.
    const int chosen = popup_menu_run(menu, USE_END_TO_SELECT ? 0 : 1, true, false);
    // Any result other than these two items leaves the setting as it was.
    if (chosen == 0 || chosen == 1)
        USE_END_TO_SELECT = chosen == 0 ? 1 : 0;
    return stay();
}

// Negative results are message codes and are shown here. The result is passed on unchanged, so the
// caller still learns how the load went.
int show_load_result(int result)
{
    if (result < 0)
        show_error(result, ERROR_HELP_BOX);
    return result;
}

KeyCode load_v8_file()
{
    // The loader for the older format works on an open file, so this goes through
    // load_handle_from_file and wraps the loader to have its error shown.
    load_handle_from_file(
        "Select the authority table options file to load ==>",
        [](plat::fs::File& file) { return show_load_result(load_v8_authority_options(file)); },
        "*.AUT", IN_DEFAULT_FOLDER);
    return stay();
}

void remind_of_box_keys(int row)
{
    MessageBox box;
    const MessageBoxGuard close{box};
    // The row differs between the two callers, 17 after the width and 18 after the height; the
    // column is the same for both.
    message_box_create(box, REMINDER, colour_question, REMINDER_COLUMN, row);
    message_box_wait(box);
}

// On 80 columns the largest width is 80 - 2 - 40 = 38. The limit is given as a function, not a
// number, so that it can be worked out again from the current screen_cols.
KeyCode ask_box_width()
{
    // The box opens from the screen's middle column; its width is what is right of that.
    AUTOCOMPLETE_BOX_W = static_cast<std::int32_t>(ask_number_box(
        "Enter the new width of the autocomplete box (characters)", AUTOCOMPLETE_BOX_W,
        MIN_BOX_WIDTH,
        NumberLimit::following([] { return std::int64_t{screen_cols - 2 - screen_cols / 2}; }),
        CENTRED, CENTRED, colour_popup));
    remind_of_box_keys(WIDTH_REMINDER_ROW);
    return stay();
}

// The largest height is worked out in the same way from the rows: 25 rows allow 25 - 5 - 12 = 8
// lines, and 50 rows allow 50 - 5 - 25 = 20.
KeyCode ask_box_height()
{
    AUTOCOMPLETE_BOX_H = static_cast<std::int32_t>(ask_number_box(
        "Enter the new height of the autocomplete box (lines)", AUTOCOMPLETE_BOX_H,
        MIN_BOX_HEIGHT,
        NumberLimit::following([] { return std::int64_t{screen_rows - 5 - screen_rows / 2}; }),
        CENTRED, CENTRED, colour_popup));
    remind_of_box_keys(HEIGHT_REMINDER_ROW);
    return stay();
}

// The size has to be kept equal to the number of entries: too small does not compile, and too
// large silently adds empty items at the end.
const std::array<OptionItem, 18> items = {{
    {"Generate table of authorities", nullptr,
     [] {
         generate_authority_table(false, 0);
         return stay();
     }},
    {"Use table of authorities? ", show_flag<USE_AUTHORITY_TABLE>, use_table},
    {"Use non-hierarchical list? ", show_flag<NON_HIERARCHICAL_LIST>,
     ask<NON_HIERARCHICAL_LIST, FLAT_LIST_QUESTION>},
    {"Automatically add to table of authorities? ", show_flag<ADD_TO_AUTHORITY_TABLE>,
     add_new_terms},
    {"Automatically regenerate table of authorities? ", show_flag<REGENERATE_AUTHORITY_TABLE>,
     regenerate_after_each_entry},
    {"Display autocomplete text on same line? ", show_flag<DISPLAY_ON_LINE>,
     ask<DISPLAY_ON_LINE, ON_LINE_QUESTION>},
    {"Save table of authorities ", nullptr,
     [] {
         save_authority_table();
         return stay();
     }},
    {"Load table of authorities ", nullptr, load_table},
    {"Link current table to this index ", show_flag<LINK_CURRENT_TABLE_OF_AUTHORITIES>,
     link_table},
    {"Sort table of authorities ", nullptr,
     [] {
         sort_and_note();
         return stay();
     }},
    {"Use autocomplete on edit screen? ", show_long_flag<USE_AUTOCOMPLETE_ON_EDIT>,
     ask_long<USE_AUTOCOMPLETE_ON_EDIT, ON_EDIT_QUESTION>},
    {"Insert heading at cursor? ", show_long_flag<INSERT_AT_CURSOR>,
     ask_long<INSERT_AT_CURSOR, AT_CURSOR_QUESTION>},
    {"Remove selecting text ", show_long_flag<REMOVE_SELECTING_TEXT>,
     ask_long<REMOVE_SELECTING_TEXT, REMOVE_QUESTION>},
    {"Use <END> for autocomplete ", show_flag<USE_END_TO_SELECT>, choose_end_key},
    {"Load Version 8 authority file ", nullptr, load_v8_file},
    {"Autocomplete box width ", [] { show_bright_number(AUTOCOMPLETE_BOX_W); }, ask_box_width},
    {"Autocomplete box height ", [] { show_bright_number(AUTOCOMPLETE_BOX_H); }, ask_box_height},
    {"Authority Table Help", nullptr,
     [] {
         show_help(HELP_PAGE);
         return stay();
     }},
}};

// Where the notes on the table go: near the bottom of the screen, or, when the prompt would
// cover them there (fewer than 28 rows), beside the short lines at the foot of the list.
struct NotesPlace {
    int column;
    int sorted_row;
    int table_row;  // and the count on the row below
};

NotesPlace notes_place()
{
    constexpr int PROMPT_LINES = 3;
    constexpr NotesPlace BESIDE_THE_LIST{35, 17, 18};
    // The prompt fills rows 21 to 23, so the first free row is 24. With 28 rows the sort note goes
    // on row 24, the table on 25 and the count on 26; with 25 rows the three go to rows 17, 18 and
    // 19 from column 35.
    if (screen_rows - 4 >= PROMPT_ROW + PROMPT_LINES)
        return {0, screen_rows - 4, screen_rows - 3};
    return BESIDE_THE_LIST;
}

// The table in use and the sort just done, near the prompt.
void draw_table_notes()
{
    const NotesPlace place = notes_place();
    if (table_in_use()) {
        // Positions carry the row in the high byte and the column in the low one: row 25, column 0
        // is 25 << 8 = 6400. The shift binds tighter than the |, but the + 1 for the second row
        // needs its parentheses.
        cprintf("%h%nTable prepared\x06%hNumber of main headings = %n%d\x06",
                place.table_row << 8 | place.column, colour_information,
                (place.table_row + 1) << 8 | place.column, colour_emphasis,
                heading_tree->count());
        // Both are compared because either can change alone: a table may grow in place at the same
        // address, and a different table may have the same number of headings.
        if (notes.announced_table != heading_tree.get() ||
            notes.announced_count != heading_tree->count()) {
            plat::con::device().beep();
            notes.announced_table = heading_tree.get();
            notes.announced_count = heading_tree->count();
        }
    }
    if (notes.sorted) {
        cprintf("%h%nCurrent table of authorities has been sorted\x06",
                place.sorted_row << 8 | place.column, colour_information);
        // Cleared as soon as it is printed, so each sort is reported by one drawing and not by the
        // next.
        notes.sorted = false;
    }
}

void draw_prompt()
{
    // The notes come first because they move the cursor; the prompt has to be printed last for the
    // cursor to end behind its arrow.
    draw_table_notes();
    cprintf("%h%nPress <ESC> to save defaults, %n?%n for help\n^L to load, $ to save named "
            "authority definition files\n%nSelect feature(s) to change; press <ENTER> when "
            "done ==> ",
            PROMPT_ROW << 8, colour_information, colour_emphasis, colour_information,
            colour_question);
}

// Returns true for the keys it acts on, whatever came of the dialog, and false for all others.
bool file_key(KeyCode key)
{
    switch (key) {
    case KEY_LOAD_FILE:
        load_from_file("Select the authority table options file to load ==>",
                       load_authority_options, "*.AU9", IN_DEFAULT_FOLDER);
        return true;
    case KEY_ESCAPE:
        save_configuration_dialog("default9.au9",
                                  [](std::string_view path) { save_authority_options(path); });
        return true;
    case '$':
    case KEY_TILDE:
        save_with_description("Name the authority table option file to save ==>",
                              save_authority_options, "au9", AUTHORITY_DESCRIPTION,
                              "authority table file", "*.AU9", IN_DEFAULT_FOLDER);
        return true;
    default: return false;
    }
}

}  // namespace

void authority_table_options_menu()
{
    // Clears what an earlier visit left: a table already in use is announced once more on entry,
    // and a sort note that was never drawn does not turn up now.
    notes = {};
    // <ESC> is taken by file_key for saving the defaults, so <ENTER> is the key the prompt names
    // for finishing, and enter_key gives it the meaning of KEY_ABANDON.
    run_option_screen({.title = " AUTHORITY TABLE OPTIONS MENU ",
                       .title_line_feeds = 2,
                       .items = items,
                       .draw_prompt = draw_prompt,
                       .help_page = HELP_PAGE,
                       .enter_key = KEY_ABANDON,
                       .file_key = file_key});
}

}  // namespace veldor
