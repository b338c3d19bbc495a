#include "layout/page_pause.h"

#include "layout/page_assembly.h"
#include "options/layout_options.h"
#include "state/output_state.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/screen_redraw.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace veldor {
namespace {

constexpr int PAUSE_ROW = 15;

void draw_prompt(int row)
{
    set_cursor(0, row);
    if (PAPER_PAUSE == 0)
        cprintf("Press <ENTER> for next page or F1 to stop ==>");
    else
        cprintf("Insert new sheet of paper, then press any key ==> ");
}

// The page on the screen as it was written, its rows from the top down to the prompt's row.
// A screen made shorter while it waits cuts off its last rows: they are shown next, from the
// top, before the next page, so that every line is seen once.
class ViewedPage {
public:
    ViewedPage() : image_(capture_screen()), rows_(screen_rows - 1) {}

    // Draws the rows still to be seen at the screen's size now, from its top.
    void draw() const
    {
        clear_screen();
        const int count = std::min(rows_ - first_, screen_rows - 1);
        ScreenImage shown{image_.cols, count, {}};
        const auto from = image_.cells.begin() + static_cast<std::ptrdiff_t>(first_) * image_.cols;
        shown.cells.assign(from, from + static_cast<std::ptrdiff_t>(count) * image_.cols);
        put_back_screen(shown);
    }
    // Moves on to the rows the screen could not show; false when it showed the last.
    bool next()
    {
        if (first_ + screen_rows - 1 >= rows_)
            return false;
        first_ += screen_rows - 1;
        return true;
    }

private:
    ScreenImage image_;
    int rows_;
    int first_ = 0;
};

// The prompt at the foot of a screen page and its key; true when the user abandons. At a new
// size the rows not yet seen are drawn again with the prompt at the new foot, and the pages
// after them fill the screen's new height.
bool wait_at_screen_foot()
{
    ViewedPage page;
    // The prompt's row is the prompt's alone.
    const auto prompt_at_foot = [] {
        set_cursor(0, screen_rows - 1);
        clear_to_eol();
        draw_prompt(screen_rows - 1);
    };
    const auto follow_screen = [&page, &prompt_at_foot] {
        page.draw();
        prompt_at_foot();
    };
    prompt_at_foot();
    const RedrawOnResize redraw{follow_screen};
    for (;;) {
        // On the screen nothing follows an abandon, so it ends no line.
        if (interrupt_abandons(get_any_key(0, 1)))
            return true;
        if (!page.next())
            break;
        follow_screen();
    }
    // The pages after it fill the screen as it is now.
    PAGE_LENGTH = static_cast<std::int16_t>(screen_rows - 2);
    return false;
}

}  // namespace

void reset_page_pause()
{
    screen_pages_run_on = 0;
    output_abandoned = false;
}

bool pause_between_pages()
{
    if (output_state.to_screen)
        return wait_at_screen_foot();
    if (PAPER_PAUSE != 1)
        return false;
    draw_prompt(PAUSE_ROW);
    if (check_print_interrupt(get_any_key(0, 1)) == 1)
        return true;
    clear_rect(0, PAUSE_ROW - 1, 79, PAUSE_ROW + 1);
    return false;
}

bool screen_takes(char16_t c)
{
    if (output_abandoned)
        return false;
    if (c == u'\n' || c == u'\r' || cursor_row < screen_rows - 1)
        return true;
    // The cursor goes no lower than the prompt's row (a line end there stays on it): a
    // character there is the first past the page's last row.
    const int column = cursor_col;
    if (wait_at_screen_foot()) {
        output_abandoned = true;
        return false;
    }
    clear_screen();
    set_cursor(column, 0);
    output_state.lines_on_page = 0;
    ++screen_pages_run_on;
    return true;
}

}  // namespace veldor
