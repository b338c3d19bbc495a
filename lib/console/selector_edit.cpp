/*
 * Redraws the whole row before each key is read, so the screen follows the string after each
 * change. Text keys and Backspace change the caller's string at once. Any other key leaves the
 * loop with the string as it then stands, so a caller that wants to cancel must keep its own copy.
 */
#include "console/selector_edit.h"

#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr KeyCode FIRST_TEXT_KEY = 32;
constexpr KeyCode LAST_TEXT_KEY = 255;

// The prompt and as much of the text's end as fits the row, the cursor after it.
void draw(std::string_view prompt, const std::string& text, int row)
{
    int col = 0;
    for (; col < screen_cols && static_cast<std::size_t>(col) < prompt.size(); ++col)
        put_cell(col, row, prompt[static_cast<std::size_t>(col)], colour_edit_prompt);
    // The extra column leaves a blank after the prompt. On 80 columns a prompt of 10 characters
    // puts the text at column 11 with 80 - 1 - 11 = 68 cells, so the cursor after it is in column
    // 79 at most.
    col = std::min<int>(col + 1, screen_cols - 1);
    const std::size_t room = static_cast<std::size_t>(std::max(screen_cols - 1 - col, 0));
    const std::string_view shown =
        std::string_view(text).substr(text.size() > room ? text.size() - room : 0);
    clear_rect_in_colour(colour_edit_text, col, row, screen_cols - 1, row);
    for (std::size_t i = 0; i < shown.size(); ++i)
        put_cell(col + static_cast<int>(i), row, shown[i], colour_edit_text);
    set_cursor(col + static_cast<int>(shown.size()), row);
    show_cursor();
}

}  // namespace

int edit_selector_line(std::string_view prompt, std::string& text, int row, std::size_t max)
{
    if (text.size() > max)
        text.resize(max);
    for (;;) {
        draw(prompt, text, row);
        const KeyCode key = get_key(0, 0);
        if (key == KEY_BACKSPACE) {
            if (!text.empty())
                text.pop_back();
        } else if (key >= FIRST_TEXT_KEY && key <= LAST_TEXT_KEY && key != KEY_BACKSPACE) {
            // A key typed into a full text is dropped and the edit goes on.
            if (text.size() < max)
                text += static_cast<char>(key);
        } else {
            return key;
        }
    }
}

}  // namespace veldor
