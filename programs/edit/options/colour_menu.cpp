/*
 * Lets the user change the colours of the screen's roles in one palette at a time, and load, save
 * and assign palettes. The role lines come from one table, from which make_items generates a show
 * and a pick function each at compile time, followed by a few lines of other kinds. A pick runs
 * through pick_colour, which asks for the number, and set_role, which stores it both in the roles
 * in force and in the palette named by edited_palette. Keys for colour files go through
 * colour_file_key.
 */
#include "options/colour_menu.h"
#include "options/option_screen.h"

#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/option_menu.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <array>
#include <charconv>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view HELP_PAGE = "veldor_colour_setting_menu.htm";
constexpr int PROMPT_ROW = 22;
constexpr int IN_DEFAULT_FOLDER = 1;
constexpr int COLOUR_COUNT = 256;
constexpr int CURRENT_COLOUR_ROW = 19;
constexpr int COLOUR_ENTRY_ROW = 23;
// Above the entry row, which the editor clears when it asks again.
constexpr int OUT_OF_RANGE_ROW = 21;
// The slot of the dark-background switch among the roles.
constexpr int DARK_BACKGROUND_SLOT = 30;

// The roles in the order of the menu's lines A to 6.
struct RoleLine {
    std::string_view text;
    int slot;
    // Completes the sentence "The current colour for ... is number" on the screen of pick_colour,
    // so it is worded differently from the menu line.
    std::string_view name;
};

// Position and slot agree for the first thirty lines, 0 to 29. Slot 30 belongs to the
// dark-background switch, so the last two lines, at positions 30 and 31, have slots 31 and 32. Use
// the slot, not the position, to reach a colour.
constexpr std::array<RoleLine, 32> role_lines = {{
    {"Centred menus, feint ", 0, "Centred menus, feint"},
    {"Centred menus, bold ", 1, "Centred menus, bold"},
    {"Centred menus, inverted ", 2, "Centred menus, inverted"},
    {"Text being edited ", 3, "Text being edited"},
    {"Edit prompts ", 4, "Prompts"},
    {"Two-column menus ", 5, "Two-column menus"},
    {"Screen Clear (background) ", 6, "Screen clear"},
    {"Information ", 7, "Information messages"},
    {"Error messages", 8, "Error messages"},
    {"Prompts needing response ", 9, "Questions and requests"},
    {"Entries on screen ", 10, "Screen list"},
    {"Entries on screen ~~ ", 11, "Screen list ~~"},
    {"Entries on screen {} ", 12, "Screen list {}"},
    {"Entries on screen \\ ", 13, "Screen list \\"},
    {"Entries on screen ^^ ", 14, "Screen list ^^"},
    {"Commas between headings ", 15, "Screen list heading separator"},
    {"Comma/space before pages ", 16, "Screen list page separator"},
    {"Option settings ", 17, "Option settings"},
    {"Yank text ", 18, "Yank text"},
    {"Emphasized information ", 19, "Information text when emphasized"},
    {"Text for find/replace ", 20, "Text found on find/replace"},
    {"Popup menu background ", 21, "Background colour for popup menus"},
    {"Highlighted letters in menus ", 22, "Colour for selection character on popup menus"},
    {"Item selected on menus", 23, "Colour for selected item on popup menus"},
    {"Authority box ", 24, "Background colour for autocomplete window"},
    {"Authority list ", 25, "List colour for autocomplete window"},
    {"Authority pick ", 26, "Colour selected autocomplete text"},
    {"Print progress window ", 27, "Colour for popup windows to enter information"},
    {"Highlighted letter when selected ", 28,
     "Colour for selected charater on highlighted menu bar"},
    {"Information boxes ", 29, "Colour for popup windows to enter information"},
    {"Popup menu background 1 ", 31, "Background colour for popup menus - 2"},
    {"Popup menu background 2 ", 32, "Background colour for popup menus - 3"},
}};

// A role changed in the roles in force and in the palette being edited, so that the palette
// always holds what the screen shows.
void set_role(int slot, std::uint16_t value)
{
    colour_role(slot) = value;
    palettes[static_cast<std::size_t>(edited_palette)][static_cast<std::size_t>(slot)] = value;
}

// The line number is a template argument, so every role gets its own function without captures, as
// the item list needs.
template <int line>
void show_role()
{
    show_colour_sample(colour_role(role_lines[line].slot));
}

template <int line>
KeyCode pick_role()
{
    const RoleLine& role = role_lines[line];
    // pick_colour returns the colour it was given when the user abandons it, so the result can be
    // stored without a check.
    set_role(role.slot, pick_colour(colour_role(role.slot), role.name));
    return STAY_ON_SCREEN;
}

KeyCode ask_dark_background()
{
    // The switch is a yes/no value kept in a colour slot. Going through set_role stores it with
    // the edited palette, so each palette has its own.
    set_role(DARK_BACKGROUND_SLOT,
             static_cast<std::uint16_t>(ask_option_question(
                 dark_background, "Set to Yes if your colour scheme has a black or dark "
                                  "background\nor the No if it has a white or pale background")));
    return STAY_ON_SCREEN;
}

KeyCode load_version_8_colours()
{
    load_text_from_file("Select the VELDOR-8 colour options file to load ==>",
                        [](plat::fs::Stream& stream) {
                            // The order matters: the colours have to be loaded before
                            // store_palette takes them into the palette being edited.
                            load_version8_colours(stream);
                            store_palette(edited_palette);
                            return 0;
                        },
                        "*.col", IN_DEFAULT_FOLDER);
    return STAY_ON_SCREEN;
}

// The pack expands to 32 role lines, and four fixed lines make 36. A new role needs the size of
// role_lines raised, and the 36 both here and at items.
template <std::size_t... line>
constexpr std::array<OptionItem, 36> make_items(std::index_sequence<line...>)
{
    return {{
        {role_lines[line].text, show_role<line>, pick_role<line>}...,
        {"Dark coloured background? ", [] { show_yes_no(dark_background); }, ask_dark_background},
        {"Choose palette to edit ",
         [] { cprintf("%n\x02%d\x01", colour_two_column_menu, edited_palette + 1); },
         [] {
             choose_palette_to_edit();
             return STAY_ON_SCREEN;
         }},
        {"Load Version 8 colours ", nullptr, load_version_8_colours},
        {"Apply palette(s) to program area(s)", nullptr,
         [] {
             assign_palettes();
             return STAY_ON_SCREEN;
         }},
    }};
}

const std::array<OptionItem, 36> items = make_items(std::make_index_sequence<role_lines.size()>());

void draw_prompt()
{
    cprintf("%h%n\x01Press \x02<ESC>\x01 to save defaults\n\x02^L\x01 to load, \x02$\x01 to save "
            "colour files \x02?\x01 for help\nSelect as desired, press \x02<ENTER>\x01 when done "
            "==> ",
            PROMPT_ROW << 8, colour_question);
}

bool colour_file_key(KeyCode key)
{
    switch (key) {
    case KEY_LOAD_FILE:
        load_text_from_file("Select the colour options file to load ==>", load_colours, "*.co9",
                            IN_DEFAULT_FOLDER);
        return true;
    case KEY_ESCAPE: save_configuration_dialog("default9.co9", save_colours); return true;
    case '$':
    case KEY_TILDE:
        save_with_description("Name the file to save the colours ==>",
                              [](std::string_view path) {
                                  // Wrapped to supply the result that the named save expects; the
                                  // save of the defaults above takes save_colours as it is.
                                  save_colours(path);
                                  return 0;
                              },
                              "co9", colours_description, "colour definition file", "*.co9",
                              IN_DEFAULT_FOLDER);
        return true;
    default: return false;
    }
}

void draw_colour_table(std::uint16_t current, std::string_view name)
{
    // The number is passed twice, once as the colour to print in and once as the figure in the
    // text, so the sentence is its own sample.
    cprintf("%h%nThe current colour for %s is number %d\x0e", CURRENT_COLOUR_ROW << 8, current,
            name, current);
}

}  // namespace

// Prints at the cursor, so the text of the line has to be drawn first, as colour_line does.
void show_colour_sample(std::uint16_t value) { cprintf("%nXXXX %d", value, value); }

void colour_line(int line, std::string_view text, std::uint16_t value)
{
    option_line(line, text);
    show_colour_sample(value);
}

std::uint16_t pick_colour(std::uint16_t current, std::string_view name)
{
    clear_screen();
    set_cursor_shape(CURSOR_HIDDEN);
    // Sixteen columns of sixteen colours, filled downwards from row 2 and five characters apart:
    // colour 35 stands on row 2 + 3 = 5, column 2 * 5 = 10. The last row is 17, which leaves row
    // 19 free for the current colour.
    for (int i = 0; i < COLOUR_COUNT; ++i)
        cprintf("%h%n%3d", (2 + i % 16) << 8 | (i / 16) * 5, i, i);
    for (;;) {
        draw_colour_table(current, name);
        // Empty in each round, so a number that was refused does not come back in the field.
        std::string typed;
        const KeyCode key = edit_line("Enter number of required colour (F1 to exit) ==>", typed,
                                      {.row = COLOUR_ENTRY_ROW, .maximum = 3});
        set_cursor_shape(CURSOR_HIDDEN);
        set_colour(colour_information);
        if (key == KEY_ABANDON)
            return current;
        if (key == KEY_HELP) {
            show_help(HELP_PAGE);
            continue;
        }
        // An empty line or some other key is not an answer, and the question is put again;
        // KEY_ABANDON above is the way out without a choice.
        if (key != KEY_ENTER || typed.empty())
            continue;
        int value = 0;
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
        // The error has to be tested as well as the range: "abc" leaves value at 0, which would
        // otherwise pass as colour 0. "256" and "-5" parse but fail the range. Conversion stops at
        // the first character that is no digit, so "12x" counts as 12.
        if (error == std::errc{} && value >= 0 && value < COLOUR_COUNT)
            return static_cast<std::uint16_t>(value);
        cprintf("%h%n%d is out of range", OUT_OF_RANGE_ROW << 8, colour_error,
                static_cast<int>(text_to_int64(typed)));
    }
}

void colour_setting_menu()
{
    // Each visit starts on this palette, whichever one was being edited when the menu was last
    // left.
    edited_palette = two_column_menus_palette;
    // select_colours reads edited_palette when it is called, not when the menu is set up, so it
    // follows a palette chosen while the menu is open.
    run_option_screen({.title = " V E L D O R  C O L O U R  S E T T I N G  M E N U ",
                       .title_line_feeds = 0,
                       .items = items,
                       .draw_prompt = draw_prompt,
                       .help_page = HELP_PAGE,
                       .enter_key = KEY_ABANDON,
                       .file_key = colour_file_key,
                       .select_colours = [] { select_palette(edited_palette); }});
}

}  // namespace veldor
