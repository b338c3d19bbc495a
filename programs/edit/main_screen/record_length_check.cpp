#include "main_screen/record_length_check.h"

#include "console/close_guard.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "platform/console_device.h"

#include <string>
#include <utility>

namespace veldor {

namespace {

// The rows and columns an entry cannot use: menus, status lines and borders.
constexpr int SCREEN_MARGIN = 6;

}  // namespace

int check_record_length_fits_screen()
{
    if ((screen_cols - SCREEN_MARGIN) * (screen_rows - SCREEN_MARGIN) > 2 * RECSIZE)
        return 0;
    TextWindow box;
    const WindowGuard guard{window_open(box, 9, 5, 69, 20, colour_information_box, 1)};
    window_printf_inner(
        box,
        "%hThe current record length (%d) may be too long to\ndisplay correctly using the "
        "current screen size\n(height = %d, width = %d).\n\nYou are recommended to change the "
        "screen size using N and\nO on the VELDOR OPTIONS MENU.\n\nIf necessary you may be able "
        "to change to a smaller screen\nfont using the pull-down menu or the properties menu of "
        "the\nwindow in which VELDOR is currently running, in order to\nmore characters.\n\n"
        "             <== Press any key to continue ==>",
        0, RECSIZE, screen_rows, screen_cols);
    plat::con::device().beep();
    // Answered by a key pressed now, not by one queued for the menus.
    const std::u16string queued = std::exchange(key_buffer, {});
    await_key();
    key_buffer = queued;
    return -1;
}

}  // namespace veldor
