/*
 * Edits the code tables sent per heading level, one half of a table at a time. Both screens work
 * alike: they show an explanation, wait for a key, list twenty rows, take a row number and edit
 * that row. The wrap-over screen adds HEADING_LEVELS to the number, so its row 0 belongs to level
 * 0. The level screen opens it with W and looks at the key it returns: F1 closes both screens,
 * Enter comes back to the level rows. The edits go directly into the option tables, so there is no
 * step that stores or undoes them.
 */
#include "layout_menus/level_code_tables.h"

#include "features/code_entry.h"
#include "features/code_notation.h"
#include "options/layout_options.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/option_menu.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace veldor {

namespace {

constexpr int TABLE_ROWS_SHOWN = 20;
constexpr int TEXT_COLUMN = 3;
constexpr int QUESTION_ROW = 21;
constexpr int EDIT_ROW = 22;
constexpr int ROW_NUMBER_MAX = 18;
constexpr int ROW_TEXT_LIMIT = 78;

// The two texts of one table: `level` goes with its first twenty rows, `wrap_over` with the twenty
// after them.
struct Explanations {
    std::string_view level;
    std::string_view wrap_over;
};

// Each begins with a blank line; every line ends with a line break.
constexpr std::array<Explanations, 3> explanations = {{
    {"\nThis table shows what will be sent to the printer (or the word processor file)\n"
     "before an indented heading of each level.  0 shows what will be sent \n"
     "instead of spaces before main headings, 1 shows what will be sent before\n"
     "before the first level of subheading, and so on.\n"
     "Note that any text or control codes necessary to form the left margin can be\n"
     "entered separately (option Q)\n\n",
     "\nThis table shows what will be sent to the printer (or the word processor file)\n"
     "before an indented heading of each level when the line has wrapped over from\n"
     "the right margin.  Note that the text entered should not include that\n"
     "needed to form the left margin.  This should be entered in option M\n\n"},
    {"\nThis table shows what will be sent to the printer (or the word processor file)\n"
     "at the end of the line after an indented heading of each level.  0 shows what\n"
     "will be sent after main headings, 1 shows what will be sent after the first\n"
     "level of subheading, and so on.\n\n",
     "\nThis table shows what will be sent to the printer (or the word processor file)\n"
     "at the end of a line at each level when the line has wrapped over from\n"
     "the right margin.\n\n"},
    {"\nThis table shows what will be sent to the printer (or the word processor file)\n"
     "between the entry and the pages after an indented heading of each level.  0 shows what\n"
     "will be sent after main headings, 1 shows what will be sent after the first\n"
     "level of subheading, and so on.\n\n",
     "\nThis table shows what will be sent to the printer (or the word processor file)\n"
     "between the entry and the pages after an indented heading of each level,\n"
     " when the line has wrapped over at the right margin. 0 shows what\n"
     "will be sent after main headings, 1 shows what will be sent after the first\n"
     "level of subheading, and so on.\n\n"},
}};

// Gives the table itself, not a copy, so an edit made through the reference changes the option.
// The default case serves `indentation`.
LevelTable& rows_of(LevelCodeTable table)
{
    switch (table) {
    case LevelCodeTable::line_end: return END_TABLE;
    case LevelCodeTable::entry_page: return ENTRY_PAGE_TABLE;
    default: return IND_TABLE;
    }
}

const Explanations& explanation_of(LevelCodeTable table)
{
    // The enum values 0, 1 and 2 are the indexes, so a new table needs its texts at the matching
    // place in the array.
    return explanations[static_cast<std::size_t>(table)];
}

// The explanation until a key, then twenty rows of the table from `first_row`.
void show_rows(std::string_view explanation, const LevelTable& rows, std::size_t first_row)
{
    clear_screen();
    cprintf("%n%s", colour_information, explanation);
    // Without this wait the next clear would wipe the explanation before it could be read. Both
    // editors call show_rows in their loops, so the explanation comes up again after each edit.
    press_any_key("");
    clear_screen();
    for (int i = 0; i < TABLE_ROWS_SHOWN; ++i) {
        // The number shown counts from 0 whatever `first_row` is: table row 23 is listed as 3 on
        // the wrap-over screen. It stands one screen row lower than its number, as row 0 of the
        // screen stays empty.
        cprintf("%h%n%d ", (i + 1) << 8, colour_information, i);
        set_cursor(TEXT_COLUMN, i + 1);
        write_inverse_text(codes_to_text(rows[first_row + static_cast<std::size_t>(i)],
                                         LEVEL_TABLE_ROOM - 1));
    }
}

// The row a typed text names: a number 0-19 that begins with a digit, or -1.
int typed_row(std::string_view typed)
{
    // "7x" gives 7, while "20", "x7" and "-1" give -1. A number too large for an int is refused
    // too, because from_chars then leaves the -1 set here.
    int row = -1;
    if (typed.empty() || typed[0] < '0' || typed[0] > '9')
        return -1;
    std::from_chars(typed.data(), typed.data() + typed.size(), row);
    return row >= 0 && row < TABLE_ROWS_SHOWN ? row : -1;
}

void edit_row(std::string& row, std::string_view typed)
{
    // `typed` serves the prompt alone; the caller has already chosen the row. The wording
    // "before/after" fits the several tables that share this prompt.
    edit_code_text("Enter the string to be sent before/after heading level number " +
                       std::string(typed) + " ==> ",
                   row, ROW_TEXT_LIMIT);
}

}  // namespace

void edit_level_code_table(LevelCodeTable table)
{
    LevelTable& rows = rows_of(table);
    for (;;) {
        show_rows(explanation_of(table).level, rows, 0);
        cprintf("%h%nEnter number to change, <ENTER> when finished,", QUESTION_ROW << 8,
                colour_question);
        std::string typed;
        const KeyCode key =
            edit_line("or enter W to set indents/end codes of wrap-over lines ==>", typed,
                      {.row = EDIT_ROW, .maximum = ROW_NUMBER_MAX});
        if (key == KEY_ABANDON || (key == KEY_ENTER && typed.empty()))
            return;
        if (typed == "W" || typed == "w") {
            // F1 in the wrap-over screen ends this one as well. After Enter the loop starts again
            // with the level rows.
            if (edit_wrap_code_table(table) == KEY_ABANDON)
                return;
            continue;
        }
        // A text that names no row is passed over without a message, and the screen is drawn
        // again.
        if (const int row = typed_row(typed); row >= 0)
            edit_row(rows[static_cast<std::size_t>(row)], typed);
    }
}

int edit_wrap_code_table(LevelCodeTable table)
{
    LevelTable& rows = rows_of(table);
    for (;;) {
        // Starting at HEADING_LEVELS, the twenty rows shown are the second half, up to the last
        // row of the table.
        show_rows(explanation_of(table).wrap_over, rows, HEADING_LEVELS);
        std::string typed;
        const KeyCode key = edit_line("Enter number to change, press <ENTER> when finished ==>",
                                      typed, {.row = EDIT_ROW, .maximum = ROW_NUMBER_MAX});
        // The key is returned so that edit_level_code_table can tell whether to close too.
        if (key == KEY_ABANDON || (key == KEY_ENTER && typed.empty()))
            return key;
        // The same offset as in the listing: typing 3 edits row 23, the wrap-over row of level 3.
        if (const int row = typed_row(typed); row >= 0)
            edit_row(rows[HEADING_LEVELS + static_cast<std::size_t>(row)], typed);
    }
}

}  // namespace veldor
