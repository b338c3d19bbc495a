/*
 * Runs the sort's two menus and the dialogs behind them. The outer menu loops until the user
 * chooses to sort or to go back and returns that choice; it sorts nothing itself. The options menu
 * draws its lines from the global sort settings, reads one key and lets a dialog, list screen or
 * file load change those settings directly, so the next drawing shows the change. Two flags note
 * that a word list may have changed, and a raised flag brings a question about saving that list
 * when the options menu is left.
 */
#include "sortmerge/sort_menus.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/popup_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_list_screens.h"
#include "indexdata/word_lists.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_settings.h"

#include <array>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view SORT_HELP_PAGE = "sort_subprogram_help.htm";
constexpr std::string_view OPTIONS_HELP_PAGE = "sort_subprogram_help.htm#VELDOR_SORT_OPTIONS_MENU";
constexpr KeyCode KEY_LOAD = 12;  // Ctrl-L
// The file prompts start in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;
constexpr int REPLACEMENT_TEXT_MAX = 78;
constexpr int SOFT_COMMA_ENTRY = 31;

// A save that fails says so; the old file stays.
int saved_or_reported(int result)
{
    if (result != 0)
        show_error(MSG_CANT_SAVE_FILE, ERROR_BOX);
    // The result goes back unchanged, so the dialog that ran the save receives it as well as the
    // user seeing the box.
    return result;
}

// The plain save with the error box added, in the form both save dialogs take: a path in, zero
// back on success.
int save_definition(std::string_view path) { return saved_or_reported(save_sort_definition(path)); }

// Any non-zero value is offered as yes, and the answer overwrites `flag`. Callers mostly pass the
// global setting itself, so there is nothing to copy back afterwards.
void ask_switch(std::int16_t& flag, std::string_view question)
{
    flag = static_cast<std::int16_t>(ask_yes_no(flag != 0, question, colour_popup,
                                                colour_menu_selected, colour_menu_hot_letter,
                                                HELP_PAGE_NOT_READY));
}

struct OptionLine {
    std::string_view text;
    // Writes the setting's present value behind the text; nullptr for a line that has no value to
    // show, such as the list editors and the file loads.
    void (*show)();
};

const std::array<OptionLine, 25> option_lines = {{
    {"First letter sorted ", [] { show_option_key(FIRST); }},
    {"Last letter sorted ", [] { show_option_key(LAST); }},
    {"Drive for temporary files ", [] { show_option_key(DRIVE); }},
    {"Merge following sort? ", [] { show_yes_no(CHAIN_FLAG); }},
    {"Sort Ignored Words? ", [] { show_yes_no(PREP_FLAG == 0); }},
    {"Allow for text in curly brackets? ", [] { show_yes_no(WIGGLY_MOVE); }},
    {"Alphabetization - ",
     [] { cprintf("%s", SORT_FLAG == 1 ? "Letter by Letter" : "Word by Word"); }},
    {"Sort numbers within entry? ", [] { show_yes_no(SORT_NUMBERS); }},
    {"Maximum length of sorted numbers ", [] { cprintf("%d", NUM_LENGTH); }},
    {"Unconditional re-sort ", [] { show_yes_no(RE_SORT); }},
    {"Add/Edit list of ignored words", nullptr},
    {"Add/Edit list of changed words", nullptr},
    {"Edit character translation table", nullptr},
    {"\"See also\" references at end of list? ", [] { show_yes_no(SEE_POS); }},
    {"\"See also\" text ", [] { write_inverse_text(SEE_TEXT); }},
    {"Sort roman Numbers within entry? ", [] { show_yes_no(SORT_ROMAN); }},
    {"Replace soft commas? ", [] { show_yes_no(REPLACE_SOFT_COMMAS); }},
    {"Soft comma replacement character ", [] { write_inverse_text(SOFT_COMMA_REPLACEMENT_TEXT); }},
    {"Sort \"see also\" to end as ", [] { write_inverse_text(SEE_ALSO_REPLACEMENT_TEXT); }},
    {"Hyphen Fix for Chicago-15 ", [] { show_yes_no(HYPHEN_FIX); }},
    {"Load Version 8 sort definition file ", nullptr},
    {"Load changed words  ", nullptr},
    {"Save changed words  ", nullptr},
    {"Load ignored words  ", nullptr},
    {"Save ignored words  ", nullptr},
}};

void show_options()
{
    select_palette(two_column_menus_palette);
    clear_screen();
    centred_line(colour_menu_inverted, " VELDOR SORT OPTIONS MENU ", 0);
    for (int i = 0; i < static_cast<int>(option_lines.size()); ++i)
        option_item(i, static_cast<int>(option_lines.size()),
                    option_lines[static_cast<std::size_t>(i)].text,
                    option_lines[static_cast<std::size_t>(i)].show);
    // The position is one number with the row in its high byte: 20 << 8 is the start of row 20,
    // and the two lines below it use rows 21 and 22.
    cprintf("%h%n<ESC> - Save current settings, ^L to load, $ to save sort definition, ? for help",
            20 << 8, colour_information);
    cprintf("%h%nCurrent sort definition: %s", 21 << 8, colour_information, SORT_DESCRIPTION);
    cprintf("%h%nChange options as needed then press <ENTER> ==> ", 22 << 8, colour_question);
}

void show_see_also_notice()
{
    clear_screen();
    cprintf("%nThe current text recognized for a \"See also\" reference is\n\n", colour_information);
    write_inverse_text(SEE_TEXT);
    cprintf("%n\n\nIf you want to change this you must do so from the\n"
            "MERGE OPTIONS MENU item R\n\n",
            colour_information);
    // Without this wait the options menu would clear the screen and draw over the notice at once.
    cprintf("%nPress any key ==> ", colour_question);
    show_cursor();
    await_key();
}

void choose_alphabetization()
{
    using namespace std::literals;
    // The items are divided by NULs and closed by one more, so the literal needs its `sv` suffix:
    // a view made from a plain char pointer would end at the first NUL and hold one item.
    constexpr std::string_view items = "\rWord by Word\0\rLetter by Letter\0\0"sv;
    // The item's position is the setting's value: 0 is word by word, 1 is letter by letter, as
    // show_options and change_soft_comma_text read it.
    SORT_FLAG = static_cast<std::int16_t>(pick_from_menu(items, SORT_FLAG, 30, 8));
}

void change_soft_comma_text()
{
    edit_field("character to replace soft comma", SOFT_COMMA_REPLACEMENT_TEXT,
               REPLACEMENT_TEXT_MAX);
    // Each way of alphabetizing has its own table, and the entry is set in the one now chosen.
    ByteTable& table = SORT_FLAG == 1 ? LBL_TABLE : WBW_TABLE;
    // The whole text is kept as the setting, but the table holds one byte an entry: with "; "
    // typed, it gets ';'. Empty text stores 0, as there is no first character to read.
    table[SOFT_COMMA_ENTRY] = static_cast<std::uint8_t>(
        SOFT_COMMA_REPLACEMENT_TEXT.empty() ? '\0' : SOFT_COMMA_REPLACEMENT_TEXT[0]);
}

// Ties the global list to a reader that takes only a stream, which is what load_text_from_file is
// given.
int read_changed_words(plat::fs::Stream& stream)
{
    return keyword_list_read(changed_words, stream);
}

int read_ignored_words(plat::fs::Stream& stream)
{
    return ignored_words_read(ignored_words, stream);
}

// One step of the options menu; false when the user leaves it.
bool options_step()
{
    show_options();
    // The string lists the keys this menu answers to: the 25 letters, then Ctrl-L (\x0c), '$',
    // '~', Esc, Enter and Ctrl-Q (\x11). A new case below also needs its key here.
    const KeyCode key =
        option_menu_keys("ABCDEFGHIJKLMNOPQRSTUVWXY\x0c$~\x1b\r\x11", KEY_ENTER, OPTIONS_HELP_PAGE);
    switch (key) {
    case 'A': FIRST = static_cast<std::int16_t>(ask_letter(static_cast<char>(FIRST), "first", "sorted", 'Z')); break;
    case 'B': LAST = static_cast<std::int16_t>(ask_letter(static_cast<char>(LAST), "last", "sorted", 'Z')); break;
    // choose_temp_drive has a single answer, so this item sets DRIVE to '/' whatever it held
    // before.
    case 'C': DRIVE = static_cast<std::uint8_t>(choose_temp_drive(static_cast<char>(DRIVE))); break;
    case 'D':
        ask_switch(CHAIN_FLAG, "Do you want to merge automatically\nfollowing the sort?");
        break;
    case 'E': {
        // PREP_FLAG has the opposite sense to the question, so a local copy is asked about and
        // turned round again: from PREP_FLAG 1 the box starts at no, and a yes makes sort_them 1
        // and PREP_FLAG 0.
        std::int16_t sort_them = PREP_FLAG == 0;
        ask_switch(sort_them, "Do you want the defined list of ignored words sorted this time?");
        PREP_FLAG = sort_them == 0;
        break;
    }
    case 'F':
        ask_switch(WIGGLY_MOVE, "Do you want text in {} which is normally ignored\n"
                                "sorted as if it followed the next word?");
        break;
    case 'G': choose_alphabetization(); break;
    case 'H':
        ask_switch(SORT_NUMBERS,
                   "Do you want numerical characters within entries sorted as numbers?");
        break;
    case 'I':
        NUM_LENGTH = static_cast<std::int16_t>(number_box(
            "Enter the maximum length for numbers\nwithin entries (not locators)", NUM_LENGTH, 2,
            10, 20, 8));
        break;
    case 'J':
        ask_switch(RE_SORT, "Do you want the index resorted even if it has just been sorted?");
        break;
    case 'K':
        // The screen edits the list in place and the flag is raised whether or not a word was
        // changed, so leaving the menu asks about saving after a mere look as well.
        ignored_words_screen(ignored_words);
        ignored_words_modified = true;
        break;
    case 'L':
        keyword_list_screen(changed_words);
        changed_words_modified = true;
        break;
    case 'M': edit_translation_table(); break;
    case 'N':
        ask_switch(SEE_POS, "Do you want \"see also\" references at the end of the list of "
                            "subheadings?\nThe alternative is at the beginning");
        break;
    case 'O': show_see_also_notice(); break;
    case 'P':
        ask_switch(SORT_ROMAN, "Do want roman numerals within an entry sorted numerically?");
        break;
    case 'Q': ask_switch(REPLACE_SOFT_COMMAS, "Do you want to replace soft commas?"); break;
    case 'R': change_soft_comma_text(); break;
    case 'S':
        edit_field("text to substitute for \"see also\" in sorting to end of list",
                   SEE_ALSO_REPLACEMENT_TEXT, REPLACEMENT_TEXT_MAX);
        break;
    case 'T': ask_switch(HYPHEN_FIX, "Set to \"Yes\" for Chigago-15 and word by word?"); break;
    case 'U':
        // Both flags are raised here, so leaving the menu asks about each of the two lists in
        // turn.
        load_from_file("Select the Version 8 sort definition file to load ==>",
                       load_v8_sort_definition, "*.SRT", IN_DEFAULT_FOLDER);
        changed_words_modified = true;
        ignored_words_modified = true;
        break;
    case 'V':
        // A list that was loaded counts as modified just as an edited one does, and is offered for
        // saving on the way out.
        load_text_from_file("Select the changed words file to load ==>", read_changed_words,
                            "*.rpl", IN_DEFAULT_FOLDER);
        changed_words_modified = true;
        break;
    case 'W':
        save_changed_words();
        changed_words_modified = false;
        break;
    case 'X':
        load_text_from_file("Select the ignored words file to load ==>", read_ignored_words,
                            "*.ign", IN_DEFAULT_FOLDER);
        ignored_words_modified = true;
        break;
    case 'Y':
        save_ignored_words();
        ignored_words_modified = false;
        break;
    case KEY_LOAD:
        load_from_file("Select the sort definition file to load ==>", load_sort_definition,
                       "*.SR9", IN_DEFAULT_FOLDER);
        break;
    case '$':
    case '~':
        save_with_description("Name the sort definition to save ==>", save_definition, "SR9",
                              SORT_DESCRIPTION, "sort definition file", "*.SR9",
                              IN_DEFAULT_FOLDER);
        break;
    case KEY_ESCAPE:
        // Esc saves the settings but does not leave: the step still returns true and the menu is
        // drawn again.
        save_configuration_dialog("default9.sr9", save_definition);
        break;
    // Enter and Ctrl-Q have no case of their own and end up here, which ends the loop in
    // sort_options_menu.
    default: return false;
    }
    return true;
}

bool ask_to_save(std::string_view question)
{
    // The box is started at yes, and only an answer of exactly 1 counts as one.
    return ask_yes_no(1, question, colour_popup, colour_menu_selected, colour_menu_hot_letter,
                      HELP_PAGE_NOT_READY) == 1;
}

// The words of one list's save dialogs.
struct WordListSave {
    std::string_view prompt;
    std::string_view extension;
    std::string_view what;
    std::string_view mask;
    // Used for the menu's second choice alone; the four fields above serve the save under a name.
    std::string_view default_file;
};

// Asks how to save a list and saves it with `save`; abandoning the question saves nothing.
template <typename Save>
void save_word_list(const WordListSave& words, std::string& description, Save save)
{
    PopupMenu menu;
    popup_menu_create(menu, {"Save as a \rnamed file", "Save as the \rdefault file"},
                      {.column = 10, .row = 10, .help_page = HELP_PAGE_NOT_READY});
    int choice = 0;
    {
        // The inner block ends the guard's life before a save dialog opens, so `choice` has to be
        // declared outside it.
        const PopupMenuGuard guard{menu};
        choice = popup_menu_run(menu, 0, true, false);
    }
    // Wraps the list's own save so that a failure is shown to the user whichever of the two
    // dialogs runs it.
    const auto saver = [&](std::string_view path) { return saved_or_reported(save(path)); };
    // Any choice but 0 and 1 passes both tests, which is how an abandoned menu saves nothing.
    if (choice == 0)
        save_with_description(words.prompt, saver, words.extension, description, words.what,
                              words.mask, IN_DEFAULT_FOLDER);
    else if (choice == 1)
        save_configuration_dialog(words.default_file, saver);
}

}  // namespace

// Returns SORT_MENU_SORT for 'S' and SORT_MENU_BACK for a key without a case; options and help
// come back to this loop, which draws the whole screen again.
int sort_subprogram_menu()
{
    for (;;) {
        // Chosen anew in each round, because the options menu selects a palette of its own.
        select_palette(submenus_palette);
        clear_screen();
        cprintf("%h%nCurrent sort definition: %s", (screen_rows - 1) << 8, colour_information,
                SORT_DESCRIPTION);
        // The line above was written on the screen's last row, so the cursor must go back up to
        // row 2 before the title and items are written.
        set_cursor(0, 2);
        centred_line(colour_menu_inverted, "VELDOR SORT SUBPROGRAM", 2);
        centred_line(colour_information, __DATE__, 2);
        for (const std::string_view item :
             {"C - Change sort options", "S - Sort index", "H - Sort Help", "M - Main menu"})
            centred_line(colour_two_column_menu, item, 2);
        set_cursor(screen_cols / 2, cursor_row);
        switch (option_menu_keys_spaced("CSHM\x11\r", 'M', SORT_HELP_PAGE)) {
        case 'C': sort_options_menu(); break;
        case 'H': show_help(SORT_HELP_PAGE); break;
        case 'S': return SORT_MENU_SORT;
        default: return SORT_MENU_BACK;
        }
    }
}

void sort_options_menu()
{
    // The body is empty because options_step does all the work, one key a call, until it returns
    // false.
    while (options_step()) {
    }
    // The flag is tested first, so a list that was not touched brings no question.
    if (changed_words_modified &&
        ask_to_save("Do you want to save any modifications to your changed words list?"))
        save_changed_words();
    if (ignored_words_modified &&
        ask_to_save("Do you want to save the changes to your ignored words list?"))
        save_ignored_words();
}

char choose_temp_drive(char)
{
    // There is one drive, the root of the file system: the run files always lie beside the
    // index, and there is nothing to choose.
    return '/';
}

void save_changed_words()
{
    // The description is handed over by reference and used only for a save under a name; the save
    // to the default file does without it.
    save_word_list({"Name the changed word file to save ==>", "rpl", "changed word file", "*.rpl",
                    "default9.rpl"},
                   keyword_list_description[KEYWORD_LIST_CHANGED_WORDS],
                   [](std::string_view path) { return keyword_list_save(changed_words, path); });
}

void save_ignored_words()
{
    // Same path as for the changed words, but the ignored words have their own description, save
    // function and file type, so the two lists never share a file mask.
    save_word_list({"Name the ignored word file to save ==>", "ign", "ignored word file", "*.ign",
                    "default9.ign"},
                   ignored_words_description,
                   [](std::string_view path) { return ignored_words_save(ignored_words, path); });
}

}  // namespace veldor
