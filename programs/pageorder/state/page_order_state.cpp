/*
 * Resets the state that the screens and the sort share, and holds the ways out of a page sort. The
 * write and close failures build their text and pass it down to page_sort_failure, which waits for
 * a key and exits with 1; a stop by the user exits with 0.
 */
#include "state/page_order_state.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "indexdata/colours.h"

namespace veldor {

void reset_page_order_state()
{
    make_text_file = 0;
    include_queries = 1;
    temp_drive = '/';
    page_order_name.clear();
    page_order_prefix = PAGE_ORDER_INDEX_PREFIX;
    selection_limits = {};
    new_record_length = 0;
    memory_budget = 0;
    page_order_at_once = false;
    // The block is a view into this memory, so both are cleared together and no dangling view
    // remains.
    page_sort_memory.reset();
    page_sort_block = {};
}

void page_sort_failure(std::string_view format, std::string_view name, std::string_view prompt)
{
    cprintf("%n\n", colour_error);
    cprintf(format, name);
    cprintf("\n%s", prompt);
    await_key();
    program_exit(1);
}

std::string write_failure_lines(std::string_view full_disk, std::string_view other,
                                std::string_view name, FileStep step, int error)
{
    std::string lines;
    // The error and the step decide between the two formats; the name fills whichever is chosen.
    format_to_buffer(lines, RESOLVED_PATH_MAX + 80,
                     is_full_disk_failure(error, step) ? full_disk : other, name);
    return lines + "\n" + file_failure_text(error, step);
}

void page_sort_write_failure(std::string_view full_disk, std::string_view other,
                             std::string_view name, FileStep step, int error,
                             std::string_view prompt)
{
    // The finished lines go in as an argument to "%s", so a percent sign in a file name is not
    // read as a format.
    page_sort_failure("%s", write_failure_lines(full_disk, other, name, step, error), prompt);
}

void page_sort_close_failure(std::string_view full_disk, std::string_view other, FileStep step,
                             int error)
{
    page_sort_write_failure(full_disk, other, "", step, error, "Press an key ==> ");
}

void abandon_page_sort(int mode)
{
    // Any other mode ends the program without asking.
    if (mode == 0) {
        const int row = screen_rows - 1;
        cprintf("%h%nSure you want to stop (Y or N)? \x06", row << 8, colour_question);
        const KeyCode answer = wait_option_key("YN\r\x11", 'N');
        // Clears the question first, so that the row is blank when the sort goes on.
        clear_rect(0, row, screen_cols - 1, row);
        if (answer != 'Y')
            return;
    }
    program_exit(0);
}

}  // namespace veldor
