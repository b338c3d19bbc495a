// The warning shown before an entry key acts while added entries are not tracked: the previous
// entry the key works from may then not be the one the user just typed.
#include "entry_line/entry_keys.h"

#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"

#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr int BOX_HALF_WIDTH = 33;
constexpr int BOX_TOP = 10;
constexpr int BOX_BOTTOM = 14;
constexpr int MENU_ROW = 15;
constexpr const char* HELP_PAGE = "veldor_options_menu_1.htm#L_-_Track_added_entries_";

constexpr int CONTINUE = 0;
constexpr int CONTINUE_QUIETLY = 1;
constexpr int TURN_ON_TRACKING = 2;

}  // namespace

int tracking_warning()
{
    if (!tracking_warning_on)
        return 1;
    const int middle = screen_cols / 2;
    TextWindow box;
    const WindowGuard box_guard{window_open(box, middle - BOX_HALF_WIDTH, BOX_TOP,
                                            middle + BOX_HALF_WIDTH, BOX_BOTTOM,
                                            colour_information_box, BORDER_SINGLE)};
    window_printf_inner(box,
                        "%hFlips, half flips, duplicating page numbers, rotate and reverse\n"
                        "may give unpredictable results when Track Added Entries is\n"
                        "turned off. Select what you want to do:",
                        0);

    const std::vector<std::string> items = {"\rContinue anyway",
                                             "Continue, do \rnot show this message again",
                                             "\rTurn on tracking added entries"};
    PopupMenu menu;
    popup_menu_create(menu, items,
                      {.column = middle - BOX_HALF_WIDTH + 1, .row = MENU_ROW,
                       .help_page = HELP_PAGE});
    const PopupMenuGuard menu_guard{menu};
    // The warning and its choices are laid out again as one at a new size.
    keep_box_whole(box, {.columns = true});
    if (menu.window)
        keep_with_box(*menu.window, box);
    switch (popup_menu_run(menu, TURN_ON_TRACKING, true, false)) {
    case CONTINUE:
        return 1;
    case CONTINUE_QUIETLY:
        tracking_warning_on = false;
        return 1;
    case TURN_ON_TRACKING:
        TRACKING = 1;
        return 0;
    default:
        return 0;
    }
}

}  // namespace veldor
