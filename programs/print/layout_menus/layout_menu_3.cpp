/*
 * Lets the user see and change the third group of layout options: group listings, database style
 * output, line feed codes, Unicode and the replacement of tildes and curly brackets. The table
 * works as in menus 1 and 2, with rows that show an option and ask for a new value in the shared
 * option variables, and one row here also works out its label when it is needed. The whole layout
 * can be reset from this menu too. The last two rows return 1 and 2 to change menus. layout_menu_3
 * chooses the case fold before it runs the table.
 */
#include "layout_menus/layout_menu_frame.h"
#include "layout_menus/layout_menus.h"
#include "layout_menus/level_code_tables.h"

#include "options/layout_options.h"
#include "state/output_state.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/yes_no.h"
#include "indexdata/case_tables.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"

#include <string>
#include <string_view>

namespace veldor {

namespace {

using namespace std::literals;

constexpr std::string_view TITLE = "VELDOR OUTPUT LAYOUT OPTIONS MENU 3";
constexpr std::string_view HELP_PAGE =
    "layout_options_help.htm#VELDOR_PRINTING_LAYOUT_OPTIONS_-_MENU_3";
// The order of the entries gives the value of UNICODE_HEX: decimal is 0 and hexadecimal is 1. The
// sv suffix keeps the zero bytes that separate the entries and the pair that closes the list.
constexpr std::string_view UNICODE_FORMS =
    "Unicode characters represented as \rdecimal\0"
    "Unicode characters represented as \rhexadecimal\0\0"sv;
constexpr int RESET_QUESTION_ROW = 23;

int ask_reset()
{
    // This cprintf has conversions of its own, so the call cannot be handed to the standard
    // printf: %h takes a screen position and %n a colour. The position holds the row in its high
    // byte and the column in its low one, so row 23 shifted by 8 is 0x1700, the start of that row.
    cprintf("%h%nDo you want to reset the whole layout to the defaults (Y or N)? ",
            RESET_QUESTION_ROW << 8, colour_question);
    // A returned Y is the one result that resets the layout; whatever else ends the wait leaves it
    // as it was.
    if (wait_option_key("YN\r\x11", 'N', HELP_PAGE_NOT_READY) == 'Y')
        reset_layout();
    return STAY_IN_MENU;
}

// The group's pattern is matched against upper-cased headings unless case is respected.
int edit_group_pattern()
{
    ask_field(SELECT_PATTERN, "text top select which entries are included in the group", 78);
    // The folding is done on the stored pattern itself, so the menu row shows it that way
    // afterwards: smith typed here appears as SMITH. With CASE_SENSITIVE at 1 the text stays as
    // typed.
    if (CASE_SENSITIVE != 1)
        str_to_upper(SELECT_PATTERN);
    return STAY_IN_MENU;
}

// Page numbers follow the entry's table text in place of the spaces before them; the spaces
// come back when the table is no longer used.
int ask_entry_page_table()
{
    ask_flag(USE_ENTRY_PAGE_TABLE,
             "Do you want to use the table to insert the text between the entry and pages?");
    if (USE_ENTRY_PAGE_TABLE != 0) {
        saved_page_gap = PAGE_GAP;
        PAGE_GAP = 0;
    } else {
        PAGE_GAP = saved_page_gap;
    }
    return STAY_IN_MENU;
}

// Builds the label of the row that asks for the number of fields, reading FIELD_COUNT each time it
// is called, so the label follows the present value. The fixed text takes 40 characters and an int
// at most 11 more, which fits the size of 64; a longer wording has to be checked against it.
std::string fields_line()
{
    std::string line;
    format_to_buffer(line, 64, "Override number of headings setting (%d)? ", FIELD_COUNT);
    return line;
}

void show_header_letters_text()
{
    // An empty value would leave the row blank, so a word stands in its place.
    if (BETWEEN_HEADER_LETTERS_TEXT.empty())
        show_text_value("nothing");
    else
        show_code_value(BETWEEN_HEADER_LETTERS_TEXT);
}

// The rows are built as in menu 1, but the one for the number of fields has a fourth member,
// fields_line, and an empty string as its label. The function supplies the label there because it
// contains a number that can change, which a constant string could not follow.
const LayoutMenuItems items = {{
    {"Text at end of cross-refs ", [] { show_code_value(END_OF_SEE_ALSO); },
     [] {
         ask_codes(END_OF_SEE_ALSO,
                   "Enter text to be printed at the end of the a run of cross references ==> ",
                   9);
         return STAY_IN_MENU;
     }},
    {"Print group listing? ", [] { show_yes_no(PRINT_GROUP); },
     [] {
         // The group itself is described by SELECT_PATTERN in the next row; this flag says whether
         // the output is limited to it.
         ask_flag(PRINT_GROUP, "Do you want only the group of entries which is currently "
                               "selected printed? ");
         return STAY_IN_MENU;
     }},
    {"Text for group listing ", [] { show_text_value(SELECT_PATTERN); }, edit_group_pattern},
    {"Merge page numbers? ", [] { show_yes_no(MERGE_PAGE_NUMBERS); },
     [] {
         ask_flag(MERGE_PAGE_NUMBERS, "Do you want references identical\n"
                                      "except for their page numbers merged on printing? ");
         return STAY_IN_MENU;
     }},
    {"Text between x-refs & run-on subhead ", [] { show_code_value(SEE_ALSO_TO_RUN_ON); },
     [] {
         ask_codes(SEE_ALSO_TO_RUN_ON,
                   "Enter text at the end of see alsos before run-on subheadings ==> ", 9);
         return STAY_IN_MENU;
     }},
    {"Reset Layout", nullptr, ask_reset},
    {"Page refs before last subheading ", [] { show_yes_no(page_refs_before_last_subheading); },
     [] {
         ask_flag(page_refs_before_last_subheading,
                  "Do you want to put the page reference text in front of the last "
                  "subheading? ");
         return STAY_IN_MENU;
     }},
    {"Character to use for space for indents ", [] { show_code_value(space_text); },
     [] {
         ask_codes(space_text, "Enter text for a space ==> ", 9);
         return STAY_IN_MENU;
     }},
    {"HTML Codes in WP file? ", [] { show_yes_no(HTML_CODES); },
     [] {
         ask_flag(HTML_CODES, "Are you makeing a HTML file? ");
         return STAY_IN_MENU;
     }},
    {"Database style output? ", [] { show_yes_no(DATABASE_STYLE); },
     [] {
         ask_flag(DATABASE_STYLE, "Do you want a database style output\n"
                                  "with all headings on the same line? ");
         return STAY_IN_MENU;
     }},
    {"Omit first database heading? ", [] { show_yes_no(OMIT_FIRST_HEADING); },
     [] {
         // By its wording this question concerns database style output, which the row above turns
         // on.
         ask_flag(OMIT_FIRST_HEADING, "Do you want the first database style heading\n"
                                      "(eg \"a \",) omitted? ");
         return STAY_IN_MENU;
     }},
    {"Automatically Translate Pre v8 layouts? ", [] { show_yes_no(TRANSLATE_PRE_V8); },
     [] {
         // The space after \xFE is needed: a hexadecimal escape takes in all the hexadecimal
         // digits that follow it, so a letter from a to f directly behind it would become part of
         // the character.
         ask_flag(TRANSLATE_PRE_V8, "Do you want to translate % to \xFE to accommodate\n"
                                    "rtf layouts for VELDOR before version 8?");
         return STAY_IN_MENU;
     }},
    {"Fill out to a fixed number of fields? ", [] { show_yes_no(FILL_OUT_FIELDS); },
     [] {
         ask_flag(FILL_OUT_FIELDS, "Do you want to a fixed number of fields? ");
         return STAY_IN_MENU;
     }},
    {"", [] { show_number_value(NUMBER_OF_FIELDS); },
     [] {
         // The count belongs with FILL_OUT_FIELDS in the row above, which says whether entries are
         // filled out to a fixed number of fields at all.
         ask_option_number_at(NUMBER_OF_FIELDS, "Enter the number of fields",
                              "NUMBER_OF_FIELDS", 17, 4);
         return STAY_IN_MENU;
     },
     fields_line},
    {"Text on end of locators ", [] { show_code_value(LOCATOR_END_PUNCT); },
     [] {
         ask_codes(LOCATOR_END_PUNCT, "Enter codes to be printed at the end of locators ==> ",
                   255);
         return STAY_IN_MENU;
     }},
    {"Line feed code for title ", [] { show_code_value(TITLE_LINEFEED); },
     [] {
         ask_codes(TITLE_LINEFEED, "Enter codes for line feed after title ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Line feed code for new heading ", [] { show_code_value(HEADING_LINEFEED); },
     [] {
         ask_codes(HEADING_LINEFEED, "Enter codes for line feed after headings ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Line feed code for new letter ", [] { show_code_value(LETTER_LINEFEED); },
     [] {
         ask_codes(LETTER_LINEFEED, "Enter codes for line feed after new letter ==> ", 78);
         // One action asks two questions here, first the code and then whether it is put in
         // without header letters. The row shows the code alone, so the flag can be seen only by
         // choosing the row.
         ask_flag(INSERT_LETTER_LINEFEED,
                  "Do you want this code inserted even if you are not using header letters?");
         return STAY_IN_MENU;
     }},
    {"Text on end of see refs ", [] { show_code_value(XREF_END_PUNCT); },
     [] {
         ask_codes(XREF_END_PUNCT,
                   "Enter codes to be printed at the end of cross references ==> ", 255);
         return STAY_IN_MENU;
     }},
    {"Automatic Unicode Conversion ", [] { show_yes_no(AUTOMATIC_UNICODE); },
     [] {
         ask_flag(AUTOMATIC_UNICODE, "Do you want Unicode characters defined in the main\n"
                                     "program to be automatically used in the output file? ");
         return STAY_IN_MENU;
     }},
    {"Text before Unicode char ", [] { show_plain_code_value(UNICODE_BEFORE_TEXT); },
     [] {
         // The texts put around a Unicode character and those for tildes and curly brackets are
         // shown with show_plain_code_value, unlike the other codes in this menu.
         ask_codes(UNICODE_BEFORE_TEXT,
                   "Enter codes before a Unicode character in the output file ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Text after Unicode char ", [] { show_plain_code_value(UNICODE_AFTER_TEXT); },
     [] {
         ask_codes(UNICODE_AFTER_TEXT,
                   "Enter codes after a Unicode character in the output file ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Unicode char decimal or hex? ", [] { cprintf("%s", UNICODE_HEX == 1 ? "hex" : "dec"); },
     [] {
         // The present value goes in as the entry to start from and the index picked comes back: 0
         // for decimal, 1 for hexadecimal. The row's show function tests for 1, so the list and
         // that test have to keep the same order.
         UNICODE_HEX = static_cast<std::int16_t>(pick_from_menu(UNICODE_FORMS, UNICODE_HEX,
                                                                40, 8));
         return STAY_IN_MENU;
     }},
    {"Text after \"see also\" text ", [] { show_code_value(TEXT_AFTER_SEE_ALSO); },
     [] {
         ask_codes(TEXT_AFTER_SEE_ALSO,
                   "Enter codes to be inserted after the \"see also\" text ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Replace Tildes? ", [] { show_yes_no(REPLACE_TILDES); },
     [] {
         // The flag turns the replacement on, and the next two rows give the texts. As the
         // questions put it, with [ for the opening tilde and ] for the closing one, ~word~ comes
         // out as [word].
         ask_flag(REPLACE_TILDES, "Do you want to replace tildes\n"
                                  "and keep the text between them? ");
         return STAY_IN_MENU;
     }},
    {"Text for opening tilde ", [] { show_plain_code_value(TEXT_FOR_OPENING_TILDE); },
     [] {
         ask_codes(TEXT_FOR_OPENING_TILDE,
                   "Enter codes to be inserted for an opening tilde ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Text for closing tilde ", [] { show_plain_code_value(TEXT_FOR_CLOSING_TILDE); },
     [] {
         ask_codes(TEXT_FOR_CLOSING_TILDE,
                   "Enter codes to be inserted for a closing tilde ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Replace curly brackets? ", [] { show_yes_no(REPLACE_CURLY_BRACKETS); },
     [] {
         // By the question, No means that curly brackets are removed, not that they are printed as
         // they stand. The two texts that follow matter for a Yes.
         ask_flag(REPLACE_CURLY_BRACKETS, "Do you want to replace curly brackets\n"
                                          "instead of reoving them? ");
         return STAY_IN_MENU;
     }},
    {"Text for opening bracket { ", [] { show_plain_code_value(TEXT_FOR_OPENING_CURLY); },
     [] {
         ask_codes(TEXT_FOR_OPENING_CURLY,
                   "Enter codes to be inserted for an opening curly bracket { ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Text for closing bracket } ", [] { show_plain_code_value(TEXT_FOR_CLOSING_CURLY); },
     [] {
         ask_codes(TEXT_FOR_CLOSING_CURLY,
                   "Enter codes to be inserted for a closing curly bracket } ==> ", 78);
         return STAY_IN_MENU;
     }},
    {"Unicode character precedence? ", [] { show_yes_no(UNICODE_PRECEDENCE); },
     [] {
         ask_flag(UNICODE_PRECEDENCE, "Do you want Unicode definitions made in the main program\n"
                                      "to take precedence over those defined in the .vwp file");
         return STAY_IN_MENU;
     }},
    {"Use text table between entry & pages ", [] { show_yes_no(USE_ENTRY_PAGE_TABLE); },
     ask_entry_page_table},
    {"Text table between entry and pages ", nullptr,
     [] {
         // Fills the table that USE_ENTRY_PAGE_TABLE in the row above puts to use; editing it does
         // not turn it on.
         edit_level_code_table(LevelCodeTable::entry_page);
         return STAY_IN_MENU;
     }},
    {"Duplicate header letters ", show_header_letters_text,
     [] {
         // The text stands between two copies of the header letter, as in A, text, a second A;
         // show_header_letters_text reports an empty one as nothing.
         ask_codes(BETWEEN_HEADER_LETTERS_TEXT,
                   "Text here will be inserted between the two copies of the letter ==> ", 255);
         return STAY_IN_MENU;
     }},
    {"Menu 1", nullptr, [] { return 1; }},
    {"Menu 2", nullptr, [] { return 2; }},
}};

}  // namespace

int layout_menu_3()
{
    // The case fold is chosen before the menu opens because edit_group_pattern may upper-case the
    // pattern while the menu is running.
    choose_case_fold();
    return run_layout_menu(TITLE, items, HELP_PAGE);
}

}  // namespace veldor
