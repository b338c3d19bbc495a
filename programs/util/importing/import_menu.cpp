/*
 * Lets the user set how a data file is read, then loads it into the open index. The menu loop
 * redraws the screen, waits for a key and changes shared settings directly, so leaving with F1
 * keeps the changes made so far. A predefined type sets file type, extension, code conversion and
 * encoding in one go through apply_import_type, and the single options can then adjust them. Enter
 * ends in run_import, which holds the batches open around the load; the load after an HTML scan
 * goes there without showing the menu.
 */
#include "importing/import_menu.h"

#include "choosers/file_type_choice.h"
#include "importing/load_import_file.h"
#include "importing/option_files.h"
#include "importing/util_options.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/line_editor.h"
#include "console/message_box.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/load_correction.h"
#include "indexdata/message_codes.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"
#include "sortmerge/merge_settings.h"

#include <array>
#include <vector>

namespace veldor {

namespace {

using namespace std::literals;

constexpr std::string_view HELP_PAGE = "utilities_read_backup.htm";
// Where edit_extension puts its input field, over the extension shown by show_import_menu; row and
// column must follow if that option line or its text changes.
constexpr int EXTENSION_ROW = 5;
constexpr int EXTENSION_COLUMN = 24;
constexpr int EXTENSION_MAXIMUM = 9;

// One predefined import, with the settings that go together. A type is known by its index in the
// table below, which is also its place in the pop-up, and IMPORT_TYPE_BACKUP is used as such an
// index, so the order of the rows matters.
struct ImportType {
    const char* name;
    std::int32_t file_type;
    const char* extension;
    bool cindex;
    std::int16_t encoding;
};

// The hot letter of each follows the '\r'.
constexpr std::array<ImportType, IMPORT_TYPE_COUNT> import_types = {{
    {"Comma \rQuote delimited text (.txt)", FILE_TYPE_COMMA_QUOTE, ".txt", false, ENCODING_ANSI},
    {"C\romma Quote delimited text (.csv)", FILE_TYPE_COMMA_QUOTE, ".csv", false, ENCODING_ANSI},
    {"Comma Quote delimited text (C\rindex) (.dat)", FILE_TYPE_COMMA_QUOTE, ".dat", true,
     ENCODING_CP437},
    {"\rTab delimited text (.tab)", FILE_TYPE_TAB, ".tab", false, ENCODING_ANSI},
    {"Tab delimited text (\rCindex) (.dat)", FILE_TYPE_TAB, ".dat", true, ENCODING_CP437},
    {"\rNormal text file (.txt)", FILE_TYPE_TEXT, ".txt", false, ENCODING_ANSI},
    {"\rVELDOR backup file (.vbk)", FILE_TYPE_TEXT, ".vbk", false, ENCODING_CP850},
}};

// Names end in '\0' and an empty one ends the list; the sv suffix keeps the whole length, where a
// plain conversion would stop at the first '\0'. The order has to match the FILE_TYPE values that
// pick a name. A name beginning with a digit from 0 to 7 would merge with the "\0" before it into
// another character.
constexpr std::string_view FILE_TYPE_NAMES =
    "\rPlain Text file\0\rDatabase file (comma / quote)\0T\rab delimited database file\0\0"sv;
constexpr std::string_view ENCODING_NAMES =
    "\rANSI (Windows) encoding\0\rDOS (Codepage 850) encoding\0DOS (\rCodepage 437) "
    "encoding\0\0"sv;

// Drops the hot-letter marks for use in running text: "C\romma Quote" gives "Comma Quote".
std::string shown_name(const char* name)
{
    std::string shown;
    for (const char* c = name; *c; ++c)
        if (*c != '\r')
            shown += *c;
    return shown;
}

void show_import_menu()
{
    select_palette(two_column_menus_palette);
    clear_screen();
    set_cursor_shape(CURSOR_BLOCK);
    cprintf("%h%nReady to import file", 0, colour_menu_inverted);
    option_line(0, "*Select predefined settings* ");
    option_line(1, "File type to import ");
    show_nth_string(FILE_TYPE_NAMES, FILE_TYPE);
    option_line(2, "Character encoding? ");
    show_nth_string(ENCODING_NAMES, CHARACTER_ENCODING);
    option_line(3, "Use current keywords? ");
    show_yes_no(USE_CURRENT_KEYWORDS);
    option_line(4, "Set file extension ");
    write_inverse_text(DATA_FILE_EXTENSION);
    option_line(5, "Convert CINDEX codes to VELDOR? ");
    show_yes_no(cindex_conversion);
    option_line(6, "TOMEFIX (insert missing volume numbers) ");
    show_yes_no(TOMEFIX);
    option_line(7, "Tomefix supression option ");
    show_yes_no(QUILB);
    option_line(8, "Show help for this menu ");
    cprintf("%h%n"
            "Files are checked against the conventions of VELDOR while they are loaded:\n"
            "backup files, text files and database files of other formats. Use \"Select\n"
            "predefined settings\" first; the other options are only to fine-tune.",
            (screen_rows - 5) << 8, colour_information);
    cprintf("%h%n%s", (screen_rows - 2) << 8, colour_information, UTIL_OPTION_FILE_KEYS);
    cprintf("%h%nChange options if needed then press <ENTER> ==> ", (screen_rows - 1) << 8,
            colour_question);
}

template <typename Flag>
void ask_flag(Flag& flag, std::string_view question)
{
    flag = static_cast<Flag>(ask_yes_no(flag != 0, question, colour_popup, colour_menu_selected,
                                        colour_menu_hot_letter, HELP_PAGE));
}

// The key that ended the edit is not looked at: whatever edit_line leaves in the copy becomes the
// extension.
void edit_extension()
{
    std::string extension = DATA_FILE_EXTENSION;
    edit_line({}, extension,
              {.row = EXTENSION_ROW, .maximum = EXTENSION_MAXIMUM,
               .prompt_column = EXTENSION_COLUMN});
    DATA_FILE_EXTENSION = extension;
}

// Yes means that four digits and a point are a volume number: QUILB off.
void ask_quilb()
{
    // The question asks the opposite of the flag, so it is turned round both ways: with QUILB at 1
    // the answer starts as no, and a yes stores 0.
    int volumes = QUILB == 0;
    volumes = ask_yes_no(volumes,
                         "Do you want page references with a \x02.\x01 after 4 digits\n"
                         "treated as volume numbers?",
                         colour_popup, colour_menu_selected, colour_menu_hot_letter, HELP_PAGE);
    QUILB = static_cast<std::int16_t>(volumes == 0);
}

// Loads the file with the batches open; the keywords are reloaded first when they are used.
void run_import(int mode, const std::optional<std::string>& given_file)
{
    const std::int32_t entries = open_batches(index_path);
    // The load is tried only when the current keywords are in use; if it fails, the message is
    // shown and nothing is imported.
    if (USE_CURRENT_KEYWORDS && keyword_list_load(keyword_table, index_path + ".kwd") != 0) {
        show_error(MSG_NOT_ENOUGH_MEMORY_FOR_KEYWORDS, ERROR_BOX);
    } else {
        load_import_file(entries, mode, given_file);
    }
    // Reached on both paths, so the batches are closed even when the keywords could not be loaded.
    close_batches();
}

}  // namespace

// `item` is used as an index without a check, so the caller must pass 0 to IMPORT_TYPE_COUNT - 1.
void apply_import_type(int item)
{
    const ImportType& type = import_types[static_cast<std::size_t>(item)];
    FILE_TYPE = type.file_type;
    DATA_FILE_EXTENSION = type.extension;
    cindex_conversion = type.cindex;
    CHARACTER_ENCODING = type.encoding;
    // The CINDEX types also let entries with bad volume punctuation through and switch the current
    // keywords off. The other types leave both settings as they find them.
    if (type.cindex) {
        IGNORE_MISSING_PUNCT = 1;
        USE_CURRENT_KEYWORDS = 0;
    }
}

namespace {

// The item chosen in the pop-up (its settings applied), or -1 for Esc.
int pick_import_type(int current)
{
    // Cleared before the pop-up runs, whatever is then chosen; no predefined type sets it.
    TOMEFIX = 0;
    std::vector<std::string> items;
    for (const ImportType& type : import_types)
        items.emplace_back(type.name);
    PopupMenu menu;
    PopupMenuGuard guard{menu};
    popup_menu_create(menu, items, {.column = 26, .row = 7, .help_page = HELP_PAGE});
    // The bar starts on the current type, or on the first item when `current` is out of range.
    const int chosen = popup_menu_run(menu, current >= 0 && current < IMPORT_TYPE_COUNT ? current : 0,
                                      true, false);
    if (chosen < 0 || chosen >= IMPORT_TYPE_COUNT)
        return -1;
    apply_import_type(chosen);
    return chosen;
}

}  // namespace

// Esc gives back `current`, so the result alone does not tell Esc from choosing the same type
// again. import_menu needs that difference and calls pick_import_type itself.
int choose_import_type(int current)
{
    const int chosen = pick_import_type(current);
    return chosen < 0 ? current : chosen;
}

void import_menu(int mode, const std::optional<std::string>& given_file)
{
    // Read before the mode is looked at, so that the load after an HTML scan gets the default
    // options too.
    read_default_util_options();
    // The load after an HTML scan starts on its file at once.
    if (mode == LOAD_MODE_HTML) {
        run_import(mode, given_file);
        return;
    }
    // Only the pop-up's starting item and the notice use this; the settings themselves stay as
    // read until a type is chosen.
    int import_type = IMPORT_TYPE_BACKUP;
    // Set by option A and cleared in the next round, so the notice appears for one wait only.
    bool type_chosen = false;
    for (;;) {
        show_import_menu();
        MessageBox notice;
        MessageBoxGuard notice_guard{notice};
        if (type_chosen)
            message_box_create(notice,
                               "Settings adjusted for predefined type:\n" +
                                   shown_name(import_types[static_cast<std::size_t>(import_type)]
                                                  .name) +
                                   "\nIf you want to save this as the default press <ESCAPE>",
                               colour_popup, -1, -1);
        type_chosen = false;
        // The prompt on the bottom row is 48 characters long, so the cursor stands just after it,
        // also when the notice has been drawn.
        set_cursor(48, screen_rows - 1);
        const KeyCode key = option_menu_keys("ABCDEFGHI\x0c$\x1b\r\x11", KEY_ENTER, HELP_PAGE);
        // The notice goes before the key is acted on, so that it does not stay up behind a
        // question or the import. This runs also when no notice was created.
        message_box_destroy(notice);
        switch (key) {
        case 'A': {
            const int chosen = pick_import_type(import_type);
            type_chosen = chosen >= 0;
            // After Esc the earlier type is kept as the starting item for the next pop-up.
            if (type_chosen)
                import_type = chosen;
            break;
        }
        case 'B': FILE_TYPE = choose_file_type(FILE_TYPE); break;
        case 'C':
            CHARACTER_ENCODING = static_cast<std::int16_t>(choose_encoding(CHARACTER_ENCODING));
            break;
        case 'D':
            ask_flag(USE_CURRENT_KEYWORDS,
                     "Do you want the current keywords to be replaced automatically?");
            break;
        case 'E': edit_extension(); break;
        case 'F':
            ask_flag(cindex_conversion, "Do you want CINDEX codes for bold, superscript etc "
                                        "translated to VELDOR codes?");
            break;
        case 'G':
            ask_flag(TOMEFIX, "Do you want \"cows 1.14, 19, 22, 2.11, 33\" changed to\n"
                              "\"cows 1.14, 1.19, 1.22, 2.11, 2.33\"?");
            break;
        case 'H': ask_quilb(); break;
        case 'I': show_help(HELP_PAGE); break;
        case KEY_ABANDON: return;
        case KEY_ENTER:
            // The menu is left after one import, whether or not it succeeded.
            run_import(mode, given_file);
            return;
        // Escape, which the notice offers for saving the defaults, has no case here and reaches
        // the option-file handler this way.
        default: util_option_file_key(key); break;
        }
    }
}

}  // namespace veldor
