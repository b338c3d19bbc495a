// The editor of the character tables: a page of 128 codes at a time, each with its
// character and the character its entry holds, and a prompt for the entry to change.

#include "console/formatted_output.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/screen.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_menus.h"

#include <string>

namespace veldor {

namespace {

constexpr int PAGE_CODES = 128;
constexpr int FIRST_TABLE_ROW = 3;
constexpr int PROMPT_ROW = 20;
constexpr int NUMBER_CHARS = 3;
// Shown for an entry of 1: the character is skipped in sort keys.
constexpr char16_t SKIPPED_MARK = 9674;

void show_page(const ByteTable& table, int page)
{
    for (int i = 0; i < PAGE_CODES; ++i) {
        const int code = page * PAGE_CODES + i;
        const int column = 10 * (i / 16);
        const int row = FIRST_TABLE_ROW + i % 16;
        set_cursor(column, row);
        cprintf("%-4d", code);
        put_cell(column + 4, row, static_cast<char>(code), -1);
        const std::uint8_t value = table[static_cast<std::size_t>(code)];
        if (value == 1)
            put_cell_wide(column + 5, row, SKIPPED_MARK, -1);
        else
            put_cell(column + 5, row, static_cast<char>(value), -1);
    }
}

// The number at the start of `text`; -1 when it does not start with a digit.
int leading_number(std::string_view text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return -1;
    int value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Asks for the new value of entry `code`.
void edit_entry(ByteTable& table, int code)
{
    set_cursor(0, PROMPT_ROW);
    clear_to_bottom();
    cprintf("You are about redefine the translation of character number %d\nwhich is ", code);
    put_char(static_cast<char>(code));
    cprintf("\nEnter decimal ASCII code required for the translated character");
    std::string text;
    const KeyCode key =
        edit_line("or the character preceded by ' or <ENTER> to leave unchanged ==>", text,
                  {.row = PROMPT_ROW + 3, .maximum = NUMBER_CHARS});
    if (key == KEY_ABANDON)
        return;
    int value = leading_number(text);
    if (value < 0 && text.size() >= 2 && text[0] == '\'')
        value = static_cast<unsigned char>(text[1]);
    if (value >= 0 && value <= 255)
        table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(value);
}

}  // namespace

void edit_character_table(ByteTable& table)
{
    int page = 0;
    for (;;) {
        clear_screen();
        show_page(table, page);
        set_cursor(0, PROMPT_ROW);
        clear_to_bottom();
        std::string text;
        const KeyCode key =
            edit_line("Enter number to edit, P to toggle page, <ENTER> when done ==> ", text,
                      {.row = PROMPT_ROW, .maximum = NUMBER_CHARS});
        if (key == KEY_ABANDON)
            return;
        if (!text.empty() && (text[0] == 'P' || text[0] == 'p')) {
            page = 1 - page;
            continue;
        }
        // Entry 0 ends every key and is never edited.
        const int code = leading_number(text);
        if (code >= 1 && code <= 255)
            edit_entry(table, code);
        else if (key == KEY_ENTER)
            return;
    }
}

void edit_translation_table()
{
    clear_screen();
    cprintf("Press W to edit word-by-word table, L for letter-by-letter table,\n"
            "F for first letter table ==> ");
    switch (wait_option_key("WLF\r\x11", KEY_ABANDON)) {
    case 'W': edit_character_table(WBW_TABLE); break;
    case 'L': edit_character_table(LBL_TABLE); break;
    case 'F': edit_character_table(FIRST_LETTER_TABLE); break;
    default: break;
    }
}

}  // namespace veldor
