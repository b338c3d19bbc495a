#include "console/option_menu.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "indexdata/colours.h"

namespace veldor {

namespace {

constexpr std::string_view option_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
constexpr int lines_per_column = 18;
constexpr int ABANDONED = 17;

}  // namespace

int option_line(int i, std::string_view text)
{
    const int row = 2 + i % lines_per_column;
    const int column = (i / lines_per_column) * screen_cols / 2;
    const char letter = option_letters[static_cast<std::size_t>(i) % option_letters.size()];
    cprintf("%h%n\x02%c\x01 - %s%n", (row << 8) + column, colour_two_column_menu, letter, text,
            colour_option_setting);
    return i + 1;
}

void show_yes_no(int value) { cprintf("%n%s", colour_option_setting, value ? "Yes" : "No"); }

int edit_field(std::string_view name, std::string& text, int limit)
{
    cprintf("\x0c%h%nThe current %n%s%n is %n%s%n%h%nEnter new text or press <ESCAPE> to delete",
            2 << 8, colour_information, colour_emphasis, name, colour_information,
            colour_emphasis, text, colour_information, 4 << 8, colour_edit_prompt);
    std::string typed;
    const KeyCode key = edit_line("or press <RETURN> to leave unchanged ==>", typed, 5, 0, limit,
                                  -1, 0, screen_cols, nullptr);
    if (key == KEY_ESCAPE) {
        text.clear();
        return ABANDONED;
    }
    if (key == KEY_ABANDON)
        return ABANDONED;
    if (!typed.empty())
        text = typed;
    return 0;
}

}  // namespace veldor
