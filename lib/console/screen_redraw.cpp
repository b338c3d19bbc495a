#include "console/screen_redraw.h"

#include "console/screen.h"
#include "console/text_window.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace veldor {

namespace {

using plat::con::device;
using plat::con::InputRecord;
using plat::con::Size;

struct ScreenRedraw {
    unsigned id = 0;
    std::function<void()> draw;
    // The screen's size changed while a wait kept the screen as it showed.
    bool owed = false;
};

std::vector<ScreenRedraw> screen_redraws;
unsigned last_redraw_id = 0;
unsigned size_changes = 0;
// The ScreenKeptOnResize guards alive.
unsigned screens_kept = 0;

bool too_small(Size terminal) { return terminal.cols < 80 || terminal.rows < 25; }

// Shows the one line until a resize brings a terminal large enough; returns its size.
Size wait_for_larger_window(Size terminal)
{
    while (too_small(terminal)) {
        clear_screen();
        const std::string_view text = WINDOW_TOO_SMALL_TEXT;
        const auto shown = static_cast<std::size_t>(std::max(terminal.cols, 1));
        device().write_bytes(0, 0, text.substr(0, shown), 0x0F);
        device().set_cursor_position(0, 0);
        device().flush();
        const InputRecord record = device().read_input();
        if (record.kind == InputRecord::Kind::resize)
            terminal = record.resize;
    }
    return terminal;
}

std::vector<WideCell> whole_screen()
{
    std::vector<WideCell> cells(static_cast<std::size_t>(screen_cols) *
                                static_cast<std::size_t>(screen_rows));
    read_screen_rect(0, 0, screen_cols - 1, screen_rows - 1, cells);
    return cells;
}

// The old image where it fits on the new screen, blanks elsewhere.
void put_back(const std::vector<WideCell>& image, Size old)
{
    clear_screen();
    const int cols = std::min<int>(old.cols, screen_cols);
    for (int row = 0; row < std::min<int>(old.rows, screen_rows); ++row) {
        const auto first = image.begin() + static_cast<std::ptrdiff_t>(row) * old.cols;
        device().write_cells(0, row, std::span(first, first + cols));
    }
}

// The registered screens from `first` on draw themselves, the screen beneath first, and the
// windows are put back over them as `windows` holds them.
void draw_screens(std::size_t first, const std::vector<OpenWindowImage>& windows)
{
    // Copied: a screen's drawing may register or leave screens of its own.
    const std::vector<ScreenRedraw> screens(
        screen_redraws.begin() + static_cast<std::ptrdiff_t>(first), screen_redraws.end());
    for (const ScreenRedraw& screen : screens)
        screen.draw();
    restore_open_windows(windows);
}

}  // namespace

ScreenKeptOnResize::ScreenKeptOnResize() { ++screens_kept; }

ScreenKeptOnResize::~ScreenKeptOnResize() { --screens_kept; }

RedrawOnResize::RedrawOnResize(std::function<void()> draw) : id_(++last_redraw_id)
{
    screen_redraws.push_back({id_, std::move(draw)});
}

RedrawOnResize::~RedrawOnResize()
{
    std::erase_if(screen_redraws, [this](const ScreenRedraw& s) { return s.id == id_; });
}

bool follow_terminal_size(Size terminal)
{
    const Size old{screen_cols, screen_rows};
    // What the screen and its windows show is taken before the size or anything drawn
    // changes it.
    const std::vector<OpenWindowImage> windows = capture_open_windows();
    const std::vector<WideCell> image = whole_screen();
    const int col = cursor_col;
    const int row = cursor_row;
    if (too_small(terminal))
        terminal = wait_for_larger_window(terminal);
    fit_console_to_terminal(terminal);
    const bool changed = Size{screen_cols, screen_rows} != old;
    if (!changed && image == whole_screen())
        return false;
    if (changed)
        ++size_changes;
    // The windows are in the image, over what they keep to put back; a screen that draws
    // itself anew draws over it, and the windows are then put back over that.
    put_back(image, old);
    if (changed && !screen_redraws.empty()) {
        if (screens_kept > 0) {
            for (ScreenRedraw& screen : screen_redraws)
                screen.owed = true;
        } else {
            draw_screens(0, windows);
        }
    }
    set_cursor(std::min<int>(col, screen_cols - 1), std::min<int>(row, screen_rows - 1));
    return changed;
}

bool draw_owed_screens()
{
    if (screens_kept > 0)
        return false;
    // A screen registered since the change drew itself at the new size; one that has gone
    // owes nothing. The screens over the lowest one owed draw again too, to stay over it.
    const auto first = std::find_if(screen_redraws.begin(), screen_redraws.end(),
                                    [](const ScreenRedraw& s) { return s.owed; });
    if (first == screen_redraws.end())
        return false;
    for (ScreenRedraw& screen : screen_redraws)
        screen.owed = false;
    const int col = cursor_col;
    const int row = cursor_row;
    draw_screens(static_cast<std::size_t>(first - screen_redraws.begin()), capture_open_windows());
    set_cursor(col, row);
    return true;
}

unsigned screen_size_changes() { return size_changes; }

void reset_screen_redraws()
{
    screen_redraws.clear();
    size_changes = 0;
}

}  // namespace veldor
