/*
 * Turns the screen into trimmed rows of text and decides which of them are still to be printed
 * when a program ends. LastWordsWatch::read_input stores the screen before it takes a record,
 * program_ends freezes the final one, and words compares the two.
 */
#include "platform/last_words.h"

#include "platform/code_pages.h"

#include <algorithm>

namespace veldor::plat::con {

std::vector<std::string> screen_text(const Device& screen)
{
    const Rect area = screen.window();
    std::vector<Cell> cells(static_cast<std::size_t>(std::max(area.width(), 0)));
    std::vector<std::string> rows;
    for (int row = area.top; row <= area.bottom; ++row) {
        screen.read_cells(area.left, row, cells);
        std::string text;
        for (const Cell& cell : cells)
            cp::append_utf8(text, cell.ch == 0 ? u' ' : cell.ch);
        // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(std::move(text));
    }
    return rows;
}

std::string last_words(const std::vector<std::string>& seen, const std::vector<std::string>& now)
{
    if (now == seen)
        return {};
    std::string words;
    for (const std::string& row : now)
        if (!row.empty())
            words += row + '\n';
    return words;
}

void LastWordsWatch::program_ends()
{
    if (!left_)
        left_ = screen_text(console_);
}

std::string LastWordsWatch::words() const
{
    return last_words(seen_, left_ ? *left_ : screen_text(console_));
}

InputRecord LastWordsWatch::read_input()
{
    seen_ = screen_text(console_);
    return console_.read_input();
}

void note_program_end()
{
    if (auto* watch = dynamic_cast<LastWordsWatch*>(installed_device()))
        watch->program_ends();
}

}  // namespace veldor::plat::con
