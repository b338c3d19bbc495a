#include "console/error_display.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/message_table.h"

namespace veldor {

// Every mode writes the message on the bottom line for now; the boxes, their keys and the help
// pages come with the key reader.
int show_error(int code, int mode, std::string_view /*extra*/)
{
    const int bottom_row_start = (screen_rows - 1) * 256;
    if (const ErrorMessage* row = error_message(code))
        cprintf("%h%n\x06\x01 %s", bottom_row_start, colour_error, row->message);
    else
        cprintf("%h%n\x01 Undefined error number \x02%d", bottom_row_start, colour_error, code);
    return mode == ERROR_BOTTOM_LINE ? 0 : 27;
}

}  // namespace veldor
