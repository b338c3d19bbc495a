/*
 * Holds the main menu as one table and carries out an item picked by its title and item numbers.
 * main_menu_loop builds the bar's texts and shortcut keys from main_menu_titles(), then passes the
 * bar's answer to carry_out_menu_choice, which looks it up in the same table, so position alone
 * ties a text on the bar to its action. The templates bind an exit code, screen or help page at
 * compile time, which lets every action be a plain function pointer of one signature. Results go
 * back through shared session values: start_mode, which the next pass reports on the bottom row,
 * and entry_count.
 */
#include "menu/main_menu_items.h"

#include "add/add_screen.h"
#include "information/program_information.h"
#include "inspect/inspect_screen.h"
#include "leave/leave_index.h"
#include "options/authority_table_options_menu.h"
#include "options/colour_menu.h"
#include "options/general_options.h"
#include "options/markup_macros_menus.h"
#include "options/option_switches.h"

#include "console/help_pages.h"
#include "console/scoped_value.h"
#include "console/yes_no.h"
#include "indexdata/authority_settings.h"
#include "indexdata/backup_reader.h"
#include "indexdata/backup_writer.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"

namespace veldor {

namespace {

using enum ItemCondition;

template <int code>
void leave(bool&)
{
    // Reached in full only when leave_index returns, as after a sort; the result is then what the
    // next pass reports. A hand-over to another program ends the loop inside the call.
    start_mode = leave_index(code, 0, index_path);
}

// add_on_edit is 0 for Inspect and 1 for Add on Edit. The count that comes back replaces
// entry_count, since entries may have been added meanwhile.
template <int add_on_edit>
void inspect(bool&)
{
    entry_count = inspect_entries(entry_count, index_path, add_on_edit);
}

void add_only(bool&)
{
    // The flag is set to the value it already has, so the add screen starts with the setting as it
    // is; the guard is there to put that value back when the function returns.
    const ScopedValue kept{USE_AUTHORITY_TABLE, USE_AUTHORITY_TABLE};
    add_entries_screen();
}

void read_without_checks(bool&) { entry_count = read_backup_file(index_path, entry_count); }

void backup_index(bool&)
{
    start_mode = write_backup_file(index_path, entry_count, CUMULATIVE_BACKUP);
    // Measured after the write, so that the disk space shown on the next pass allows for the new
    // file.
    measure_free_disk_bytes();
}

template <auto screen>
void run(bool&)
{
    screen();
}

// Delete and Rename close the index first, saved, and say so.
template <int code>
void leave_after_warning(bool&)
{
    // Any code other than EXIT_DELETE_INDEX gets the Rename wording, so a third use of this
    // template would need its own text.
    const char* question = code == EXIT_DELETE_INDEX
                               ? "Veldor will Save and Quit this index and\nthen take you to the "
                                 "Delete Index menu\nContinue??"
                               : "Veldor will Save and Quit this index and\nthen take you to the "
                                 "Rename Index menu\nContinue??";
    // Only the answer 1 leaves; after any other, start_mode is untouched and the loop goes on with
    // the index open.
    if (ask_yes_no(0, question, colour_popup, colour_menu_selected, colour_menu_hot_letter,
                   HELP_PAGE_NOT_READY) == 1)
        start_mode = leave_index(code, 0, index_path);
}

// The page is taken by reference because a string_view cannot itself be a template value. Each
// page therefore has to be a named constant with static storage, not a literal in the table.
template <const std::string_view& page>
void help(bool& help_opened)
{
    show_help(page);
    help_opened = true;
}

constexpr std::string_view quick_start_page = "veldor_quick_start.htm";
constexpr std::string_view contents_page = "help_contents.htm";
// The part after # is an anchor within the page; such pages are opened by way of a redirecting
// page.
constexpr std::string_view font_page = "veldor_installation_help.htm#Changing_the_font";
constexpr std::string_view screen_size_page = "intro_screen_help.htm#Changing_the_screen_size_";
constexpr std::string_view position_page =
    "veldor_installation_help.htm#Positioning_the_VELDOR_window";

}  // namespace

// The order of titles and items is part of the contract: choice {3, 2} means Utilities, Convert to
// page number order, so inserting a line renumbers those below it. A \r stands before the hot
// letter, as in "Add onl\ry" for y. A shortcut works whichever title is dropped down, so its
// letter must be unique in the whole table; 0 gives none.
const std::vector<MainMenuTitle>& main_menu_titles()
{
    // Built on the first call and kept, so references into it stay valid between passes.
    static const std::vector<MainMenuTitle> titles = {
        {"\rInput", "inspect_and_edit_help.htm", {
            {"\rInspect", 'I', always, inspect<0>},
            {"Add on \rEdit", 'E', always, inspect<1>},
            {"Add onl\ry", 'A', always, add_only},
            {"\rRead backup", 'R', alphabetical, leave<EXIT_READ_BACKUP>},
            {"Read, \rno checks", 0, alphabetical, read_without_checks},
            {"I\rmport file", 0, always, leave<EXIT_IMPORT>},
        }},
        {"Out\rput", "output_help.htm", {
            {"Quick RT\rF file", 'F', always, leave<EXIT_QUICK_RTF>},
            {"Quick \rText file", 'T', always, leave<EXIT_QUICK_TEXT>},
            {"Main \rOutput/Print Subprogram", 'P', always, leave<EXIT_PRINT>},
            {"\rDatabase/text output", 0, always, leave<EXIT_DATABASE_OUTPUT>},
        }},
        {"\rBackup", "backup.htm", {
            {"\rBackup index", 'B', always, backup_index},
            {"Cumulative Backups \rOn", 0, always, run<cumulative_backup_on>},
            {"Cumulative Backups O\rff", 0, always, run<cumulative_backup_off>},
        }},
        {"\rUtilities", "utilities_help.htm", {
            {"\rCombined sort and merge", 'C', alphabetical, leave<LEAVE_SORT_MERGE>},
            {"\rUtilities Menu", 'U', always, leave<EXIT_UTILITIES>},
            {"Convert to \rpage number order", 0, alphabetical, leave<EXIT_TO_PAGE_ORDER>},
            {"Convert to \ralphabetical order", 0, page_order, leave<EXIT_TO_ALPHABETICAL>},
            {"\rExport page order text file", 0, alphabetical, leave<EXIT_EXPORT_PAGE_ORDER>},
            {"\rMaintenance Tools", 0, always, run<maintenance_options>},
        }},
        {"\rOptions", "options_submenu.htm", {
            {"General \rOptions 1", 'O', always, run<general_options_menu_1>},
            {"\rGeneral Options 2", 0, always, run<general_options_menu_2>},
            {"G\reneral Options 3", 0, always, run<general_options_menu_3>},
            {"\rSort with options", 'S', alphabetical, leave<LEAVE_SORT>},
            {"\rMerge with options", 'M', alphabetical, leave<LEAVE_MERGE>},
            {"\rPrint with options", 0, always, leave<EXIT_PRINT>},
            {"\rAutocomplete/Authority Table", 0, always, run<authority_table_options_menu>},
            {"\rHypertext Options", 0, always, run<hypertext_markup_menu>},
            {"Mac\rro Options", 0, always, run<macros_menu>},
            {"\rColours", 0, always, run<colour_setting_menu>},
            {"Turn autocomplete o\rn", 0, always, run<autocomplete_on>},
            {"Turn autocomplete o\rff", 0, always, run<autocomplete_off>},
            {"Fon\rt", 0, always, run<change_font_from_menu>},
        }},
        {"Save/\rQuit", "help_page_not_ready.htm", {
            {"E\rxit and Save", 'Q', always, leave<EXIT_END_SESSION>},
            {"\rForget and Quit", 0, automatic_sort, leave<LEAVE_FORGET>},
            {"\rBackup index", 0, always, backup_index},
            {"\rWrite to disk", 'W', automatic_sort, leave<LEAVE_WRITE_TO_DISK>},
            {"\rNew Index", 'N', always, leave<EXIT_NEW_INDEX>},
            {"\rDelete an index", 'D', always, leave_after_warning<EXIT_DELETE_INDEX>},
            {"\rRename Index", 0, always, leave_after_warning<EXIT_RENAME_INDEX>},
        }},
        {"\rHelp", MAIN_MENU_HELP_PAGE, {
            {"\rMain Menu Help", 0, always, help<MAIN_MENU_HELP_PAGE>},
            {"\rQuickstart Help", 0, always, help<quick_start_page>},
            {"Help \rContents", 0, always, help<contents_page>},
            {"Changing the \rfont", 0, always, help<font_page>},
            {"Changing \rScreen Size", 0, always, help<screen_size_page>},
            {"Changing screen \rposition", 0, always, help<position_page>},
            {"\rHelp Index", 0, always, help<HELP_PAGE_NOT_READY>},
            {"Veldor \rInformation", 0, always, run<show_program_information>},
        }},
    };
    return titles;
}

bool item_condition_met(ItemCondition condition)
{
    // The settings are read at the moment of choice, so a change made by an earlier item counts at
    // once. The first two cases are exact opposites: with ALLOW_SORT at 0, Convert to alphabetical
    // order acts and Sort with options does not.
    switch (condition) {
    case alphabetical: return ALLOW_SORT != 0;
    case page_order: return ALLOW_SORT == 0;
    case automatic_sort: return INSTASORT != 0;
    case always: break;
    }
    return true;
}

void carry_out_menu_choice(MenuChoice choice, bool& help_opened)
{
    const auto& titles = main_menu_titles();
    // The test for a negative number must come before the cast to size_t, which would turn -1 into
    // a huge index.
    if (choice.title < 0 || choice.title >= static_cast<int>(titles.size()))
        return;
    const auto& items = titles[static_cast<std::size_t>(choice.title)].items;
    // The limit depends on the title: Input has six items, so {0, 5} is Import file and {0, 6}
    // does nothing.
    if (choice.item < 0 || choice.item >= static_cast<int>(items.size()))
        return;
    const MainMenuItem& item = items[static_cast<std::size_t>(choice.item)];
    // A failed condition leaves start_mode and help_opened as they were, so {5, 1}, Forget and
    // Quit, with INSTASORT at 0 simply leads to the next pass.
    if (item_condition_met(item.condition))
        item.action(help_opened);
}

}  // namespace veldor
