/*
 * Carries out the menu items that enter codes for the fixed rows, the page break and the two
 * initializers, and the old choice of word-processor type. The typeface items show an explanation
 * or a notice first and then call edit_code_side for an ON row and the OFF row behind it; a result
 * of -1 ends the item at once, skipping the prompts still to come. Initializers are not table
 * rows: they live in initializer_record, and edit_initializer moves their bytes to a new place in
 * the code store before editing. All items work directly on the shared code table, record and
 * settings, so nothing is returned to the menu.
 */
#include "features/printing_feature_items.h"

#include "features/code_entry.h"
#include "codes/replacement_codes.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"

#include <string>

namespace veldor {

namespace {

// These are screen rows for the prompts, not rows of the code table. The gap between a first and a
// second row leaves room for the first code to stay in view while the second is entered.
constexpr int FIRST_CODE_ROW = 9;
constexpr int SECOND_CODE_ROW = 15;
constexpr int WP_FIRST_CODE_ROW = 2;
constexpr int WP_SECOND_CODE_ROW = 10;
constexpr int INITIALIZER_ROW = 5;
constexpr int PAGE_BREAK_CODE_MAX = 78;
// The key that opens the old list of word-processor types.
constexpr KeyCode OLD_TYPE_LIST_KEY = 176;

// What install_pair needs to ask for one typeface: the page shown first and the two prompts.
struct TypefacePair {
    std::string_view explanation;
    // Table row of the ON code; the OFF code belongs in the next row. Underlining has 2 and so
    // uses 2 and 3, the alternative typeface has 0 and uses 0 and 1.
    int on_row;
    std::string_view on_prompt;
    std::string_view off_prompt;
};

constexpr TypefacePair underline_pair = {
    "Any text between carats (^....^) is underlined. If no specific codes are\n"
    "installed to make the printer underline VELDOR will do it by backspacing.\n\n"
    "Your printer's own codes will print better and faster, and codes for italics\n"
    "may be put in instead if you want text between carats in italics.\n\n",
    2, "Enter the code to switch underlining ON ==> ",
    "Enter the code to switch underlining OFF ==> "};

constexpr TypefacePair alternative_pair = {
    "The alternative printing is selected for text between backslashes ( \\...\\).\n"
    "This is normally boldface, but the codes for any other typeface your printer\n"
    "has, such as italics, may be installed instead.\n\n",
    0, "Enter the code to switch alternative printing ON ==> ",
    "Enter the code to switch alternative printing OFF ==> "};

// Shows the explanation, then asks for the ON code and the OFF code. Leaving at the explanation
// changes nothing.
void install_pair(const TypefacePair& pair)
{
    cprintf("\x0c%h%n%s%nPress any key ==>", 2 << 8, colour_information, pair.explanation,
            colour_question);
    show_cursor();
    if (await_key() == KEY_ABANDON)
        return;
    clear_screen();
    // A -1 here skips the OFF prompt, so that row keeps its codes.
    if (edit_code_side(pair.on_prompt, pair.on_row, PRINTER_SIDE, FIRST_CODE_ROW) == -1)
        return;
    // Clears from the second prompt's row down, removing what the first entry may have left there
    // while the ON code above stays visible.
    clear_rect(0, SECOND_CODE_ROW, screen_cols - 1, screen_rows - 1);
    edit_code_side(pair.off_prompt, pair.on_row + 1, PRINTER_SIDE, SECOND_CODE_ROW);
}

void show_type_list()
{
    cprintf("\x0c%h%nThe symbols \\ and ^ can be automatically translated by VELDOR to those "
            "needed to do the same\nthing for a word processing program. If your word processor "
            "is not listed\nselect D and install your own codes with the D option of the "
            "previous menu.\n\n",
            1 << 8, colour_information);
    for (const WpType& type : wp_types) {
        std::string line(1, type.letter);
        line += " - ";
        line += type.name;
        show_wp_type_line(line, type.type);
    }
    cprintf("\n%nSelect option or press return for previous menu ==>", colour_question);
}

}  // namespace

void install_underline_codes() { install_pair(underline_pair); }

void install_alternative_codes() { install_pair(alternative_pair); }

void define_custom_wp_codes()
{
    // The custom codes apply to the user-defined type alone, so with another type the item
    // explains which file to load and leaves the rows untouched.
    if (wp_type != WP_TYPE_USER_DEFINED) {
        cprintf("\x0c%h%nIn order for custom word processor codes to work you must first load "
                "the file\n\x02%s\x01 with ^L from the optional printing features menu\n"
                "(W - load word processor replacement codes).\n\n%nPress any key ==>",
                2 << 8, colour_information, USER_DEFINED_WP_FILE, colour_question);
        show_cursor();
        await_key();
        return;
    }
    clear_screen();
    // Four prompts on two screens, bold in rows 0 and 1, then italic in rows 2 and 3. A -1 from
    // one of them ends the item, so the page-break code is reached after all four have been gone
    // through.
    if (edit_code_side("Enter the word processor code to START bold/alternative printing ==> ", 0,
                       WP_SIDE, WP_FIRST_CODE_ROW) == -1)
        return;
    clear_rect(0, WP_SECOND_CODE_ROW, screen_cols - 1, screen_rows - 1);
    if (edit_code_side("Enter the word processor code to STOP bold/alternative printing ==> ", 1,
                       WP_SIDE, WP_SECOND_CODE_ROW) == -1)
        return;
    clear_screen();
    if (edit_code_side("Enter the word processor code to START italic/underline ==> ", 2,
                       WP_SIDE, WP_FIRST_CODE_ROW) == -1)
        return;
    clear_rect(0, WP_SECOND_CODE_ROW, screen_cols - 1, screen_rows - 1);
    if (edit_code_side("Enter the word processor code to STOP italic/underline ==> ", 3, WP_SIDE,
                       WP_SECOND_CODE_ROW) == -1)
        return;
    edit_code_text("Enter the word processor code to force a page break ==> ", page_break_code,
                   PAGE_BREAK_CODE_MAX);
}

void edit_initializer(int side)
{
    clear_screen();
    centred_line(colour_menu_inverted,
                 side == WP_SIDE ? "Word processor initializer" : "Printer intializer", 0);
    ReplacementCode& record = initializer_record;
    // An owned copy, taken before the record is pointed at another place in the store.
    const std::string old(side == WP_SIDE ? wp_codes_of(record) : printer_codes_of(record));
    // Needs room for the old bytes and one more behind them: 3 bytes of codes need 4. Checked
    // before the record is touched, so when the store is full the initializer stays as it was.
    if (code_store_room() < static_cast<std::int64_t>(old.size()) + 1) {
        show_error(MSG_MEMORY_FULL, ERROR_BOX);
        return;
    }
    // References into the record, so that the assignment below changes it directly and `length`
    // shows what enter_code_string has left there.
    std::int32_t& codes = side == WP_SIDE ? record.wp_codes : record.printer_codes;
    std::int16_t& length = side == WP_SIDE ? record.wp_length : record.printer_length;
    // Editing starts from a fresh copy of the old codes, and the record points at that copy from
    // here on.
    codes = store_code_bytes(old);
    enter_code_string(side == WP_SIDE ? "Enter the codes to initialize the word processor ==> "
                                      : "Enter the codes to initialize the printer ==> ",
                      record, side, INITIALIZER_ROW, false, (screen_rows - 12) * screen_cols);
    // Sets the free position just behind the edited string and its extra byte: codes at 500 with a
    // length of 5 give 506. It must follow the editing, because the length may have changed.
    set_code_store_free(codes + length + 1);
}

void select_wp_type()
{
    cprintf("\x0c%h%nThis menu has been superseded.\n\nWord processor files for various programs "
            "are made by loading a word processor\ndefinition with ^L and W from this menu and "
            "picking one in the file selector.\n\n%nPress any key to return to menu ==> ",
            2 << 8, colour_information, colour_question);
    show_cursor();
    if (await_key() != OLD_TYPE_LIST_KEY)
        return;
    // The list is drawn again after each letter, so the highlight moves to the new type; Enter
    // leaves.
    for (;;) {
        show_type_list();
        const KeyCode key = wait_option_key("ABCDEFGHIJ\r", KEY_ENTER, HELP_PAGE_NOT_READY);
        if (key == KEY_ENTER)
            return;
        // A gives 1 and J gives 10. The highlight compares this number with an entry's `type`, so
        // the letters and types in wp_types must run in the same order.
        wp_type = static_cast<std::int16_t>(key - 'A' + 1);
    }
}

void show_wp_type_line(std::string_view text, int type)
{
    cprintf("%n%s\n", type == wp_type ? colour_emphasis : colour_information, text);
}

}  // namespace veldor
