// The output's progress box; see the header.
#include "output/progress_box.h"

#include "state/output_state.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"

#include <algorithm>

namespace veldor {
namespace {

// The column the lines start at, with as much room kept after them.
constexpr int TEXT_COLUMN = 2;
constexpr int BOX_WIDTH = PROGRESS_BOX_TEXT_WIDTH + 2 * TEXT_COLUMN;
constexpr int BOX_HEIGHT = 10;

}  // namespace

void open_progress_box()
{
    const int left = std::max((screen_cols - BOX_WIDTH) / 2, 0);
    const int top = std::max((screen_rows - BOX_HEIGHT) / 2, 0);
    std::optional<TextWindow>& window = output_state.progress_window;
    window.emplace();
    window_open(*window, left, top, left + BOX_WIDTH - 1, top + BOX_HEIGHT - 1,
                colour_information_box, BORDER_SINGLE);
    keep_box_whole(*window, {.columns = true, .rows = true});
}

void progress_box_line(int row, std::string_view text)
{
    if (!output_state.progress_window)
        return;
    window_set_cursor(*output_state.progress_window, TEXT_COLUMN, row + 1);
    cprintf("%n%s", colour_information_box,
            text.substr(0, static_cast<std::size_t>(PROGRESS_BOX_TEXT_WIDTH)));
}

}  // namespace veldor
