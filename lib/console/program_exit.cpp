#include "console/program_exit.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"
#include "platform/clock.h"
#include "platform/console_device.h"

#include <algorithm>
#include <cstdint>

namespace veldor {

namespace {

// The wait ends unanswered once 31 seconds have passed, so an unattended program still ends.
constexpr std::int64_t unanswered_wait_ms = 31'000;

// A key, or KEY_ABANDON once the wait has gone unanswered.
KeyCode key_or_time_out()
{
    const std::int64_t start = plat::clock().now_ms();
    KeyCode key = KEY_ABANDON;
    for (;;) {
        // Only a key pressed now answers: keys a macro left queued must not hide the message.
        if (const auto pressed = take_key_press()) {
            key = *pressed;
            break;
        }
        const std::int64_t waited = plat::clock().now_ms() - start;
        if (waited >= unanswered_wait_ms)
            break;
        plat::con::device().wait_input(static_cast<int>(unanswered_wait_ms - waited));
    }
    set_cursor_shape(CURSOR_BLOCK);
    return key;
}

}  // namespace

void program_exit(int code)
{
    if (release_memory_pool)
        release_memory_pool();
    set_colour(colour_information);
    // No idle save may start while the last message waits.
    SAVE_INTERVAL = 0;
    if (code == 1) {
        // The last row may still hold the end of a longer report: the prompt stands alone.
        set_cursor(0, screen_rows - 1);
        clear_to_eol();
        press_any_key("VELDOR finished: ");
    }
    throw ProgramExit{code};
}

void write_above_prompt(std::string_view text, std::uint16_t colour)
{
    const std::size_t width = static_cast<std::size_t>(std::max<int>(screen_cols, 1));
    int rows = 0;
    for (std::size_t from = 0;;) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        rows += static_cast<int>(std::max<std::size_t>((end - from + width - 1) / width, 1));
        if (end == text.size())
            break;
        from = end + 1;
    }
    const int top = std::max<int>(screen_rows - 1 - rows, 0);
    for (int row = top; row < screen_rows - 1; ++row) {
        set_cursor(0, row);
        clear_to_eol();
    }
    set_cursor(0, top);
    cprintf("%n%s", colour, text);
}

void end_on_failure(std::string_view text, std::uint16_t colour)
{
    write_above_prompt(text, colour);
    program_exit(1);
}

void fatal_error(int code, int mode)
{
    show_error(code, mode, {});
    program_exit(1);
}

void write_any_key_prompt(std::string_view text)
{
    cprintf("%n%s%n -- Press any key ==> \x0e", colour_information, text, colour_question);
    show_cursor();
}

KeyCode press_any_key(std::string_view text)
{
    if (BEEP_ON)
        plat::con::device().beep();
    const int column = cursor_col;
    const int row = cursor_row;
    write_any_key_prompt(text);
    // A resize neither answers nor restarts the wait, and leaves its message where it is, the
    // prompt in view.
    const KeyWaitOnResize kept{column, row};
    return key_or_time_out();
}

KeyCode wait_for_any_key()
{
    if (BEEP_ON)
        plat::con::device().beep();
    // What the caller registered draws the prompt again at a new size.
    const KeyWaitOnResize kept;
    return key_or_time_out();
}

}  // namespace veldor
