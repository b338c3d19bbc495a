/*
 * Lets the user see and change the second group of layout options: separators, the texts around
 * letters and entries, line feeds and the margins of page numbers. It is built like menu 1, as a
 * table whose rows show an option and ask for a new value, acting directly on the shared option
 * variables. Options that need more than one plain question have a named function above the table;
 * the rest are handled by lambdas inside it. The last two rows return 3 and 1 to change menus, and
 * the others return STAY_IN_MENU.
 */
#include "layout_menus/layout_menu_frame.h"
#include "layout_menus/layout_menus.h"
#include "layout_menus/level_code_tables.h"
#include "layout_menus/volume_page_menu.h"

#include "options/layout_options.h"

#include "console/key_codes.h"
#include "console/option_dialogs.h"
#include "console/option_menu.h"
#include "sortmerge/merge_settings.h"

#include <string>
#include <string_view>

namespace veldor {

namespace {

constexpr std::string_view TITLE = "VELDOR OUTPUT LAYOUT OPTIONS MENU 2";
constexpr std::string_view HELP_PAGE =
    "layout_options_help.htm#VELDOR_PRINTING_LAYOUT_OPTIONS_-_MENU_2";

// The filler is typed afresh: a character replaces it, Esc makes it the zero byte, and Enter
// with nothing typed or F1 leaves it.
int edit_filler()
{
    // The field starts empty rather than with the present filler, which is how Enter on an
    // untouched field can be told from a new character. The key that ended the edit then decides
    // among the cases.
    std::string typed;
    const int ending = edit_field_key("filler character for right-justified\npage numbers",
                                      typed, 1);
    if (ending == KEY_ESCAPE)
        FILLER = 0;
    else if (ending == KEY_ENTER && !typed.empty())
        FILLER = static_cast<std::uint8_t>(typed[0]);
    return STAY_IN_MENU;
}

void show_filler()
{
    // A space would be invisible in the menu row, so it is shown by name. Any other filler, the
    // zero byte included, is made into a string of exactly one character.
    if (FILLER == ' ')
        show_text_value("<space>");
    else
        show_text_value(std::string(1, static_cast<char>(FILLER)));
}

// The question asks whether case is ignored, the option whether it is respected.
int ask_case_ignored()
{
    // The value is turned round for the question and turned back for the option. With
    // CASE_SENSITIVE at 0, ignored starts as 1, so the present answer is Yes; if the user changes
    // it to No, ignored becomes 0 and CASE_SENSITIVE becomes 1.
    std::int16_t ignored = CASE_SENSITIVE == 0;
    ask_flag(ignored, "Do you want headings with and without capitals\n"
                      "treated as though the are the same?");
    // The comparison leaves exactly 0 or 1, which suits the test against 1 that edit_group_pattern
    // makes in menu 3.
    CASE_SENSITIVE = ignored == 0;
    return STAY_IN_MENU;
}

// "see also" followed by page references can be a subheading only where the see-also
// references stand before the page references.
int ask_see_also_subheading()
{
    ask_flag(SEE_P_SUB, "Do you want \"see also\" refs followed by page refs on the same\n"
                        "line treated as a subheading?");
    // The answer is asked for first and masked afterwards, so with SEE_TYPE at 0 the option ends
    // at 0 whatever was answered. The mask is bitwise: a Yes of 1 survives when the lowest bit of
    // SEE_TYPE is set, as 1 & 1 is 1 and 1 & 0 is 0.
    SEE_P_SUB = static_cast<std::int16_t>(SEE_P_SUB & SEE_TYPE);
    return STAY_IN_MENU;
}

const LayoutMenuItems items = {{
    {"Right-justified filler ", show_filler, edit_filler},
    {"Text before header letter ", [] { show_code_value(NEW_LETTER_PUNCT); },
     [] {
         // Options that may hold control codes are asked for with ask_codes and shown with
         // show_code_value; plain text goes through ask_field and show_text_value. A new row
         // should take its two functions from the same pair.
         ask_codes(NEW_LETTER_PUNCT, "Enter text to be inserted before a header letter ==> ",
                   254);
         return STAY_IN_MENU;
     }},
    {"Text after header letter ", [] { show_code_value(CANCEL_NEW_LETTER); },
     [] {
         ask_codes(CANCEL_NEW_LETTER, "Enter text to be inserted after a header letter ==> ",
                   254);
         return STAY_IN_MENU;
     }},
    {"Minimum run-on level ", [] { show_number_value(RUNON_LEVEL); },
     [] {
         ask_option_number(RUNON_LEVEL, "Minimum level for run-on subheadings", "RUNON_LEVEL");
         return STAY_IN_MENU;
     }},
    {"Volume number separator ", [] { show_text_value(VOLUME_SEPARATOR); },
     [] {
         ask_field(VOLUME_SEPARATOR, "separator between volume and page numbers", 9);
         return STAY_IN_MENU;
     }},
    {"Repeated volume numbers? ", [] { show_yes_no(REP_VOL_NUM); },
     [] {
         ask_flag(REP_VOL_NUM, "Do you want successive volume numbers of the same value "
                               "repeated?\nFor example \"14.5, 14.9\"");
         return STAY_IN_MENU;
     }},
    {"Page number separator ", [] { show_text_value(PAGE_SEPARATOR); },
     [] {
         ask_field(PAGE_SEPARATOR, "separator between page numbers", 9);
         return STAY_IN_MENU;
     }},
    {"Page number concatenator ", [] { show_text_value(PAGE_CONCATENATOR); },
     [] {
         ask_field(PAGE_CONCATENATOR, "separator between concatenated page numbers", 9);
         return STAY_IN_MENU;
     }},
    {"Hard Hyphen in page numbers? ", [] { show_yes_no(HARD_HYPHEN); },
     [] {
         ask_flag(HARD_HYPHEN, "Do you want concatenated page numbers kept on the same line\n"
                               "(i.e. never to be split at the hyphen)?");
         return STAY_IN_MENU;
     }},
    {"More volume/page options ", nullptr,
     [] {
         // The volume and page options have a menu of their own; when it ends, the user is back in
         // this one.
         volume_page_menu();
         return STAY_IN_MENU;
     }},
    {"Blank line before new heading? ", [] { show_yes_no(BL_BEFORE_HEADING); },
     [] {
         ask_flag(BL_BEFORE_HEADING,
                  "Do you want a blank line inserted before each new heading?");
         return STAY_IN_MENU;
     }},
    {"Text on end of entry ", [] { show_code_value(END_TEXT); },
     [] {
         ask_codes(END_TEXT, "Enter text to be printed at the end of each entry ==> ", 255);
         return STAY_IN_MENU;
     }},
    {"Use code table for indents? ", [] { show_yes_no(IND_CODE); },
     [] {
         // The question refers to the next row by its letter: that row is the fourteenth of the
         // table and N the fourteenth letter. A row added or removed above it makes the text point
         // at the wrong option, so the letter has to be changed with it.
         ask_flag(IND_CODE, "Do you want the subheading indention codes in option N?");
         return STAY_IN_MENU;
     }},
    {"Set up code table for indents", nullptr,
     [] {
         edit_level_code_table(LevelCodeTable::indentation);
         return STAY_IN_MENU;
     }},
    {"Line feed for printer ", [] { show_code_value(LNFD); },
     [] {
         // Printer and word processor output have separate line feeds, LNFD here and WPLNFD in the
         // next row, so changing one leaves the other alone. The codes are typed as decimal
         // numbers in angle brackets; 13 and 10 are carriage return and line feed.
         ask_codes(LNFD, "Enter the text to start a new line (normal is <13><10> )  ==> ", 19);
         return STAY_IN_MENU;
     }},
    {"Line feed for word processor ", [] { show_code_value(WPLNFD); },
     [] {
         ask_codes(WPLNFD, "Enter text to start a new line in the word processor ==> ", 19);
         return STAY_IN_MENU;
     }},
    {"Enter left margin code ", [] { show_code_value(LM_TEXT); },
     [] {
         ask_codes(LM_TEXT, "Enter the text to be used to form the left margin ==> ", 255);
         return STAY_IN_MENU;
     }},
    {"Force first subhead to run-on ", [] { show_yes_no(FIRST_SUB_RUN); },
     [] {
         ask_flag(FIRST_SUB_RUN,
                  "Do you want the first subheading of an indented layout always\n"
                  "to run on from the main heading?");
         return STAY_IN_MENU;
     }},
    {"Right-justified page margin ", [] { show_number_value(RMPN); },
     [] {
         ask_option_number(RMPN, "margin for right-justified page numbers", "RMPN");
         return STAY_IN_MENU;
     }},
    {"Flush page numbers to right? ", [] { show_yes_no(FRPN); },
     [] {
         // This answer decides which end of a page number stands at the right margin. RMPNMAX in
         // the next row is, by its question, for the No case, where the number starts at the
         // margin and runs on beyond it.
         ask_flag(FRPN,
                  "Do you want the right end of the page number flushed to the right margin?\n"
                  "If No page number will start on right margin.");
         return STAY_IN_MENU;
     }},
    {"Max margin without R flush ", [] { show_number_value(RMPNMAX); },
     [] {
         ask_option_number(RMPNMAX,
                           "Maximum right margin if page numbers start at right margin",
                           "RMPNMAX");
         return STAY_IN_MENU;
     }},
    {"Punct between text & pages ", [] { show_text_value(END_PUNCT); },
     [] {
         ask_field(END_PUNCT, "punctuation between end of entry and start of page numbers",
                   78);
         return STAY_IN_MENU;
     }},
    {"Punct before \"see also\" ", [] { show_text_value(TEXT_ENTRY_SEE); },
     [] {
         ask_field(TEXT_ENTRY_SEE,
                   "punctuation between end of entry and start of \"see also\" references", 19);
         return STAY_IN_MENU;
     }},
    {"\"see also + <pages>\" as subhead? ", [] { show_yes_no(SEE_P_SUB); },
     ask_see_also_subheading},
    {"Set up table for end of line codes", nullptr,
     [] {
         // The same editor serves three tables, told apart by the LevelCodeTable value:
         // indentation and line_end in this menu, entry_page in menu 3.
         edit_level_code_table(LevelCodeTable::line_end);
         return STAY_IN_MENU;
     }},
    {"Define line break characters ", [] { show_text_value(LINE_BREAK); },
     [] {
         ask_field(LINE_BREAK, "characters at which a line may be broken", 9);
         return STAY_IN_MENU;
     }},
    {"Text on beginning of entry ", [] { show_code_value(BEGIN_TEXT); },
     [] {
         ask_codes(BEGIN_TEXT, "Enter text to be printed at the beginning of each entry ==> ",
                   255);
         return STAY_IN_MENU;
     }},
    {"Formfeed characters ", [] { show_code_value(NEW_PAGE); },
     [] {
         // The ^L in the question is the form feed character, code 12.
         ask_codes(NEW_PAGE, "Enter text to be used to start a new page (normally ^L) ==> ",
                   255);
         return STAY_IN_MENU;
     }},
    {"Text when finished printing ", [] { show_code_value(END_OF_PRINT); },
     [] {
         ask_codes(END_OF_PRINT, "Enter text to be printed at the end of the print job ==> ",
                   255);
         return STAY_IN_MENU;
     }},
    {"Respect CaSe of headings ? ", [] { show_yes_no(CASE_SENSITIVE); }, ask_case_ignored},
    {"Swap \", at end of heading? ", [] { show_yes_no(SWAP_QUOTES); },
     [] {
         // As the question puts it, a heading that ends in a quote and then a comma gets the comma
         // inside: \"Dune\", becomes \"Dune,\". The three rows after this one offer the same for
         // the apostrophe, the caret and the backslash, each with a flag of its own.
         ask_flag(SWAP_QUOTES,
                  "Do you want to swap \", to ,\" when it occurs at the end of a heading?");
         return STAY_IN_MENU;
     }},
    {"Swap ', at end of heading? ", [] { show_yes_no(SWAP_APOSTROPHE); },
     [] {
         ask_flag(SWAP_APOSTROPHE,
                  "Do you want to swap ', to ,' when it occurs at the end of a heading?");
         return STAY_IN_MENU;
     }},
    {"Swap ^, at end of heading? ", [] { show_yes_no(SWAP_CARAT); },
     [] {
         ask_flag(SWAP_CARAT,
                  "Do you want to swap ^, to ,^ when it occurs at the end of a heading?");
         return STAY_IN_MENU;
     }},
    {"Swap \\, at end of heading? ", [] { show_yes_no(SWAP_BACKSLASH); },
     [] {
         // Each doubled backslash in the source is a single one on the screen.
         ask_flag(SWAP_BACKSLASH,
                  "Do you want to swap \\, to ,\\ when it occurs at the end of a heading?");
         return STAY_IN_MENU;
     }},
    {"MENU 3 ", nullptr, [] { return 3; }},
    {"MENU 1", nullptr, [] { return 1; }},
}};

}  // namespace

int layout_menu_2() { return run_layout_menu(TITLE, items, HELP_PAGE); }

}  // namespace veldor
