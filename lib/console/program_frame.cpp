#include "console/program_frame.h"

#include "console/program_exit.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/library_state.h"
#include "platform/console_device.h"
#include "platform/console_open.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veldor {

namespace {

// Every screen is laid out for at least 80 x 25: on a smaller terminal its bottom rows (the
// prompts, the reasons for a refusal, "Press any key") would be out of sight from the start.
// So the program starts only once the terminal is that large, as it goes on after a resize,
// on a console of the terminal's size and as blank as it opened.
void start_on_large_enough_terminal()
{
    plat::con::Device& console = plat::con::device();
    const plat::con::Size terminal = console.terminal_size();
    // The program's own set-up asks for resizes later; the wait needs them now.
    const std::uint32_t mode = console.input_mode();
    console.set_input_mode(mode | plat::con::INPUT_WINDOW);
    const plat::con::Size larger = wait_for_larger_window(terminal);
    console.set_input_mode(mode);
    if (larger == terminal)
        return;
    fit_console_to_terminal(larger);
    const plat::con::Size buffer = console.buffer_size();
    const std::vector<plat::con::Cell> blank(static_cast<std::size_t>(buffer.cols));
    for (int row = 0; row < buffer.rows; ++row)
        console.write_cells(0, row, blank);
    console.set_cursor_position(0, 0);
}

}  // namespace

int program_main(const ProgramFrame& program)
{
    // The reset comes before the console opens: the console installs hooks of its own (what
    // a child program is told about the terminal or the script), which the reset would undo.
    reset_library_state();
    const auto run = [&program] {
        start_on_large_enough_terminal();
        if (program.install_hooks)
            program.install_hooks();
        try {
            program.run();
            return 0;
        } catch (const ProgramExit& end) {
            return end.code;
        }
    };
    return plat::con::console_main(run, program.ended_code, true);
}

}  // namespace veldor
