/*
 * Runs the menu of options for printing volume and page numbers, along with the screens that set
 * how a volume number is split. The menu is driven by one table: the position of a row gives its
 * letter, its place on the screen and the function that a key runs. After an action the loop draws
 * the whole menu again, so the settings shown are read afresh from the global options.
 * Translations are stored as type numbers from 0 to 30, which translation_name turns into words
 * and choose_translation into keys.
 */
#include "layout_menus/volume_page_menu.h"

#include "layout_menus/layout_menu_frame.h"
#include "layout_menus/user_tables.h"

#include "features/code_entry.h"
#include "features/code_notation.h"
#include "options/layout_options.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"

#include <array>
#include <charconv>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view TITLE = "VELDOR VOLUME NUMBER/PAGE NUMBER OPTIONS MENU";
constexpr std::string_view HELP_PAGE =
    "layout_options_help.htm#VELDOR_VOLUME_NUMBER/PAGE_NUMBER_OPTIONS_MENU";
constexpr std::string_view LOCATORS_HELP_PAGE = "multi_part_locators.htm";
// The letters A to P match the sixteen rows of items, so a new row needs its letter here as well.
constexpr std::string_view MENU_KEYS = "ABCDEFGHIJKLMNOP$~\x1b\x0c\r\x11";
// One key for each translation type, in type order: 0 to 9 stand for themselves, A for 10 and U
// for 30. choose_translation turns a key back into a type by arithmetic, so the order cannot be
// changed here alone.
constexpr std::string_view TRANSLATION_KEYS = "0123456789ABCDEFGHIJKLMNOPQRSTU";
// Eleven fixed types, ten user tables from FIRST_USER_TABLE and ten mapping tables from
// FIRST_MAPPING.
constexpr int TRANSLATION_TYPES = 31;
constexpr int TYPES_PER_COLUMN = 20;
constexpr int FIRST_USER_TABLE = 11;
constexpr int FIRST_MAPPING = 21;
constexpr int CODE_LIMIT = 254;
constexpr int CHANGED_VOLUME_LIMIT = 9;
constexpr int SPLIT_TEXT_LIMIT = 78;
// Below the longest of the split lists, whose rows with nine splits end at 16.
constexpr int SPLIT_QUESTION_ROW = 20;

// The index is the type number held in VOL_ROMAN and TRAN_SPLIT, so moving a name would change
// what an existing setting means.
constexpr std::array<std::string_view, FIRST_USER_TABLE> type_names = {
    "Arabic numeral", "Roman, lower case", "Roman, UPPER CASE", "Months (in full)",
    "Months (first 3 letters)", "A .. Z", "a .. z", "Days of week (in full)",
    "Days of week (first 3 letters)", "Untranslated", "Ignored"};

// One menu row. show writes the current value after the line and is null where the row opens a
// screen of its own; run is called without a check and so must be set.
struct Item {
    std::string_view line;
    void (*show)();
    void (*run)();
};

// Gives the four texts around volume and page numbers the same limit. The text for a changed
// volume number has a much shorter one and calls ask_codes itself.
void ask_codes_of(std::string& value, std::string_view prompt) { ask_codes(value, prompt, CODE_LIMIT); }

// The order fixes the letters, with the first row A and the last P. split_volume_help names
// options D, G, H, I, J and K in its text, so moving a row means changing that text too.
const std::array<Item, 16> items = {{
    {"Suppress volume number? ", [] { show_yes_no(SUPRESS_VOLUME); },
     [] { ask_flag(SUPRESS_VOLUME, "Do you want the volume number to be omitted on printout?"); }},
    {"Text before volume number ", [] { show_code_value(TBV); },
     [] { ask_codes_of(TBV, "Enter the text to be inserted before a volume number ==> "); }},
    {"Text after volume number ", [] { show_code_value(TAV); },
     [] { ask_codes_of(TAV, "Enter the text to be inserted after a volume number ==> "); }},
    {"Vol num translation ", [] { show_translation_name(VOL_ROMAN); },
     [] {
         // The result is 0 to 30 or the value passed in, so the narrowing loses nothing.
         VOL_ROMAN = static_cast<std::int16_t>(
             choose_translation(VOL_ROMAN, "Current volume translation is to "));
     }},
    {"Text before page number ", [] { show_code_value(TBP); },
     [] { ask_codes_of(TBP, "Enter the text to be inserted before a page number ==> "); }},
    {"Text after page number ", [] { show_code_value(TAP); },
     [] { ask_codes_of(TAP, "Enter the text to be inserted after a page number ==> "); }},
    {"Number of splits from vol num ", [] { show_number_value(NO_SPLITS); },
     [] {
         ask_option_number(NO_SPLITS,
                           "Number of items to be split off the end of the volume number",
                           "NO_SPLITS");
     }},
    {"Split volume sequence  ", [] { show_text_value(DATE_STYLE); },
     [] { edit_split_sequence(DATE_STYLE); }},
    {"Change text before/after splits", nullptr, edit_split_texts},
    {"Change sizes of volume splits", nullptr, edit_split_sizes},
    {"Set translation for split volumes", nullptr, edit_split_translations},
    {"Edit user defined translation", nullptr, edit_user_translation},
    {"Information about split volumes", nullptr, split_volume_help},
    {"Text for changed vol no ", [] { show_code_value(END_OF_VOLUMES); },
     [] {
         ask_codes(END_OF_VOLUMES,
                   "Enter text to mark a change of (non-repeated) volume numbers ==> ",
                   CHANGED_VOLUME_LIMIT);
     }},
    {"Edit user defined mapping", nullptr, edit_user_mapping},
    {"Help on complex, multi-part locators", nullptr, [] { show_help(LOCATORS_HELP_PAGE); }},
}};

// Also serves as the redraw after a resize, so it sets palette, cursor and contents from scratch
// and relies on nothing already on the screen.
void draw_menu()
{
    select_palette(two_column_menus_palette);
    clear_screen();
    set_cursor_shape(CURSOR_HIDDEN);
    centred_line(colour_menu_inverted, TITLE, 2);
    for (std::size_t i = 0; i < items.size(); ++i) {
        option_line(static_cast<int>(i), items[i].line);
        if (items[i].show)
            items[i].show();
    }
    draw_layout_menu_footer();
}

// The number typed on an edit line, or -1 when it does not begin with a digit.
int typed_number(std::string_view typed)
{
    int value = -1;
    // Turns down a sign, which from_chars would otherwise accept as the start of a negative
    // number. Characters after the digits are ignored, so 7x gives 7.
    if (typed.empty() || typed[0] < '0' || typed[0] > '9')
        return -1;
    std::from_chars(typed.data(), typed.data() + typed.size(), value);
    return value;
}

// A digit 1-9 for a split, or 0 when the user leaves.
int ask_split_number()
{
    cprintf("%h%nPress number to change, <ENTER> when finished ==> ", SPLIT_QUESTION_ROW << 8,
            colour_question);
    show_cursor();
    const KeyCode key = wait_option_key("123456789\r\x11", KEY_ENTER, HELP_PAGE_NOT_READY);
    // Splits are numbered from 1 on the screen, which leaves 0 free to mean leaving. Callers
    // subtract 1 to get the index.
    return key >= '1' && key <= '9' ? key - '0' : 0;
}

void show_split_text_row(std::string_view text, int row_index)
{
    // The first VOLUME_SPLITS rows are the texts before the splits, on the left; the rest are the
    // texts after them, on the right. With nine splits, row_index 9 goes to column 40, row 8, and
    // is shown as number 10.
    const int column = row_index < static_cast<int>(VOLUME_SPLITS) ? 0 : 40;
    const int row = 8 + row_index % static_cast<int>(VOLUME_SPLITS);
    // The position is packed with the row in the high byte and the column in the low one: row 8,
    // column 40 gives 8 * 256 + 40 = 2088.
    cprintf("%h%n%d %n", (row << 8) + column, colour_information, row_index + 1,
            colour_option_setting);
    write_inverse_text(codes_to_text(text, LEVEL_TABLE_ROOM - 1));
}

}  // namespace

// User and mapping tables are shown by their own digit, the one their editors ask for: type 13 is
// User 2 and type 25 is Mapping 4. The test for 0 keeps a negative type from indexing the names.
std::string translation_name(int type)
{
    std::string name;
    if (type >= 0 && type < FIRST_USER_TABLE)
        return std::string(type_names[static_cast<std::size_t>(type)]);
    if (type < FIRST_MAPPING)
        format_to_buffer(name, 16, "User %d", type - FIRST_USER_TABLE);
    else
        format_to_buffer(name, 16, "Mapping %d", type - FIRST_MAPPING);
    return name;
}

void show_translation_name(int type)
{
    cprintf("%n%s", colour_option_setting, translation_name(type));
}

void volume_page_menu()
{
    for (;;) {
        draw_menu();
        // The redraw object lives just as long as the wait for a key. It is gone before an action
        // runs, so draw_menu is not tied to a resize while another screen is showing.
        const KeyCode key = [] {
            const RedrawOnResize redraw{draw_menu};
            return option_menu_keys(MENU_KEYS, KEY_ABANDON, HELP_PAGE);
        }();
        if (key == KEY_ABANDON || key == KEY_ENTER)
            return;
        // Keys shared by the layout menus are tried first; one that is handled there skips the
        // letter lookup and leads straight to a redraw.
        if (run_layout_file_key(key))
            continue;
        // A key that is not among the letters gives npos, the largest size_t, so the one bound
        // check also covers keys that were not found.
        const std::size_t line = option_letters.find(static_cast<char>(key));
        if (line < items.size())
            items[line].run();
    }
}

// Returns the chosen type, or current when the user leaves, so callers can store the result
// without checking it.
int choose_translation(int current, std::string_view title)
{
    clear_screen();
    cprintf("%n%s", colour_question, title);
    show_translation_name(current);
    for (int type = 0; type < TRANSLATION_TYPES; ++type) {
        // Twenty types fill rows 2 to 21 of the first column and the other eleven go to column 40.
        // Type 25 stands at row 25 % 20 + 2 = 7 of the second column, with the key P.
        const int row = type % TYPES_PER_COLUMN + 2;
        const int column = type / TYPES_PER_COLUMN * 40;
        cprintf("%h%n\x02%-2c\x01", (row << 8) + column, colour_information,
                TRANSLATION_KEYS[static_cast<std::size_t>(type)]);
        show_translation_name(type);
    }
    cprintf("%h%nSelect desired translation or press <ENTER> to leave unchanged ==> ",
            (screen_rows - 1) << 8, colour_question);
    show_cursor();
    const KeyCode key = wait_option_key(std::string(TRANSLATION_KEYS) + "\r\x11", KEY_ENTER,
                                        HELP_PAGE_NOT_READY);
    if (key >= '0' && key <= '9')
        return key - '0';
    // The letters carry on where the digits stop: A is 65 in ASCII and gives 10, U is 85 and gives
    // 30.
    if (key >= 'A' && key <= 'U')
        return key - 55;
    return current;
}

void edit_split_sequence(std::string& style)
{
    clear_screen();
    cprintf("%nEnter the digits 0, 1, 2, 3, 4, 5, 6, 7, 8 and 9 in the required order\n"
            "0 Gives the position of the volume number, 1 the first split and so on\n"
            "Pressing <ENTER> before the sequence has been completed will leave the\n"
            "current sequence intact.\n\n%nThe current sequence is \x02%s\x01\n\n==> ",
            colour_information, colour_question, style);
    show_cursor();
    // The digits still to be placed. Each one typed is taken out, so none can come twice and ten
    // accepted keys always make a full ordering of 0 to 9.
    std::string digits = "0123456789";
    std::string typed;
    while (typed.size() < 10) {
        const KeyCode key = wait_option_key(digits + "\r\x11", KEY_ENTER, HELP_PAGE_NOT_READY);
        // Leaving early discards what was typed; style is not touched until the sequence is
        // complete.
        if (key < '0' || key > '9')
            return;
        typed += static_cast<char>(key);
        // Relies on the key being one of those just offered: for a digit no longer in the string,
        // find would give npos and erase would throw.
        digits.erase(digits.find(static_cast<char>(key)), 1);
    }
    style = typed;
}

void edit_split_texts()
{
    for (;;) {
        clear_screen();
        cprintf("%h%nThis table shows the text that will be inserted before and after each part\n"
                "of a split volume number.  Numbers 1 to 9 set the text before splits 1 to 9\n"
                "and numbers 10 to 18 set the text after splits 1 to 9\n\n"
                "Text before split                      Text after split",
                1 << 8, colour_information);
        for (int row = 0; row < static_cast<int>(SPLIT_TABLE_ROWS); ++row)
            show_split_text_row(SPLIT_TABLE[static_cast<std::size_t>(row)], row);
        std::string typed;
        const KeyCode key = edit_line("Enter the number to change, <ENTER> when finished ==>",
                                      typed, {.row = SPLIT_QUESTION_ROW, .maximum = 2});
        // Enter leaves when nothing was typed. Any other entry that is not a row number, such as 0
        // or a letter, just draws the table again.
        if (key == KEY_ABANDON || (key == KEY_ENTER && typed.empty()))
            return;
        const int number = typed_number(typed);
        // Numbers on the screen start at 1. With nine splits, 12 edits row 11, the text after
        // split 3.
        if (number >= 1 && number <= static_cast<int>(SPLIT_TABLE_ROWS))
            edit_code_text("Enter text ==> ", SPLIT_TABLE[static_cast<std::size_t>(number - 1)],
                           SPLIT_TEXT_LIMIT);
    }
}

void edit_split_sizes()
{
    for (;;) {
        clear_screen();
        cprintf("%nThis table shows the number of characters that will be taken from the right\n"
                "hand end of the volume number for each split\n\nSplit number        Bytes split",
                colour_information);
        for (std::size_t split = 0; split < VOLUME_SPLITS; ++split)
            cprintf("%h%-20d%d", static_cast<int>(split + 5) << 8, split + 1, SPLIT_SIZE[split]);
        const int split = ask_split_number();
        if (split == 0)
            return;
        // A reference into the global table, so the number from the box is stored directly and the
        // next turn of the loop shows it.
        std::int16_t& size = SPLIT_SIZE[static_cast<std::size_t>(split - 1)];
        size = static_cast<std::int16_t>(
            ask_number_box("Current number of bytes split is", size, 1, 10, -1, -1, colour_popup));
    }
}

void edit_split_translations()
{
    for (;;) {
        clear_screen();
        cprintf("%nSplit number        Translation", colour_information);
        for (std::size_t split = 0; split < VOLUME_SPLITS; ++split) {
            cprintf("%h%n\x02%-20d\x01", static_cast<int>(split + 3) << 8, colour_information,
                    split + 1);
            show_translation_name(TRAN_SPLIT[split]);
        }
        const int split = ask_split_number();
        if (split == 0)
            return;
        std::int16_t& type = TRAN_SPLIT[static_cast<std::size_t>(split - 1)];
        // choose_translation clears the screen for its own list, which is why the loop draws the
        // table again even when the type stays the same.
        type = static_cast<std::int16_t>(choose_translation(type, "Current translation is "));
    }
}

// Shows the explanation again after the help page on locators, so the user can go back and forth;
// a key other than ? or the help key returns to the menu.
void split_volume_help()
{
    for (;;) {
        clear_screen();
        cprintf("%nA volume number can be split into several parts.\n\n"
                "With option G set above 0, characters are removed from the right-hand end of\n"
                "the volume number in as many sets as option G says, each set as long as\n"
                "option J says for its split; what is left is the volume number.\n\n"
                "The splits and the volume number can each be given a text before and after\n"
                "them (option I), can be translated (options K and D) and can be put in any\n"
                "order (option H, where 0 is the volume number and 1 split 1, and so on).\n\n"
                "%nPress ? for help of how to set up multi-part locators\nPress any key == > ",
                colour_information, colour_question);
        show_cursor();
        const KeyCode key = await_key();
        if (key != '?' && key != KEY_HELP)
            return;
        show_help(LOCATORS_HELP_PAGE);
    }
}

}  // namespace veldor
