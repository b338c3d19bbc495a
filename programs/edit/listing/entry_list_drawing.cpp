// The rows of the list screens: one entry line, the line that closes the list, the rules and
// the status line of the inspect screen.
#include "listing/entry_list.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/entry_display.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int TOP_RULE_ROW = 3;
constexpr char16_t UP_ARROW = u'\u2191';
constexpr char16_t DOWN_ARROW = u'\u2193';
constexpr char INSPECT_RULE = '\xC4';
constexpr char16_t BOX_RULE = u'\u2500';

void clear_rows(int from, int to)
{
    for (int row = std::max(from, 0); row <= to; ++row)
        clear_rect_in_colour(colour_background, 0, row, screen_cols - 1, row);
}

void draw_number(int row, std::int32_t entry)
{
    const std::string number = int64_to_text(entry);
    const int width = entry_number_width(entry);
    for (int col = 0; col < width; ++col)
        put_cell(col, row,
                 col < static_cast<int>(number.size()) ? number[static_cast<std::size_t>(col)]
                                                       : ' ',
                 colour_information);
}

// The entry's text from `column` on `row`; the next free row, or minus the row when it ran
// into the bottom rule (its rows are then wiped).
int draw_text(int row, std::string_view text, bool bright, int column)
{
    set_cursor(column, row);
    return show_entry_text(text, bright, colour_entry, colour_entry_tilde, colour_entry_braces,
                           colour_entry_backslash, column);
}

// Byte 196 is the box rule whatever the code page (in 1252 it would be a letter).
void draw_rule(int row, char16_t end, char rule)
{
    put_cell_wide(0, row, end, colour_information);
    for (int col = 1; col < screen_cols - 1; ++col) {
        if (rule == INSPECT_RULE)
            put_cell_wide(col, row, BOX_RULE, colour_information);
        else
            put_cell(col, row, rule, colour_information);
    }
    put_cell_wide(screen_cols - 1, row, end, colour_information);
}

}  // namespace

int show_listed_entry(int row, std::int32_t entry, std::int32_t highlight, std::string_view text,
                      int text_column)
{
    if (row < 0 || row >= screen_rows - 2)
        return -row;
    // A deep run of shared headings may not push the text off the screen.
    const int column =
        std::min(text_column == 0 ? entry_number_width(entry) : text_column, screen_cols - 2);
    const bool bright = highlight == 0 || highlight == entry;
    clear_rows(row, row);
    const int next = draw_text(row, text, bright, column);
    if (next < 0)
        return -row;
    // Drawn again on cleared rows, so that nothing of an earlier screen stays beside the text
    // on its continuation rows.
    clear_rows(row, next - 1);
    draw_number(row, entry);
    draw_text(row, text, bright, column);
    return next;
}

void clear_list_rows(int row) { clear_rows(row, screen_rows - 3); }

void show_list_end(std::string_view text, int row)
{
    clear_list_rows(row);
    if (row < 0 || row > screen_rows - 3)
        return;
    for (int col = 0; col < screen_cols && col < static_cast<int>(text.size()); ++col)
        put_cell(col, row, text[static_cast<std::size_t>(col)], colour_information);
}

void draw_bottom_rule(char rule) { draw_rule(screen_rows - 2, DOWN_ARROW, rule); }

void show_inspect_status()
{
    clear_rows(2, 2);
    cprintf("%h%nPress %n<PgUp>%n or %n<PgDn>%n, %n<CTRL>U%n Menu, %nF4%n Add Entries, Enter "
            "%n??%n or %n???%n for help",
            2 << 8, colour_information, colour_emphasis, colour_information, colour_emphasis,
            colour_information, colour_emphasis, colour_information, colour_emphasis,
            colour_information, colour_emphasis, colour_information, colour_emphasis,
            colour_information);
    draw_rule(TOP_RULE_ROW, UP_ARROW, INSPECT_RULE);
    draw_bottom_rule(INSPECT_RULE);
}

}  // namespace veldor
