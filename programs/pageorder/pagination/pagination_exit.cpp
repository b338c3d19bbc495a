#include "pagination/pagination_exit.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"

#include <string>

namespace veldor {

void pagination_exit(int code, std::string_view message)
{
    if (code == 1) {
        clear_screen();
        show_elapsed_time();
        // A definition that cannot be written either is said below the failure, which stays
        // in view: it is what ended the program and what the user must know.
        std::string shown(message);
        if (pagination_settings_read) {
            const std::string failure = try_write_index_definition(index_path + ".vd9");
            if (!failure.empty())
                shown += (shown.empty() ? "" : "\n") + failure;
        }
        // Whole above the prompt's row however many rows a long path wraps it onto.
        if (!shown.empty())
            write_above_prompt(shown, colour_error);
        cprintf("%h", (screen_rows - 1) << 8);
        press_any_key("VELDOR finished");
        throw ProgramExit{1};
    }
    program_exit(code);
}

void pagination_failure(std::string_view format, std::string_view name, std::string_view cause,
                        std::string_view outcome)
{
    std::string message;
    format_to_buffer(message, RESOLVED_PATH_MAX + 80, format, name);
    message += '\n';
    message += cause;
    if (!outcome.empty()) {
        message += " - ";
        message += outcome;
    }
    pagination_exit(1, message);
}

void pagination_write_failure(std::string_view full_disk, std::string_view other,
                              std::string_view name, FileStep step, int error,
                              std::string_view outcome)
{
    pagination_failure(is_full_disk_failure(error, step) ? full_disk : other, name,
                       file_failure_text(error, step), outcome);
}

}  // namespace veldor
