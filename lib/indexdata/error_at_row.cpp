/*
 * Narrows screen_rows to row + 1 while show_error runs, and KeepRows's destructor puts the old
 * count back, even on an exception.
 */
#include "indexdata/error_at_row.h"

#include "console/error_display.h"
#include "console/screen.h"

namespace veldor {

void show_error_at_row(int code, int row, int mode)
{
    struct KeepRows {
        std::int16_t rows = screen_rows;
        ~KeepRows() { screen_rows = rows; }
    } keep;
    screen_rows = static_cast<std::int16_t>(row + 1);
    show_error(code, mode);
}

}  // namespace veldor
