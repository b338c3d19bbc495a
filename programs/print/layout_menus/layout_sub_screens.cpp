/*
 * Draws the screens opened from the layout menus and edits the settings behind some of them. The
 * heading punctuation screen is a loop: it lists both punctuation tables, takes a level number,
 * edits the two texts of that level in place, and lists the tables again. The information and
 * see-also screens change nothing. The page-break screen returns the mode without storing it, so
 * the caller has to keep the result. The print range editor changes the caller's text and repeats
 * until that text yields a filing letter.
 */
#include "layout_menus/layout_sub_screens.h"

#include "options/layout_options.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_settings.h"

#include <array>
#include <charconv>
#include <string>

namespace veldor {

namespace {

constexpr int INSERTED_COLUMN = 43;
constexpr int LEVEL_QUESTION_ROW = 24;
constexpr int LEVEL_NUMBER_MAX = 3;
constexpr int SET_OUT_ROW = 5;
constexpr int INSERTED_ROW = 7;
constexpr int PUNCTUATION_MAX = 9;
constexpr std::string_view PUNCTUATION_HELP =
    "layout_options_help.htm#K_-_Punctuation_after_headings";

void draw_heading_punctuation()
{
    clear_screen();
    // The position is row * 256 + column, so 40 is row 0, column 40, and 1 << 8 below is row 1,
    // column 0.
    cprintf("%h%nSee Option L for more information", 40, colour_information);
    cprintf("%h%nCurrent punctuation after headings is\n"
            "Level    Set-out/Run-on Punctuation       Inserted Punctuation\n"
            "         (next subheading on new line)    (next subheading on same line)",
            1 << 8, colour_information);
    for (std::size_t level = 0; level < PUNCT_TABLE_ROWS; ++level) {
        // The headings take rows 1 to 3, so level 0 stands in row 4 and level 5 in row 9.
        const int row = static_cast<int>(level) + 4;
        // The level is padded to nine characters, which puts the set-out text under its heading.
        cprintf("%h%n%-9d", row << 8, colour_information, level);
        write_inverse_text(HEAD_PUNCT[level]);
        set_cursor(INSERTED_COLUMN, row);
        write_inverse_text(INS_HEAD_PUNCT[level]);
    }
}

// Edits one punctuation text; F1 keeps it as it was.
void edit_punctuation(std::string_view prompt, std::string& punctuation, int row)
{
    // The copy takes the edits, so F1 can drop them. With another ending key the copy is stored,
    // and Enter without an edit stores the same text again.
    std::string text = punctuation;
    if (edit_line(prompt, text, {.row = row, .maximum = PUNCTUATION_MAX}) != KEY_ABANDON)
        punctuation = text;
}

void edit_level_punctuation(std::size_t level)
{
    clear_screen();
    cprintf("%nCurrent level being set is: %d", colour_information, level);
    // The two questions are independent: F1 at the first drops that edit alone, and the second is
    // still asked.
    edit_punctuation("Enter set-out punctuation or <ENTER> to leave unchanged ==> ",
                     HEAD_PUNCT[level], SET_OUT_ROW);
    edit_punctuation("Enter inserted punctuation or <ENTER> to leave unchanged ==> ",
                     INS_HEAD_PUNCT[level], INSERTED_ROW);
}

// The decimal number a text begins with; 0 when it begins with no digit.
int leading_number(std::string_view text)
{
    // from_chars leaves the value alone when it finds no number, so "x" gives the 0 set here.
    // "12x" gives 12, and "-5" is raised to 0.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value < 0 ? 0 : value;
}

// Indexed by SEE_TYPE, so the order must follow its values 0 to 2.
constexpr std::array<std::string_view, 3> see_also_types = {
    "as a separate subheading", "before page references", "after page references"};

// Mode 1 stands at index 0; the order must follow the mode numbers.
constexpr std::array<std::string_view, 3> page_break_modes = {
    "1 Page breaks are translated into a code specific for the word processor",
    "2 Pages are separated with successive blank lines",
    "3 Page breaks are not inserted at all by VELDOR"};

// The text of "[" alone stands for the batch of queries and keywords.
bool names_query_batch(std::string_view text) { return text == "["; }

}  // namespace

void heading_punctuation_menu()
{
    for (;;) {
        draw_heading_punctuation();
        std::string typed;
        const KeyCode key = edit_line("Enter number to change; press <ENTER> when done ==> ",
                                      typed, {.row = LEVEL_QUESTION_ROW,
                                              .maximum = LEVEL_NUMBER_MAX});
        // F1 leaves even when something has been typed, while Enter leaves just on an empty line.
        if (key == KEY_ABANDON || (key == KEY_ENTER && typed.empty()))
            return;
        // leading_number never gives less than 0, so the upper bound is the one test needed before
        // the cast. A level beyond the table brings the list up again with nothing edited.
        if (const int level = leading_number(typed);
            level < static_cast<int>(PUNCT_TABLE_ROWS))
            edit_level_punctuation(static_cast<std::size_t>(level));
    }
}

void show_heading_punctuation_info()
{
    // Each line stands a tab's width in.
    constexpr std::string_view text =
        "        Use option K to set up the heading punctuation.\n"
        "        For each level you can choose the punctuation to follow the heading or\n"
        "        subheading.  Level 0 is the main heading, level 1 is the first subheading and\n"
        "        so on.\n"
        "        For each level you can also choose different punctuation depending whether\n"
        "        the next heading will be on a new line (set-out/run-on) or on the same line\n"
        "        (inserted).\n"
        "        eg\n"
        "        Apples: varieties, 99         (the colon is inserted)\n"
        "        Pears:                        (the colon is set-out)\n"
        "          Fruits, 66\n"
        "          Williams, 77\n"
        "        When entering the punctuation don't forget to type the space that follows it.\n"
        "        For run-on subheadings put your punctuation in the set-out/run-on column\n";
    // The text is drawn again after the help, so '?' can be pressed repeatedly.
    for (;;) {
        clear_screen();
        cprintf("%n%s%n        Press ? for help, any other key to quit ==> ", colour_information,
                text, colour_question);
        show_cursor();
        if (await_key() != '?')
            return;
        show_help(PUNCTUATION_HELP);
    }
}

void show_see_also_settings()
{
    clear_screen();
    cprintf("%nThe current settings for \"See also\" references are\n\n"
            "i)    \"See also\" text ",
            colour_information);
    write_inverse_text(SEE_TEXT);
    // The setting comes from another program, so a value outside 0 to 2 is shown as type 0 instead
    // of indexing past the three texts: 7 reads "as a separate subheading".
    const std::size_t type = SEE_TYPE >= 0 && SEE_TYPE < 3 ? static_cast<std::size_t>(SEE_TYPE)
                                                           : 0;
    cprintf("%n\nii)   \"See also\" references to %s of subheading list\n"
            "iii)  \"See also\" references %s\n"
            "iv)   Punct between page refs & \"See also\" ",
            colour_information, SEE_POS != 0 ? "end" : "beginning", see_also_types[type]);
    // Values are written inverse, so the text after each one begins by setting its colour again.
    write_inverse_text(BEFORE_SEE_ALSO);
    cprintf("%n\nv)    Punct separating multiple \"See also\" refs ", colour_information);
    write_inverse_text(SEE_SEPARATOR);
    cprintf("%n\n\nIf you want to change any of these you must do so from the\n"
            "MERGE OPTIONS MENU (i, iii, iv, v) or from the SORT OPTIONS MENU (ii)\n"
            "and then make sure that they are saved as the \"default\" by pressing <ESCAPE>\n"
            "Also see PRINTING LAYOUT OPTIONS MENU 2, options V, W\n\n%nPress any key ==> ",
            colour_information, colour_question);
    show_cursor();
    await_key();
}

int choose_wp_page_break_mode(int current)
{
    clear_screen();
    cprintf("%nThis setting affects the way in which page breaks are handled when a word\n"
            "processor file is made. The three possibilities are as follows:-\n\n",
            colour_information);
    // The index runs from 0 but `current` from 1: with `current` 2, the line at index 1 is put
    // between \x02 and \x01. A value outside 1 to 3 marks no line.
    for (std::size_t mode = 0; mode < page_break_modes.size(); ++mode)
        cprintf(static_cast<int>(mode) + 1 == current ? "\x02%s\x01\n" : "%s\n",
                page_break_modes[mode]);
    cprintf("\n%nSelect required mode or press <ENTER> to leave unchanged ==> ", colour_question);
    const KeyCode key = wait_option_key("123\r\x11", KEY_ABANDON, HELP_PAGE_NOT_READY);
    // '2' - '0' gives 2. Enter and F1 hand `current` back as it came, even if it is none of the
    // three modes.
    return key >= '1' && key <= '3' ? key - '0' : current;
}

char edit_print_range_text(std::string_view prompt, std::string& text, int limit)
{
    for (;;) {
        edit_field(prompt, text, limit);
        // Tested before the search for a sort letter, so "[" is accepted whatever that search
        // would find, and stays as typed.
        if (names_query_batch(text))
            return '[';
        const std::ptrdiff_t at = first_sort_letter(text);
        if (at != NO_POSITION) {
            // The letter is worked out from the whole text before its beginning is cut off. If the
            // first sortable character is at position 2, the characters at 0 and 1 are removed and
            // the text then starts with it.
            const std::uint8_t letter = entry_filing_letter(text);
            text.erase(0, static_cast<std::size_t>(at));
            return static_cast<char>(letter);
        }
        // The refused text is kept, so the next round goes on editing it and not the text the
        // caller passed in.
        show_error(MSG_FIRST_LETTER_NOT_RECOGNIZED, ERROR_BOX);
    }
}

}  // namespace veldor
