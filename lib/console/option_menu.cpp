#include "console/option_menu.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "sortmerge/collation_tables.h"

#include <algorithm>
#include <string>

namespace veldor {

namespace {

constexpr int LINES_PER_COLUMN = 18;
constexpr int FIRST_LINE_ROW = 2;
constexpr std::size_t NTH_STRING_LIMIT = 99;

template <typename Text, typename Put>
void write_inverse(const Text& text, Put put)
{
    const std::uint16_t colour = inverse_colour(colour_option_setting);
    for (const auto c : text) {
        if (cursor_col >= screen_cols - 1)
            break;
        put(c, colour);
        ++cursor_col;
    }
}

// What `show` writes from (column, row), found without drawing anything.
std::u16string value_text(void (*show)(), int column, int row)
{
    std::u16string text;
    set_cursor(column, row);
    const OutputClip nothing{-1, &text};
    show();
    return text;
}

std::string_view without_end_blanks(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The line's text as drawn before a value `width` wide that begins with a blank or not, in
// `room` cells: as it stands when the two fit; else without the blanks it ends with, and with
// one to keep a value that brings none apart; then cut at its end for a short value. A long
// value is cut instead, after the whole text.
std::string text_before_value(std::string_view text, int width, bool spaced, int room)
{
    const std::string_view bare = without_end_blanks(text);
    const std::string apart = spaced || bare.size() < text.size() ? "" : " ";
    if (static_cast<int>(text.size() + apart.size()) + width <= room)
        return std::string(text) + apart;
    const int gap = spaced ? 0 : 1;
    if (width > room / 2)
        return std::string(text) + apart;
    const int kept = std::clamp(room - width - gap, 0, static_cast<int>(bare.size()));
    return std::string(bare.substr(0, static_cast<std::size_t>(kept))) + std::string(gap, ' ');
}

}  // namespace

int option_line_row(int line) { return FIRST_LINE_ROW + line % LINES_PER_COLUMN; }

int option_line_column(int line) { return line / LINES_PER_COLUMN * screen_cols / 2; }

int option_line(int line, std::string_view text)
{
    const char letter =
        line >= 0 && static_cast<std::size_t>(line) < option_letters.size()
            ? option_letters[static_cast<std::size_t>(line)]
            : ' ';
    cprintf("%h%n\x02%c\x01 - %s%n", option_line_row(line) * 256 + option_line_column(line),
            colour_two_column_menu, letter, text, colour_option_setting);
    return line + 1;
}

int option_item(int line, int lines, std::string_view text, void (*show)())
{
    const int first = option_line_column(line);
    // The right column begins at the middle of the screen; a blank keeps a line of the left one
    // apart from the line beside it.
    const bool line_beside = first == 0 && line + LINES_PER_COLUMN < lines;
    const int last = line_beside ? screen_cols / 2 - 2 : screen_cols - 1;
    std::string label(text);
    if (show) {
        const int value_column = first + 4 + static_cast<int>(without_end_blanks(text).size());
        const std::u16string value = value_text(show, value_column, option_line_row(line));
        label = text_before_value(text, static_cast<int>(value.size()),
                                  !value.empty() && value.front() == u' ', last + 1 - (first + 4));
    }
    const OutputClip clip{last};
    option_line(line, label);
    if (show)
        show();
    return line + 1;
}

KeyCode ask_letter(char current, std::string_view what, std::string_view purpose, char last)
{
    cprintf("\x0c%nThe %s letter to be %s is currently \x02%c%n\n\nSelect new letter\n"
            "or press <return> to leave unchanged ==> \x0e",
            colour_information, what, purpose, current, colour_question);
    for (;;) {
        const KeyCode key = await_key();
        if (key == KEY_ENTER)
            return static_cast<unsigned char>(current);
        if (key < 0 || key > 255)
            continue;
        const KeyCode letter = FIRST_LETTER_TABLE[static_cast<std::size_t>(key)];
        if (letter >= 'A' && letter <= static_cast<unsigned char>(last))
            return letter;
    }
}

void show_option_key(KeyCode key)
{
    cprintf("%n%c", colour_option_setting, key == '[' ? '?' : key);
}

void show_yes_no(int flag) { cprintf("%n%s", colour_option_setting, flag ? "Yes" : "No"); }

void show_nth_string(std::string_view list, int n)
{
    std::string text;
    cprintf("%n %s", colour_option_setting, nth_string(list, n, text));
}

std::string& nth_string(std::string_view list, int n, std::string& output)
{
    output.clear();
    std::size_t start = 0;
    for (int i = 0; i < n && start < list.size(); ++i) {
        const std::size_t end = list.find('\0', start);
        start = end == std::string_view::npos ? list.size() : end + 1;
    }
    if (n < 0 || start >= list.size())
        return output;
    const std::string_view text = list.substr(start, list.find('\0', start) - start);
    for (const char c : text)
        if (c != '\r' && output.size() < NTH_STRING_LIMIT)
            output.push_back(c);
    return output;
}

void write_inverse_text(std::string_view text)
{
    write_inverse(text, [](char c, std::uint16_t colour) { put_char_here(c, colour); });
}

void put_wide_text_inverse(std::u16string_view text)
{
    write_inverse(text, [](char16_t c, std::uint16_t colour) { put_char_wide_here(c, colour); });
}

}  // namespace veldor
