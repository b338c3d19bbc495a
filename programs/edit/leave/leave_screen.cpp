/*
 * Keeps what leaving shows as a list of drawing steps, run once when added and replayed in order
 * on a cleared screen by the guard that shown() returns.
 */
#include "leave/leave_screen.h"

#include "console/option_keys.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <utility>

namespace veldor {

void LeaveScreen::show(std::function<void()> step)
{
    // Runs before the move, which would leave `step` empty.
    step();
    steps_.push_back(std::move(step));
}

void LeaveScreen::keep_screen()
{
    steps_.clear();
    steps_.push_back([image = capture_screen(), column = cursor_col, row = cursor_row] {
        put_back_screen(image);
        // The screen may have shrunk since: column 100 becomes 79 on 80 columns.
        set_cursor(std::min<int>(column, screen_cols - 1), std::min<int>(row, screen_rows - 1));
    });
}

void LeaveScreen::draw() const
{
    clear_screen();
    set_colour(colour_information);
    for (const auto& step : steps_)
        step();
}

ShownWhileWaiting LeaveScreen::shown() const
{
    return ShownWhileWaiting{[this] { draw(); }};
}

KeyCode LeaveScreen::answer(std::string_view allowed, KeyCode default_key,
                            std::string_view help_page)
{
    KeyCode key = 0;
    {
        const ShownWhileWaiting question = shown();
        key = wait_option_key(allowed, default_key, help_page);
    }
    // Added once the wait is over, so later redraws show the question with its answer.
    steps_.push_back([key] { echo_option_key(key); });
    return key;
}

}  // namespace veldor
