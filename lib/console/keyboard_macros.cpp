/*
 * Records keystrokes into macro slots, asks which macro to repeat and how often, and shows the
 * notices for the Greek and diacritic entry modes. Recording is driven by shared variables:
 * macro_record_start picks and empties a slot, after which macro_record_key appends each key
 * passed to it until either macro command is given again. The prompts use the bottom screen line
 * and put the cursor back on most ways out. The two mode notices change no mode themselves but
 * return the new one for the caller to store.
 */
#include "console/keyboard_macros.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/popup_menu.h"
#include "console/read_number.h"
#include "console/screen.h"
#include "console/start_values.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"

#include <string>

namespace veldor {

namespace {

constexpr int scan_escape = 1;
constexpr int scan_f1 = 59;
constexpr int first_macro_key = 104;  // query_keyboard numbers the macro keys in slot order
constexpr int ctrl_q = 17;
// One past the last valid slot, so it cannot be mistaken for a real one.
constexpr int no_slot = MACRO_SLOTS;

// The key number is in the high byte: 104 there is slot 0 and 105 slot 1. Other keys give -1.
int macro_key_slot(int key)
{
    const int code = (key >> 8) & 0xFF;
    return code >= first_macro_key && code < first_macro_key + MACRO_SLOTS
               ? code - first_macro_key
               : -1;
}

// The row goes in the high byte and column 0 in the low one: 25 rows give 24 * 256 = 6144.
int bottom_row_start() { return (screen_rows - 1) * 256; }

void clear_bottom_line()
{
    cprintf("%h\x06", bottom_row_start());
}

// Clears the bottom line and puts the logical and console cursor back where they were.
void clear_bottom_line_keeping_cursor()
{
    const int col = cursor_col;
    const int row = cursor_row;
    clear_bottom_line();
    set_cursor(col, row);
    show_cursor();
}

// Keys recorded so far stay in the slot, already ended by a zero.
void stop_recording()
{
    clear_bottom_line_keeping_cursor();
    macro_recording = 0;
}

// Follows the slot blocks of function_key_action, each subtraction bringing the number back to
// 1..12: slot 14 is <SHIFT>F3 and slot 36 <CTRL><SHIFT>F1.
std::string macro_key_name(int slot)
{
    std::string name;
    if (slot < 12)
        format_to_buffer(name, 40, "<ALT>F%d", slot + 1);
    else if (slot < 24)
        format_to_buffer(name, 40, "<SHIFT>F%d", slot - 11);
    else if (slot < 36)
        format_to_buffer(name, 40, "<ALT><SHIFT>F%d", slot - 23);
    else
        format_to_buffer(name, 40, "<CTRL><SHIFT>F%d", slot - 35);
    return name;
}

// A warning box over the middle of the screen with a menu of three choices; the index chosen,
// or -1 when abandoned.
int notice_menu(int top, const char* lines, const std::vector<std::string>& items,
                const char* help_page, int first)
{
    // The bottom is fixed at 14, so top depends on the number of lines: the four-line notice
    // passes 9, the three-line one 10. At 80 columns the sides are 7 and 73.
    const int middle = screen_cols / 2;
    TextWindow box;
    const WindowGuard box_guard{
        window_open(box, middle - 33, top, middle + 33, 14, colour_popup, BORDER_SINGLE)};
    window_printf(box, "%h%n%s", 0, colour_information_box, lines);
    PopupMenu menu;
    // Declared after the box guard, so it is destroyed first and the menu goes before the box
    // beneath it.
    const PopupMenuGuard menu_guard{menu};
    MenuColours colours = palette_menu_colours();
    colours.hot_highlight = WHITE_HOT_ON_HIGHLIGHT;
    popup_menu_create(menu, items,
                      {.colours = colours, .column = middle - 32, .row = 15,
                       .help_page = help_page});
    // The notice and its choices are laid out again as one at a new size.
    keep_box_whole(box, {.columns = true});
    if (menu.window)
        keep_with_box(*menu.window, box);
    return popup_menu_run(menu, first, true, false);
}

}  // namespace

// State added to the macros has to be listed here as well, or reset_keyboard_macros will leave it
// as it is.
const StartValues keyboard_macros_start_values{macro_table, macro_recording, macro_slot,
    macro_length, repeat_count, repeat_slot, greek_mode, diacritic_mode};

void reset_keyboard_macros()
{
    keyboard_macros_start_values.restore();
}

// Hands the key back unchanged whether or not it was stored, so a call can be wrapped around a key
// on its way to the reader.
KeyCode macro_record_key(KeyCode key)
{
    // The last element is kept for the closing zero. Once the slot is full further keys are
    // dropped, though recording stays on.
    if (macro_recording && macro_length < MACRO_SLOT_KEYS - 1) {
        MacroSlot& slot = macro_table[static_cast<std::size_t>(macro_slot)];
        slot[static_cast<std::size_t>(macro_length++)] = static_cast<std::uint16_t>(key);
        slot[static_cast<std::size_t>(macro_length)] = 0;
    }
    return key;
}

// Acts as a toggle: called during a recording, it ends it without opening the box.
void macro_record_start()
{
    if (macro_recording) {
        stop_recording();
        return;
    }
    const int col = cursor_col;
    const int row = cursor_row;
    TextWindow box;
    const WindowGuard guard{window_open(box, 19, 10, 51, 22, colour_question, BORDER_SINGLE)};
    window_printf(box,
                  "%h\n Press the key combination\n on which to record the macro:\n\n"
                  "   \x02<ALT>F1-F12\x01 or\n   \x02<SHIFT>F1-F12\x01 or\n"
                  "   \x02<ALT><SHIFT>F1-F12\x01 or\n   \x02<CTRL><SHIFT>F1-F12\x01\n\n"
                  " F1 to cancel ==> ",
                  0);
    show_cursor();
    for (;;) {
        const int key = query_keyboard(0);
        // Sets the shared scan_code, so after the return it still holds that of the last key
        // pressed here.
        scan_code = (key >> 8) & 0xFF;
        if (scan_code == scan_f1 || (key & 0xFF) == ctrl_q || scan_code == scan_escape) {
            set_cursor(col, row);
            clear_bottom_line_keeping_cursor();
            return;
        }
        const int slot = macro_key_slot(key);
        if (slot < 0)
            continue;
        macro_recording = 1;
        macro_length = 0;
        macro_slot = slot;
        // Only now is the old macro lost; cancelling above leaves the table untouched. The slot
        // must also be set before show_macro_recording, which reads macro_slot for the key's name.
        macro_table[static_cast<std::size_t>(slot)][0] = 0;
        show_macro_recording(col, row);
        return;
    }
}

void show_macro_recording(int col, int row)
{
    cprintf("%h%n\x06Recording macro \x02%s\x01 [press <CTRL>F1 to stop]", bottom_row_start(),
            colour_information, macro_key_name(macro_slot));
    set_cursor(col, row);
    show_cursor();
}

// Returns the slot to play, also left in repeat_slot, or no_slot when there is nothing to play. A
// call during a recording just ends the recording.
int ask_macro_repeat()
{
    if (macro_recording) {
        stop_recording();
        return no_slot;
    }
    const int col = cursor_col;
    const int row = cursor_row;
    cprintf("%h%nEnter the number of repeats ==> \x06", bottom_row_start(), colour_edit_prompt);
    const int repeats = read_number();
    // The number was abandoned. Unlike the later cancel, this leaves the cursor at the start of
    // the bottom line.
    if (repeats == -1) {
        clear_bottom_line();
        set_cursor(0, screen_rows - 1);
        repeat_count = 0;
        return no_slot;
    }
    // Holds one less than the number entered: 5 is kept as 4.
    repeat_count = repeats - 1;
    cprintf("%h%n", bottom_row_start(), colour_question);
    show_cursor();
    for (;;) {
        const int key = query_keyboard(0);
        if (((key >> 8) & 0xFF) == scan_f1 || (key & 0xFF) == ctrl_q) {
            set_cursor(col, row);
            clear_bottom_line_keeping_cursor();
            repeat_count = 0;
            return no_slot;
        }
        const int slot = macro_key_slot(key);
        if (slot < 0)
            continue;
        repeat_slot = slot;
        cprintf("%d", slot + 1);
        set_cursor(col, row);
        show_cursor();
        return slot;
    }
}

// The notice appears only on the way into Greek mode; turning it off, or having the warning
// disabled, simply flips the value. Abandoning the menu counts as choosing normal entry.
int greek_mode_notice(int current)
{
    if (!WARN_FOR_GREEK_CHARS || current)
        return current ? 0 : 1;
    const int choice = notice_menu(
        9,
        "You have pressed <CTRL><SHIFT>G to turn on Greek character mode.\n"
        "Pressing <CTRL><SHIFT>G again will turn it off.\n"
        "(Note: this warning can be disabled/enabled from Options Menu 1)\n"
        "Press ? for help.",
        {"Select \rGreek character entry", "Select \rnormal character entry",
         "Do \rnot show this warning again"},
        "keystroke_shortcuts.htm#Greek_Character_Entry", 0);
    switch (choice) {
    case 0: return 1;
    case 2: WARN_FOR_GREEK_CHARS = 0; return 1;
    default: return 0;
    }
}

// Asks in both directions, with the menu starting on the mode not in use. Abandoning it keeps the
// current mode, while the third choice flips the mode and disables the notice.
int diacritic_mode_notice(int current)
{
    if (!WARN_FOR_NUMLOCK)
        return current ? 0 : 1;
    // The accented letters are code page 850 characters.
    const int choice = notice_menu(
        10,
        "<CTRL><SHIFT>N changes the diacritic character entry mode.\n"
        "(Note: this warning can be disabled/enabled from Options Menu 2)\n"
        "Press ? for help.",
        {"Select \rc\x8c" "rc\x96" "mfl\x88" "x/gr\x85" "v\x8a (<ALT>/<CTRL><ALT>)",
         "Select \x81ml\x84\x81t/\xa0" "c\xa3t\x82 (<ALT>/<CTRL><ALT>)",
         "Do \rnot show this warning again"},
        "keystroke_shortcuts.htm#Special_characters_and_accents", current ? 1 : 0);
    // In the items above, \xa0 ends its literal because a hex escape takes in every hex digit
    // after it, and the next letter is c.
    switch (choice) {
    case 0: return 1;
    case 1: return 0;
    case 2: WARN_FOR_NUMLOCK = 0; return current ? 0 : 1;
    default: return current;
    }
}

}  // namespace veldor
