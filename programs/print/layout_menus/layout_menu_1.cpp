/*
 * Lets the user see and change the first group of output layout options through a table of menu
 * rows. A row joins a label to a function that shows the option's present value and to an action
 * that asks for a new one. Both work directly on the shared option variables, so there is no
 * separate step that stores the answers. An action returns STAY_IN_MENU to remain here, and the
 * last row returns 2, the number of the next menu. layout_menu_1 gives the table to
 * run_layout_menu and passes its result to the caller.
 */
#include "layout_menus/layout_menu_frame.h"
#include "layout_menus/layout_menus.h"
#include "layout_menus/layout_sub_screens.h"

#include "options/layout_options.h"

#include "console/message_box.h"
#include "console/option_dialogs.h"
#include "console/option_menu.h"
#include "indexdata/colours.h"
#include "sortmerge/merge_settings.h"

#include <string>
#include <string_view>

namespace veldor {

namespace {

using namespace std::literals;

constexpr std::string_view TITLE = " VELDOR OUTPUT LAYOUT OPTIONS MENU 1 ";
constexpr std::string_view HELP_PAGE =
    "layout_options_help.htm#VELDOR_PRINTING_LAYOUT_OPTIONS_-_MENU_1";
// Both ends of the print range are edited with this one limit.
constexpr int PRINT_RANGE_MAX = 78;
// The orders of subheadings, with their hot letters A, P and D.
constexpr std::string_view SUBHEADING_ORDERS =
    "\rAlphabetical\0Ascending \rPage Order\0\rDescending Page Order\0\0"sv;
// The place of descending page order in SUBHEADING_ORDERS, counted from 0: alphabetical is 0,
// ascending page order 1, descending 2. An order put in before it moves this number too. The sv
// suffix on that list matters as well: it keeps the zero bytes between the entries, where a view
// made from a plain literal would end at the first of them.
constexpr int DESCENDING_PAGE_ORDER = 2;

// A titled number box with a note beside it, the note closed with the box.
void ask_number_with_note(std::int16_t& value, std::string_view title,
                          std::string_view mnemonic, int column, int row, std::string_view note,
                          int note_row)
{
    MessageBox box;
    // Declared after the box, the guard is destroyed before it, so it closes a box that still
    // exists, on whichever way the function is left.
    const MessageBoxGuard close{box};
    // The note goes up before the question, so that it can be read while the number is being
    // typed.
    message_box_create(box, note, colour_information_box, 4, note_row);
    ask_option_number_at(value, title, mnemonic, column, row);
}

// The start of the range is held in two variables: SFIRST_LETTER, which the edit is given and the
// menu row shows, and first_print_letter, which takes the result of the edit. last_print_text does
// the same for the end of the range.
int first_print_text()
{
    first_print_letter = edit_print_range_text("text beginning the first entry to be printed",
                                               SFIRST_LETTER, PRINT_RANGE_MAX);
    return STAY_IN_MENU;
}

int last_print_text()
{
    last_print_letter = edit_print_range_text("text beginning the last entry to be printed",
                                              SLAST_LETTER, PRINT_RANGE_MAX);
    return STAY_IN_MENU;
}

// REVERSE_ORDER follows from the order picked and is worked out afresh each time. It is cleared
// first so that leaving descending order leaves nothing behind: a pick of 2 sets it to 1, and a
// later pick of 1 finds it back at 0. If 2 is picked again, the test below sets it again.
int choose_subheading_order()
{
    REVERSE_ORDER = 0;
    PGNO_SORT = static_cast<std::int16_t>(pick_from_menu(SUBHEADING_ORDERS, PGNO_SORT, 27, 17));
    if (PGNO_SORT == DESCENDING_PAGE_ORDER)
        REVERSE_ORDER = 1;
    return STAY_IN_MENU;
}

// The rows stand in the order the user sees them, 36 here as in the tables of menus 2 and 3. A
// null show function marks a row with no value of its own, such as the information row or the way
// to another menu. The lambdas capture nothing, since the options they reach are not local
// variables.
const LayoutMenuItems items = {{
    {"First word/letter printed ", [] { show_text_value(SFIRST_LETTER); }, first_print_text},
    {"Last word/letter printed ", [] { show_text_value(SLAST_LETTER); }, last_print_text},
    {"Page length ", [] { show_number_value(PAGE_LENGTH); },
     [] {
         // In both uses the note's row is six below the question's, here 9 against 3 and for the
         // right margin 13 against 7. A question moved to another row should take its note along.
         ask_number_with_note(PAGE_LENGTH, "Enter the Page Length", "PAGE_LENGTH", 19, 3,
                              "Note that the Page Length setting is only relevant if you\n"
                              "are printing and not if you are making a RTF or text file",
                              9);
         return STAY_IN_MENU;
     }},
    {"Top margin ", [] { show_number_value(TOP_MARGIN); },
     [] {
         // The questions from page length to right margin are placed by hand on rows 3 to 7, one
         // row further down each time in the order of the table. A row put in among them would
         // upset that sequence.
         ask_option_number_at(TOP_MARGIN, "Enter the Top Margin", "TOP_MARGIN", 17, 4);
         return STAY_IN_MENU;
     }},
    {"Bottom margin ", [] { show_number_value(BOTTOM_MARGIN); },
     [] {
         ask_option_number_at(BOTTOM_MARGIN, "Enter the Bottom Margin", "BOTTOM_MARGIN", 20, 5);
         return STAY_IN_MENU;
     }},
    {"Left margin ", [] { show_number_value(LEFT_MARGIN); },
     [] {
         ask_option_number_at(LEFT_MARGIN, "Enter the Left Margin Indentation", "LEFT_MARGIN",
                              18, 6);
         return STAY_IN_MENU;
     }},
    {"Right margin ", [] { show_number_value(RIGHT_MARGIN); },
     [] {
         ask_number_with_note(
             RIGHT_MARGIN, "Enter the Right Margin", "RIGHT_MARGIN", 20, 7,
             "Note that you do not need to change the Right Margin before making\n"
             "a Quick RTF file. It is changed automatically and restored to\n"
             "the original value after the Quick RTF file has been made.",
             13);
         return STAY_IN_MENU;
     }},
    {"Number of heading levels ", [] { show_number_value(NO_HEAD); },
     [] {
         // The last argument is the option's own name as text, a habit the number questions of all
         // three menus keep. Renaming the variable does not change the string, so the two have to
         // be kept alike by hand.
         ask_option_number(NO_HEAD, "maximum number of heading levels", "NO_HEAD");
         return STAY_IN_MENU;
     }},
    {"Subheading indention ", [] { show_number_value(HEAD_INDENT); },
     [] {
         ask_option_number(HEAD_INDENT, "indention of headings", "HEAD_INDENT");
         return STAY_IN_MENU;
     }},
    {"Forced indention level ", [] { show_number_value(NON_REPEATED); },
     [] {
         ask_option_number(NON_REPEATED, "maximum number of forced heading indentions",
                           "NON_REPEATED");
         return STAY_IN_MENU;
     }},
    {"Punctuation after headings ", [] { show_text_value(HEAD_PUNCT[0]); },
     [] {
         // The row shows just the first element of HEAD_PUNCT, while the action opens a menu of
         // its own for the punctuation and then comes back here.
         heading_punctuation_menu();
         return STAY_IN_MENU;
     }},
    {"Info about heading punctuation ", nullptr,
     [] {
         show_heading_punctuation_info();
         return STAY_IN_MENU;
     }},
    {"Run-on subheadings? ", [] { show_yes_no(RUNON); },
     [] {
         ask_flag(RUNON, "Do you want run-on subheadings?\nIf not run-on they are indented");
         return STAY_IN_MENU;
     }},
    {"Run-on subheading separator ", [] { show_text_value(RUNSEP); },
     [] {
         ask_field(RUNSEP, "run-on subheading separator", 8);
         return STAY_IN_MENU;
     }},
    {"Run on from main headings? ", [] { show_yes_no(HEAD_RUN_ON); },
     [] {
         // By its wording this question bears on run-on subheadings, which the RUNON row above
         // turns on.
         ask_flag(HEAD_RUN_ON, "Do you want run-on subheadings to\n"
                               "start on the same line as the main heading?");
         return STAY_IN_MENU;
     }},
    {"Order for subheadings? ", [] {
         // The name comes from the same list the pick menu uses, with PGNO_SORT as the index: 0
         // gives the alphabetical entry, 2 the descending one. An order added to the list
         // therefore shows here as well. The string order is handed to nth_string and lives until
         // the text has been shown.
         std::string order;
         show_text_value(nth_string(SUBHEADING_ORDERS, PGNO_SORT, order));
     },
     choose_subheading_order},
    {"Minimum page sort level ", [] { show_number_value(MIN_SORT_LEVEL); },
     [] {
         ask_option_number(MIN_SORT_LEVEL, "minimum heading level for the page number sort",
                           "MIN_SORT_LEVEL");
         return STAY_IN_MENU;
     }},
    {"Line spacing ", [] { show_number_value(LINE_SPACE); },
     [] {
         ask_option_number(LINE_SPACE, "line spacing", "LINE_SPACE");
         return STAY_IN_MENU;
     }},
    {"Spaces before page numbers ", [] { show_number_value(PAGE_GAP); },
     [] {
         ask_option_number(PAGE_GAP, "number of spaces before page numbers", "PAGE_GAP");
         return STAY_IN_MENU;
     }},
    {"Right-justify page numbers? ", [] { show_yes_no(RIGHT_JUSTIFY_PAGES); },
     [] {
         ask_flag(RIGHT_JUSTIFY_PAGES,
                  "Do you want the page numbers justified to the right margin?");
         return STAY_IN_MENU;
     }},
    {"Number index pages? ", [] { show_yes_no(PAGE_NUMBER); },
     [] {
         ask_flag(PAGE_NUMBER, "Do you want the pages numbered?");
         return STAY_IN_MENU;
     }},
    {"Roman numerals? ", [] { show_yes_no(ROMAN); },
     [] {
         ask_flag(ROMAN, "Do you want roman numerals?");
         return STAY_IN_MENU;
     }},
    {"First index page number ", [] { show_number_value(FIRST_PAGE_NUMBER); },
     [] {
         ask_option_number(FIRST_PAGE_NUMBER, "first page number", "FIRST_PAGE_NUMBER");
         return STAY_IN_MENU;
     }},
    {"Blank lines under index page ", [] { show_number_value(PN_GAP); },
     [] {
         ask_option_number(PN_GAP, "blank lines between index page and bottom of page",
                           "PN_GAP");
         return STAY_IN_MENU;
     }},
    {"Blank lines before new letter ", [] { show_number_value(LINE_GAP); },
     [] {
         ask_option_number(LINE_GAP, "number of blank lines before a new letter", "LINE_GAP");
         return STAY_IN_MENU;
     }},
    {"Header letter ", [] { show_yes_no(HEAD_LETTER); },
     [] {
         ask_flag(HEAD_LETTER, "Do you want a header letter (eg 'A')\n"
                               "at the beginning of each new letter?");
         return STAY_IN_MENU;
     }},
    {"Indention of wrap-around lines ", [] { show_number_value(WRAP_INDENT); },
     [] {
         ask_option_number(WRAP_INDENT, "indention of wrap-around lines", "WRAP_INDENT");
         return STAY_IN_MENU;
     }},
    {"\"See also\" text ", [] { show_text_value(SEE_TEXT); },
     [] {
         // The row shows SEE_TEXT alone; the action goes to a screen for the see-also settings.
         show_see_also_settings();
         return STAY_IN_MENU;
     }},
    {"Auto-bold volume separator ", [] { show_yes_no(AUTO_BOLD_VOLUME); },
     [] {
         ask_flag(AUTO_BOLD_VOLUME, "Do you want volume separators bold if\n"
                                    "the page and volume numbers are both bold? ");
         return STAY_IN_MENU;
     }},
    {"Auto-italic volume separator ", [] { show_yes_no(AUTO_ITALIC_VOLUME); },
     [] {
         ask_flag(AUTO_ITALIC_VOLUME, "Do you want volume separators italic if\n"
                                      "the page and volume numbers are both italic? ");
         return STAY_IN_MENU;
     }},
    {"Set WP file page break handling ", [] { show_number_value(WS_PAGE); },
     [] {
         // The present mode goes in and the chosen one comes back as the new value, narrowed to
         // the option's 16 bits.
         WS_PAGE = static_cast<std::int16_t>(choose_wp_page_break_mode(WS_PAGE));
         return STAY_IN_MENU;
     }},
    {"Change paper between pages? ", [] { show_yes_no(PAPER_PAUSE); },
     [] {
         // This is the flag behind the prompt for a new sheet of paper that pause_between_pages
         // gives at the end of a page.
         ask_flag(PAPER_PAUSE, "Do you want the printer to pause for each\n"
                               "new page to be inserted?");
         return STAY_IN_MENU;
     }},
    {"Use form feeds? ", [] { show_yes_no(FORM_FEED); },
     [] {
         // Whether a form feed is used is settled here; the text that starts a new page is
         // NEW_PAGE, set in menu 2.
         ask_flag(FORM_FEED, "Do you want to use a form feed to start each new page?");
         return STAY_IN_MENU;
     }},
    {"\"continued\" at new page? ", [] { show_yes_no(CONTINUED_FLAG); },
     [] {
         ask_flag(CONTINUED_FLAG, "Insert \"continued\" statements when\n"
                                  " subheadings run onto a new page?");
         return STAY_IN_MENU;
     }},
    {"\"Continued\" text ", [] { show_text_value(CONTINUED_TEXT); },
     [] {
         ask_field(CONTINUED_TEXT, "style of text used for \"continued\" statements", 78);
         return STAY_IN_MENU;
     }},
    {"MENU 2", nullptr, [] { return 2; }},
}};

}  // namespace

int layout_menu_1() { return run_layout_menu(TITLE, items, HELP_PAGE); }

}  // namespace veldor
