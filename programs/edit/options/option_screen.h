#pragma once
// What vd9main's option screens share: a title, up to 36 lettered lines with their current
// values in two columns, a prompt, and the keys every screen takes besides its lines (load,
// save as default, save under a name, Enter and F1).

#include "console/key_codes.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace veldor {

// What a line's action gives to stay on its screen; any other key ends the screen with it.
inline constexpr KeyCode STAY_ON_SCREEN = 0;

struct OptionItem {
    std::string_view line;
    // Writes the current value after the line; none for lines without one.
    void (*show)() = nullptr;
    // STAY_ON_SCREEN, or the key that ends the screen (another screen's ending key).
    KeyCode (*run)() = nullptr;
};

struct OptionScreen {
    std::string_view title;
    int title_line_feeds = 0;
    std::span<const OptionItem> items;
    // The prompt under the lines, with the cursor left after it.
    void (*draw_prompt)() = nullptr;
    std::string_view help_page;
    // What Enter gives: KEY_ABANDON to leave like F1, or KEY_ENTER.
    KeyCode enter_key = KEY_ABANDON;
    // Ctrl-L, Esc, '$' and '~': the screen's file keys; false for another key.
    bool (*file_key)(KeyCode key) = nullptr;
    // Selects the palette the screen is drawn in; the two-column menus' when none.
    void (*select_colours)() = nullptr;
};

// Ctrl-L on the option screens: load a file.
inline constexpr KeyCode KEY_LOAD_FILE = 12;

// Runs the screen until Enter, F1 or a line's action ends it; the key that ended it.
KeyCode run_option_screen(const OptionScreen& screen);

// Yes or No to `question` (lines separated by LF) in the options' question colours, the
// current value the default answer; 1 or 0.
int ask_option_question(int current, std::string_view question);
void ask_flag(std::int16_t& flag, std::string_view question);

// A number in bright text after a line.
void show_bright_number(std::int64_t value);

}  // namespace veldor
