#include "console/option_menu.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "sortmerge/collation_tables.h"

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

KeyCode ask_letter(char current, std::string_view what, std::string_view purpose, char last)
{
    cprintf("\x0c%nThe %s letter to be %s is currently \x02%c%n\n\nSelect new letter\n"
            "or press <return> to leave unchanged ==> \x0e",
            colour_information, what, purpose, current, colour_question);
    for (;;) {
        const KeyCode key = get_key(0, 0);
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
