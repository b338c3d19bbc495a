#include "console/program_frame.h"

#include "console/program_exit.h"
#include "indexdata/library_state.h"
#include "platform/console_open.h"

namespace veldor {

int program_main(const ProgramFrame& program)
{
    // The reset comes before the console opens: the console installs hooks of its own (what
    // a child program is told about the terminal or the script), which the reset would undo.
    reset_library_state();
    const auto run = [&program] {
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
