#include "console/yes_no.h"

#include "console/error_display.h"
#include "console/message_box.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/message_codes.h"

#include <string>

namespace veldor {

namespace {

// The question's box, centred, for lines of `lines`' measure.
BoxRect question_rect(const LineMeasure& lines)
{
    const int width = lines.longest + 2;
    return {(screen_cols - width) / 2, screen_rows / 2 - 1, (screen_cols + width) / 2,
            screen_rows / 2 + lines.count};
}

int ask(int default_answer, std::string_view question, std::uint16_t colour,
        std::uint16_t highlight_colour, std::uint16_t hot_colour, std::string_view help_page,
        int abandoned, bool must_fit)
{
    const BoxRect rect = question_rect(measure_lines(question));
    if (must_fit && (rect.left < 3 || rect.bottom > screen_rows - 4)) {
        show_error(MSG_MENU_BOX_ERROR, ERROR_BOTTOM_LINE);
        return default_answer;
    }
    // A line too long for the screen is wrapped between words, as at a new size, so that the
    // box fits and no line is written over the next.
    const std::string shown = text_fitting_screen(question);
    const BoxRect shown_rect = question_rect(measure_lines(shown));
    TextWindow box;
    WindowGuard box_guard{window_open(box, shown_rect.left, shown_rect.top, shown_rect.right,
                                      shown_rect.bottom, colour, BORDER_SINGLE)};
    window_printf(box, "%h%s", 0, shown);

    PopupMenu menu;
    PopupMenuGuard menu_guard{menu};
    popup_menu_create(menu, {"\rYes", "\rNo"},
                      {.colours = {colour, highlight_colour, hot_colour, WHITE_HOT_ON_HIGHLIGHT},
                       .column = (screen_cols - 2) / 2,
                       // Its border goes under the question's box, not over the box's own.
                       .row = shown_rect.bottom + 2,
                       .help_page = help_page});
    // The question and its choices are laid out again as one, centred, at a new size; a
    // question too wide for the new width is wrapped, its choices under it.
    keep_box_whole(box, {.columns = true, .rows = true});
    lay_out_text_box(box, question, question_rect);
    if (menu.window)
        keep_with_box(*menu.window, box);
    const int item = popup_menu_run(menu, default_answer == 1 ? 0 : 1, true, false);
    menu_guard.close();
    box_guard.close();
    if (item == MENU_ABANDONED)
        return abandoned;
    return item == 0 ? 1 : 0;
}

}  // namespace

int ask_yes_no(int default_answer, std::string_view question, std::uint16_t colour,
               std::uint16_t highlight_colour, std::uint16_t hot_colour,
               std::string_view help_page)
{
    return ask(default_answer, question, colour, highlight_colour, hot_colour, help_page,
               default_answer, false);
}

int ask_yes_no_nohelp(int default_answer, std::string_view question, std::uint16_t colour,
                      std::uint16_t highlight_colour, std::uint16_t hot_colour)
{
    return ask(default_answer, question, colour, highlight_colour, hot_colour,
               HELP_PAGE_NOT_READY, -1, true);
}

}  // namespace veldor
