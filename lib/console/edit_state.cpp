/*
 * Writes the editors' status from the left edge of the screen and hands back the inverted insert
 * flag.
 */
#include "console/edit_state.h"

#include "console/keyboard_macros.h"
#include "console/screen.h"
#include "indexdata/colours.h"

namespace veldor {

std::int16_t show_insert_mode(int flag, int editor_mode)
{
    const int row = editor_mode == -1 || editor_mode == 6 ? 0 : 1;
    set_cursor(0, row);
    set_colour(colour_information);
    write_text_wide(flag == 0 ? u"Ins " : u"Ovr ");
    write_text_wide(diacritic_mode ? u"\u00e2\u00e0.. " : u"\u00e4\u00e1.. ");
    write_text_wide(greek_mode ? u"\u03b1-\u03c9" : u"a-z");
    // Any nonzero flag shows "Ovr " and gives 0.
    return flag == 0 ? 1 : 0;
}

}  // namespace veldor
