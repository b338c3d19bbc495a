#include "options/option_screen.h"

#include "console/formatted_output.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The colours of the general options' questions: the question, the answer highlighted, its
// hot letter.
constexpr std::uint16_t QUESTION_COLOUR = 143;
constexpr std::uint16_t QUESTION_HIGHLIGHT = 160;
constexpr std::uint16_t QUESTION_HOT = 138;

std::string allowed_keys(const OptionScreen& screen)
{
    std::string keys(option_letters.substr(0, screen.items.size()));
    keys += "$~";
    keys += static_cast<char>(KEY_ESCAPE);
    keys += static_cast<char>(KEY_ABANDON);
    keys += static_cast<char>(KEY_ENTER);
    keys += static_cast<char>(KEY_LOAD_FILE);
    return keys;
}

// The cells a line's value could run over past its column: the rest of its row and the row
// below, kept to be put back.
class CellsPastColumn {
public:
    CellsPastColumn(int last_column, int row) : last_(last_column), row_(row)
    {
        if (last_ + 1 < screen_cols)
            rest_ = take(last_ + 1, row_, screen_cols - 1);
        if (row_ + 1 < screen_rows)
            below_ = take(0, row_ + 1, screen_cols - 1);
    }

    void put_back() const
    {
        if (!rest_.empty())
            write_screen_rect(last_ + 1, row_, screen_cols - 1, row_, rest_);
        if (!below_.empty())
            write_screen_rect(0, row_ + 1, screen_cols - 1, row_ + 1, below_);
    }

private:
    static std::vector<WideCell> take(int left, int row, int right)
    {
        std::vector<WideCell> cells(static_cast<std::size_t>(right - left + 1));
        read_screen_rect(left, row, right, row, cells);
        return cells;
    }

    int last_;
    int row_;
    std::vector<WideCell> rest_;
    std::vector<WideCell> below_;
};

// A line and its value, kept inside the line's column: a short value that would run past the
// column (over the other column, or wrapped onto the row below) is drawn further left, over the
// end of the line's own text; a long one is cut at the column's end.
void draw_option_item(int index, const OptionItem& item, bool two_columns)
{
    const int row = option_line_row(index);
    const int first = option_line_column(index);
    // The right column begins at the middle of the screen; a blank keeps the left one apart.
    const int last = first == 0 && two_columns ? screen_cols / 2 - 2 : screen_cols - 1;
    const CellsPastColumn kept(last, row);
    option_line(index, item.line);
    if (!item.show)
        return;
    const int value_column = cursor_col;
    item.show();
    const int ran_past = (cursor_row - row) * screen_cols + cursor_col - (last + 1);
    if (ran_past <= 0)
        return;
    kept.put_back();
    // A long value (a path) is cut instead, so that the line's own text stays readable.
    const int room = last + 1 - (first + 4);
    if (last + 1 - value_column + ran_past > room / 2)
        return;
    const int start = value_column - ran_past;
    set_cursor(start, row);
    item.show();
    kept.put_back();
    // A blank between the line's text and a value that does not begin with one.
    std::array<WideCell, 2> cells{};
    if (read_screen_rect(start - 1, row, start, row, cells) &&
        cells[1].ch != u' ')
        put_cell_wide(start - 1, row, u' ', cells[0].attr);
}

void draw_option_screen(const OptionScreen& screen)
{
    if (screen.select_colours)
        screen.select_colours();
    else
        select_palette(two_column_menus_palette);
    clear_screen();
    set_cursor_shape(CURSOR_HIDDEN);
    centred_line(colour_menu_inverted, screen.title, screen.title_line_feeds);
    const bool two_columns = option_line_column(static_cast<int>(screen.items.size()) - 1) > 0;
    for (std::size_t i = 0; i < screen.items.size(); ++i)
        draw_option_item(static_cast<int>(i), screen.items[i], two_columns);
    screen.draw_prompt();
    set_cursor_shape(CURSOR_INSERT);
}

}  // namespace

KeyCode run_option_screen(const OptionScreen& screen)
{
    const std::string keys = allowed_keys(screen);
    for (;;) {
        draw_option_screen(screen);
        const KeyCode key = [&] {
            const RedrawOnResize redraw{[&] { draw_option_screen(screen); }};
            return option_menu_keys(keys, screen.enter_key, screen.help_page);
        }();
        if (key == KEY_ABANDON || key == KEY_ENTER)
            return key;
        if (screen.file_key && screen.file_key(key))
            continue;
        const std::size_t line = option_letters.find(static_cast<char>(key));
        if (line >= screen.items.size() || !screen.items[line].run)
            continue;
        if (const KeyCode ending = screen.items[line].run(); ending != STAY_ON_SCREEN)
            return ending;
    }
}

int ask_option_question(int current, std::string_view question)
{
    return ask_yes_no(current != 0 ? 1 : 0, question, QUESTION_COLOUR, QUESTION_HIGHLIGHT,
                      QUESTION_HOT, HELP_PAGE_NOT_READY);
}

void ask_flag(std::int16_t& flag, std::string_view question)
{
    flag = static_cast<std::int16_t>(ask_option_question(flag, question));
}

void show_bright_number(std::int64_t value) { cprintf("\x02%w\x01", value); }

}  // namespace veldor
