/*
 * Runs the printer layout menu as a loop: measure the page, lower the layout options to fit it,
 * show the values, read one key, apply one change, and start again. The settings are program-wide
 * variables, while font, pitch and tab width are also held by the printer object and have to be
 * passed on to it. The room measured at each showing serves twice, as the limit for the fitting
 * and as the upper bound for the margin and page length the user may then type. A second group of
 * functions converts between character set values, their names and their places in the drop-down.
 */
#include "output/printer_setup.h"

#include "options/layout_options.h"
#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/nt_printer.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/popup_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

// A row's place in the table is also its item number in the drop-down, so rows can be moved but
// not skipped when the menu is built. The \r in an item stands before its hot letter; all fifteen
// letters differ, which is why RUSSIAN answers to U and ARABIC to R.
struct CharsetRow {
    int value;
    std::string_view shown;  // beside the menu line
    std::string_view item;   // in the drop-down, its hot letter marked
};

// The menu line says "ARAABIC" while the drop-down offers "ARABIC": both as users know them.
constexpr std::array<CharsetRow, PRINTER_CHARSET_COUNT> charsets = {{
    {255, "OEM", "\rOEM"},
    {0, "ANSI", "\rANSI"},
    {161, "GREEK", "\rGREEK"},
    {238, "EASTEUROPE", "\rEASTEUROPE"},
    {186, "BALTIC", "\rBALTIC"},
    {204, "RUSSIAN", "R\rUSSIAN"},
    {162, "TURKISH", "\rTURKISH"},
    {128, "SHIFTJIS", "\rSHIFTJIS"},
    {129, "HANGEUL", "\rHANGEUL"},
    {136, "CHINESEBIG5", "\rCHINESEBIG5"},
    {177, "HEBREW", "HEBRE\rW"},
    {178, "ARAABIC", "A\rRABIC"},
    {222, "THAI", "THA\rI"},
    {77, "MAC", "\rMAC"},
    {2, "SYMBOL", "S\rYMBOL"},
}};

constexpr int CHARSET_MENU_COLUMN = 40;
constexpr int CHARSET_MENU_ROW = 5;
constexpr int ADJUSTMENT_ROW = 12;
constexpr int PROMPT_ROW = 21;
constexpr int CENTRED = -1;

constexpr int MIN_CHARS_PER_INCH = 3;
constexpr int MAX_CHARS_PER_INCH = 50;
constexpr int MIN_LINES_PER_INCH = 3;
constexpr int MAX_LINES_PER_INCH = 20;
constexpr int MIN_TAB_WIDTH = 1;
constexpr int MAX_TAB_WIDTH = 20;
// The right margin leaves at least this many columns after the left one.
constexpr int MIN_LINE_WIDTH = 15;
constexpr int MIN_PAGE_LENGTH = 20;
constexpr int MAX_TEXT_WEIGHT = 1000;

// The page as the printer holds it at its current pitch: the characters of a line of one
// column, and the lines.
struct PageRoom {
    // With two columns this is half the printer's line, 40 of 80 for instance.
    int chars_per_line = 0;
    int lines_per_page = 0;
};

// Lowers `value` to `most`, saying so on the next row.
void fit_setting(std::int16_t& value, int most, const char* what)
{
    // A value that fits is left alone and nothing is printed, so messages fill only as many rows
    // as there are adjustments.
    if (value <= most)
        return;
    cprintf("%s too big: adjusted from %d to %d\n", what, static_cast<int>(value), most);
    value = static_cast<std::int16_t>(most);
}

// Lowers the margins and the page length to what the page holds, saying so from the
// adjustment row on: every line within the page's width with room for its text, every page
// within its sheet with a line for entries between its margins, so that no page runs onto the
// next sheet.
void fit_layout_to_page(const PageRoom& room)
{
    // This sets the place and colour for all the messages below. Each ends in a newline and the
    // next follows on from it, so nothing else may move the cursor in between.
    cprintf("%h%n", ADJUSTMENT_ROW << 8, colour_information);
    // The right margin has to be settled before the left one, whose limit is taken from it: in a
    // 40-character column the right margin drops from 75 to 40, and a left margin of 60 then drops
    // to 40 - 15 = 25.
    if (RIGHT_MARGIN > room.chars_per_line) {
        cprintf("Right margin too big: adjusted from %d to %d\n", static_cast<int>(RIGHT_MARGIN),
                room.chars_per_line);
        RIGHT_MARGIN = static_cast<std::int16_t>(room.chars_per_line);
    }
    // The top and bottom margins are measured against this length, so it is lowered before them.
    if (PAGE_LENGTH > room.lines_per_page) {
        cprintf("Page length too long: adjusted from %d to %d\n", static_cast<int>(PAGE_LENGTH),
                room.lines_per_page);
        PAGE_LENGTH = static_cast<std::int16_t>(room.lines_per_page);
    }
    // Each line (each column's, in two columns) keeps room for its text behind the left margin.
    fit_setting(LEFT_MARGIN, std::max(RIGHT_MARGIN - MIN_LINE_WIDTH, 0), "Left margin");
    if (RIGHT_JUSTIFY_PAGES == 1) {
        fit_setting(RMPN, room.chars_per_line, "Page number margin");
        fit_setting(RMPNMAX, room.chars_per_line, "Largest page number margin");
    }
    // A line spacing of 0 still counts as one line, so that the margins leave room for an entry.
    const int entry_lines = std::max<int>(LINE_SPACE, 1);
    // The top margin gives way first, to the bottom margin as it stands; the bottom one is then
    // held against the top margin already lowered. On 60 lines with single spacing and no bottom
    // margin the top may be 60 - 1 - 1 = 58. The limit stops at 0 when the bottom margin takes the
    // whole page.
    fit_setting(TOP_MARGIN, std::max(PAGE_LENGTH - 1 - entry_lines - BOTTOM_MARGIN, 0),
                "Top margin");
    fit_setting(BOTTOM_MARGIN, std::max(PAGE_LENGTH - 1 - entry_lines - TOP_MARGIN, 0),
                "Bottom margin");
    // The gap is held within the bottom margin, so this has to follow the lowering of that margin.
    fit_setting(PN_GAP, BOTTOM_MARGIN, "Page number gap");
}

void show_number_line(int line, std::string_view text, int value)
{
    // The value is written where option_line leaves the cursor, straight after the label.
    option_line(line, text);
    cprintf("%d", value);
}

void show_setup_lines(NTPrinter& printer)
{
    // The font dialog changes the face in the printer object only. Copying it back at each showing
    // keeps it for the next printer; the cut to 255 characters leaves space for the terminator.
    printer_face_name = ntprinter_face_name(printer).substr(0, PRINTER_FACE_NAME_SIZE - 1);
    option_line(0, "Base font ");
    cprintf("%s", printer_face_name);
    show_number_line(1, "Characters per inch ", printer_chars_per_inch);
    show_number_line(2, "Lines per inch ", printer_lines_per_inch);
    show_number_line(3, "Tab width ", printer_tab_width);
    show_number_line(4, "Right margin ", RIGHT_MARGIN);
    show_number_line(5, "Page length ", PAGE_LENGTH);
    show_number_line(6, "Normal text weight ", normal_text_weight);
    show_number_line(7, "Bold text weight ", bold_text_weight);
    option_line(8, "Set default character set ");
    cprintf("%s", show_charset_name(printer_charset));
}

// Returns the room it measured, so that the change made from this showing is checked against the
// same page the user sees.
PageRoom draw_setup_menu(NTPrinter& printer)
{
    select_palette(two_column_menus_palette);
    clear_screen();
    centred_line(colour_menu_inverted, "VELDOR WINDOWS PRINTER LAYOUT SETUP", 2);
    // Two columns share the width of the page: each has half of it.
    const int columns = TWO_COLUMN == 1 ? 2 : 1;
    // Measured at every showing, because a new pitch changes how many characters and lines the
    // page holds.
    const PageRoom room{ntprinter_chars_per_line(printer) / columns,
                        ntprinter_lines_per_page(printer)};
    // Comes after the screen is cleared, or its messages would be lost, and before the lines are
    // shown, so that they carry the lowered values.
    fit_layout_to_page(room);
    show_setup_lines(printer);
    cprintf("%h%nSelect feature(s) to change; press <ENTER> to start printing\n", PROMPT_ROW << 8,
            colour_information);
    cprintf("%nPress F1 if you want to abandon printing ==> ", colour_question);
    return room;
}

// A number in a centred box that asks `question` as it stands.
int ask_setting(std::string_view question, int current, int minimum, int maximum)
{
    return static_cast<int>(
        ask_number_box(question, current, minimum, maximum, CENTRED, CENTRED, colour_popup));
}

std::int16_t ask_named_setting(std::string_view name, int current, int minimum, int maximum)
{
    return static_cast<std::int16_t>(
        number_box(name, current, minimum, maximum, CENTRED, CENTRED));
}

// Font, pitch and tab width go to the printer at once. The other settings only change their
// variables. An upper bound taken from `room` is that of the last showing, and the next showing
// fits everything again.
void change_setting(KeyCode key, NTPrinter& printer, const PageRoom& room)
{
    switch (key) {
    case 'A':
        ntprinter_choose_font(printer);
        break;
    case 'B':
        printer_chars_per_inch =
            ask_setting("Enter the desired character pitch (lines per inch) ==> ",
                        printer_chars_per_inch, MIN_CHARS_PER_INCH, MAX_CHARS_PER_INCH);
        // The printer takes both pitches as one packed value, so a change to either sends the
        // pair.
        ntprinter_set_pitch(printer, printer_setup_pitch());
        break;
    case 'C':
        printer_lines_per_inch =
            ask_setting("Enter the desired line spacing (lines per inch) ==> ",
                        printer_lines_per_inch, MIN_LINES_PER_INCH, MAX_LINES_PER_INCH);
        ntprinter_set_pitch(printer, printer_setup_pitch());
        break;
    case 'D':
        printer_tab_width = ask_setting("Enter the tab width ==> ", printer_tab_width,
                                        MIN_TAB_WIDTH, MAX_TAB_WIDTH);
        ntprinter_set_tab_width(printer, printer_tab_width);
        break;
    case 'E':
        // The lower bound keeps 15 columns behind the left margin: with a left margin of 10, 25 is
        // accepted and 24 refused.
        RIGHT_MARGIN = ask_named_setting("right margin", RIGHT_MARGIN,
                                         LEFT_MARGIN + MIN_LINE_WIDTH, room.chars_per_line);
        break;
    case 'F':
        PAGE_LENGTH =
            ask_named_setting("page length", PAGE_LENGTH, MIN_PAGE_LENGTH, room.lines_per_page);
        break;
    case 'G':
        normal_text_weight =
            ask_named_setting("weight for normal text", normal_text_weight, 0, MAX_TEXT_WEIGHT);
        break;
    case 'H':
        bold_text_weight =
            ask_named_setting("weight for bold text", bold_text_weight, 0, MAX_TEXT_WEIGHT);
        break;
    case 'I':
        // The current value goes in as the fallback, so Esc stores it back unchanged.
        printer_charset = static_cast<std::int16_t>(choose_printer_charset(printer_charset));
        break;
    default:
        break;
    }
}

}  // namespace

// Only these four values are reset; the text weights and the character set, which the menu also
// changes, are not touched here.
void reset_printer_setup()
{
    printer_face_name = PROGRAM_PRINTER_FACE;
    printer_chars_per_inch = 10;
    printer_lines_per_inch = 6;
    printer_tab_width = 3;
}

std::uint32_t printer_setup_pitch()
{
    return make_pitch(printer_chars_per_inch, printer_lines_per_inch);
}

int windows_printer_setup()
{
    if (!output_state.printer)
        return PRINTER_SETUP_ABANDON;
    NTPrinter& printer = *output_state.printer;
    for (;;) {
        // Options are only ever lowered here: a page length cut to 60 stays at 60 even if a finer
        // pitch later makes room for more.
        const PageRoom room = draw_setup_menu(printer);
        // \x11 is Ctrl+Q, which abandons just as F1 does.
        const KeyCode key = option_menu_keys("ABCDEFGHI\x11\r", KEY_ENTER);
        if (key == KEY_ENTER)
            return PRINTER_SETUP_PRINT;
        if (key == KEY_ABANDON)
            return PRINTER_SETUP_ABANDON;
        change_setting(key, printer, room);
    }
}

int choose_printer_charset(int current)
{
    std::vector<std::string> items;
    for (const CharsetRow& row : charsets)
        items.emplace_back(row.item);
    PopupMenu menu;
    PopupMenuGuard guard{menu};
    popup_menu_create(menu, items, {.column = CHARSET_MENU_COLUMN, .row = CHARSET_MENU_ROW});
    const int chosen = popup_menu_run(menu, charset_item(current), true, false);
    // Esc gives no valid item. Returning `current` then keeps even a value the list does not
    // offer: 5 opens on the first item and stays 5 after Esc, but becomes 255 if that item is
    // chosen.
    if (chosen < 0 || chosen >= PRINTER_CHARSET_COUNT)
        return current;
    return charsets[static_cast<std::size_t>(chosen)].value;
}

std::string_view show_charset_name(int value)
{
    for (const CharsetRow& row : charsets)
        if (row.value == value)
            return row.shown;
    return {};
}

int charset_item(int value)
{
    for (int i = 0; i < PRINTER_CHARSET_COUNT; ++i)
        if (charsets[static_cast<std::size_t>(i)].value == value)
            return i;
    // The first item stands in for an unknown value so that the drop-down has a line to open on.
    return 0;
}

}  // namespace veldor
