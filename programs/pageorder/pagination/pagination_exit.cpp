#include "pagination/pagination_exit.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"

namespace veldor {

void pagination_exit(int code, std::string_view message)
{
    if (code == 1) {
        clear_screen();
        show_elapsed_time();
        // Whole above the prompt's row however many rows a long path wraps it onto.
        if (!message.empty())
            write_above_prompt(message, colour_error);
        if (pagination_settings_read)
            write_index_definition(index_path + ".vd9");
        cprintf("%h", (screen_rows - 1) << 8);
        press_any_key("VELDOR finished");
        throw ProgramExit{1};
    }
    program_exit(code);
}

}  // namespace veldor
