#include "first_time_screen.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/message_box.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

namespace {

// A point's number stands at the left edge, bright; every text starts two columns in.
constexpr int TEXT_COLUMN = 2;

struct Line {
    int row;
    int column;
    std::string_view text;  // "\x02" and "\x01" turn bright on and off
};

// Everything above row 18, where the menu's box begins on a screen of 25 rows.
constexpr std::array<Line, 14> lines = {{
    {3, TEXT_COLUMN, "Please read this screen carefully even if you you have used VELDOR-8 before"},
    {5, 0, "\x02" "1" "\x01" " If you can't see the whole Greek alphabet here:"},
    {6, TEXT_COLUMN,
     "you will need to change the font to lucida console to use unicode characters."},
    {7, TEXT_COLUMN, "You can only do this when VELDOR is " "\x02" "NOT" "\x01" " running."},
    {8, TEXT_COLUMN, "To change the font or font size:"},
    {9, TEXT_COLUMN, "Use the menu below to display the help file."},
    {10, TEXT_COLUMN, "Choose \"Continue, show this screen again\""},
    {11, TEXT_COLUMN, "Exit VELDOR and follow the instructions in the help file"},
    {12, 0,
     "\x02" "2" "\x01"
     " If you want to change the screen height and width (number of characters)"},
    {13, TEXT_COLUMN, "you need to do this from the VELDOR startup screen."},
    {14, TEXT_COLUMN, "See \"Changing the screen size\" below"},
    {15, 0,
     "\x02" "3" "\x01" " You can also set the default position of the VELDOR screen on startup."},
    {16, TEXT_COLUMN, "See \"Help for startup screen position\" below"},
    {17, TEXT_COLUMN, "Use arrow keys or mouse to select from the menu below ==>"},
}};

// The Greek small letters alpha to omega, final sigma included, beside the line that asks
// whether they can be seen.
constexpr char16_t FIRST_GREEK = u'\u03B1';
constexpr char16_t LAST_GREEK = u'\u03C9';
constexpr int GREEK_ROW = 5;
constexpr int GREEK_COLUMN = 54;

// The menu's place, unless the screen is too short to hold it there; the note's box beside it.
constexpr int MENU_COLUMN = 2;
constexpr int MENU_ROW = 20;
constexpr int NOTE_COLUMN = 41;
constexpr int NOTE_ROW = 20;

const std::vector<std::string> items = {"See help for changing \rfont",
                                        "See help for changing \rscreen size",
                                        "See help for startup screen \rposition", "Continue"};
// The page each help item opens, in item order.
constexpr std::array<std::string_view, 3> help_pages = {
    "veldor_installation_help.htm#Changing_the_font",
    "intro_screen_help.htm#Changing_the_screen_size_",
    "veldor_installation_help.htm#Positioning_the_VELDOR_window"};

void draw_screen()
{
    clear_screen();
    // The text without intensity, so that the bright numbers and "NOT" stand out in every
    // palette.
    const std::uint16_t text = colour_information & static_cast<std::uint16_t>(~0x08);
    cprintf("%h%nVELDOR-8 FIRST TIME STARTUP SCREEN%n", 1 * 256 + TEXT_COLUMN,
            colour_menu_inverted, text);
    for (const Line& line : lines)
        cprintf("%h%s", line.row * 256 + line.column, line.text);
    for (char16_t letter = FIRST_GREEK; letter <= LAST_GREEK; ++letter)
        put_cell_wide(GREEK_COLUMN + (letter - FIRST_GREEK), GREEK_ROW, letter, -1);
}

// The browser may take a while to start and may open behind this window: say so while it
// starts, without holding the user up for a key.
void open_help(std::string_view page)
{
    MessageBox note;
    MessageBoxGuard note_guard{note};
    message_box_create(note,
                       "Please note that the help file may\nappear behind the current window",
                       colour_information_box, NOTE_COLUMN, NOTE_ROW);
    show_help(page);
}

}  // namespace

void first_time_startup_screen()
{
    draw_screen();
    PopupMenu menu;
    PopupMenuGuard menu_guard{menu};
    // A menu that would reach the last two rows is lifted well above them, over the text; on
    // a short screen it goes as low as it can stay whole instead.
    const int row = std::min(MENU_ROW, screen_rows - 2 - static_cast<int>(items.size()));
    popup_menu_create(menu, items,
                      {.column = MENU_COLUMN, .row = row, .help_page = "intro_screen_help.htm"});
    int chosen = 0;
    for (;;) {
        chosen = popup_menu_run(menu, chosen, true, false);
        if (chosen < 0 || chosen >= static_cast<int>(help_pages.size()))
            return;
        open_help(help_pages[static_cast<std::size_t>(chosen)]);
    }
}

}  // namespace veldor
