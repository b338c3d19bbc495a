#include "state/output_failure.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/screen.h"

#include <algorithm>
#include <string>

namespace veldor {

void end_output_failed(std::string_view text)
{
    // At the cursor the message could stand on the last row (a page on the screen ends there)
    // or under the progress box, and be gone before it was read.
    const int width = std::max<int>(screen_cols, 1);
    const int rows = (static_cast<int>(text.size()) + width - 1) / width;
    set_cursor(0, std::max<int>(screen_rows - 1 - rows, 0));
    clear_to_eol();
    cprintf("%s", std::string(text));
    program_exit(1);
}

}  // namespace veldor
