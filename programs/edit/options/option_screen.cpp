/*
 * Runs any option screen from its description: draw everything, wait for one allowed key, act on
 * it, and start again. A key is tried first as an ending key, then as a file key, then as a line
 * letter, and the screen ends when an action returns something other than STAY_ON_SCREEN. The full
 * redraw on each round is what brings new values and a screen covered by a dialog up to date.
 */
#include "options/option_screen.h"

#include "console/formatted_output.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"

#include <string>

namespace veldor {

namespace {

// The colours of the general options' questions: the question, the answer highlighted, its
// hot letter.
constexpr std::uint16_t QUESTION_COLOUR = 143;
constexpr std::uint16_t QUESTION_HIGHLIGHT = 160;
constexpr std::uint16_t QUESTION_HOT = 138;

// Takes one letter per line, so four lines allow A to D, plus the keys common to the screens. Each
// key is stored as a single char, so a code added here must fit in one.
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

void draw_option_screen(const OptionScreen& screen)
{
    // The palette is set before anything is drawn, the screen's own choice taking precedence.
    if (screen.select_colours)
        screen.select_colours();
    else
        select_palette(two_column_menus_palette);
    clear_screen();
    // Hidden while the lines are written, then shown again once the prompt has put the cursor in
    // its place.
    set_cursor_shape(CURSOR_HIDDEN);
    centred_line(colour_menu_inverted, screen.title, screen.title_line_feeds);
    const int lines = static_cast<int>(screen.items.size());
    for (int i = 0; i < lines; ++i)
        option_item(i, lines, screen.items[static_cast<std::size_t>(i)].line,
                    screen.items[static_cast<std::size_t>(i)].show);
    screen.draw_prompt();
    set_cursor_shape(CURSOR_INSERT);
}

}  // namespace

KeyCode run_option_screen(const OptionScreen& screen)
{
    const std::string keys = allowed_keys(screen);
    for (;;) {
        draw_option_screen(screen);
        // The lambda limits the life of the redraw object to the wait for a key. Once a key is
        // taken it is gone, so a resize during a dialog does not draw this screen over it.
        const KeyCode key = [&] {
            const RedrawOnResize redraw{[&] { draw_option_screen(screen); }};
            return option_menu_keys(keys, screen.enter_key, screen.help_page);
        }();
        if (key == KEY_ABANDON || key == KEY_ENTER)
            return key;
        if (screen.file_key && screen.file_key(key))
            continue;
        const std::size_t line = option_letters.find(static_cast<char>(key));
        // An unknown key gives npos, which is larger than any line count, so one comparison covers
        // both that and a letter beyond the last line.
        if (line >= screen.items.size() || !screen.items[line].run)
            continue;
        if (const KeyCode ending = screen.items[line].run(); ending != STAY_ON_SCREEN)
            return ending;
    }
}

int ask_option_question(int current, std::string_view question)
{
    // Any non-zero value counts as Yes, so a stored 5 would highlight Yes and come back as 1 or 0.
    return ask_yes_no(current != 0 ? 1 : 0, question, QUESTION_COLOUR, QUESTION_HIGHLIGHT,
                      QUESTION_HOT, HELP_PAGE_NOT_READY);
}

void ask_flag(std::int16_t& flag, std::string_view question)
{
    flag = static_cast<std::int16_t>(ask_option_question(flag, question));
}

void show_bright_number(std::int64_t value) { cprintf("\x02%w\x01", value); }

}  // namespace veldor
