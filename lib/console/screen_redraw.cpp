#include "console/screen_redraw.h"

#include "console/key_codes.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "console/word_wrap.h"
#include "platform/key_layout.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor {

namespace {

using plat::con::device;
using plat::con::InputRecord;
using plat::con::Size;

enum class Kind { screen, shown, mark };

struct Registered {
    unsigned id = 0;
    Kind kind = Kind::screen;
    std::function<void()> draw;
    // The screen's size changed while a mark over it kept the screen as it showed.
    bool owed = false;
    // The last window opened when it was registered: only the windows opened over a mark are
    // put back over what draws itself above it.
    std::uint32_t windows_before = 0;
};

std::vector<Registered> registered;
unsigned last_id = 0;
unsigned size_changes = 0;

unsigned add(Kind kind, std::function<void()> draw)
{
    registered.push_back({++last_id, kind, std::move(draw), false, last_window_opened()});
    return last_id;
}

void remove(unsigned id)
{
    std::erase_if(registered, [id](const Registered& r) { return r.id == id; });
}

// The first entry above the topmost mark: what draws itself at a new size.
std::size_t first_drawn()
{
    const auto mark = std::find_if(registered.rbegin(), registered.rend(),
                                   [](const Registered& r) { return r.kind == Kind::mark; });
    return static_cast<std::size_t>(registered.rend() - mark);
}

// The windows to put back over what draws itself: those opened over the topmost mark, or all
// when no mark stands.
std::vector<OpenWindowImage> windows_over_mark(std::vector<OpenWindowImage> windows)
{
    const std::size_t first = first_drawn();
    if (first > 0) {
        const std::uint32_t before = registered[first - 1].windows_before;
        std::erase_if(windows, [before](const OpenWindowImage& w) { return w.open_id <= before; });
    }
    return windows;
}

bool too_small(Size terminal) { return terminal.cols < 80 || terminal.rows < 25; }

// Ctrl+C, F1 or Ctrl+Q pressed: the keys that leave a question leave a terminal that cannot
// grow. The wait reads the console's records, below the key reader, so it knows Ctrl+C and
// Ctrl+Q as the key reader does, by the control characters they give.
bool leaves_small_window(const InputRecord& record)
{
    if (record.kind != InputRecord::Kind::key || !record.key.down)
        return false;
    const plat::con::KeyEvent& key = record.key;
    if (key.vk == plat::con::VK_F1)
        return true;
    const bool ctrl_only = (key.state & plat::con::STATE_CTRL) != 0 &&
                           (key.state & plat::con::STATE_ALT) == 0;
    return ctrl_only && (key.byte == KEY_CTRL_C || key.byte == KEY_ABANDON);
}

// `cells` from (`column`, `row`), what fits of them on the screen.
void write_at(int column, int row, std::span<const WideCell> cells)
{
    if (row < 0 || row >= screen_rows || column >= screen_cols)
        return;
    const auto fits = std::min<std::size_t>(cells.size(),
                                            static_cast<std::size_t>(screen_cols - column));
    device().write_cells(column, row, cells.first(fits));
}

// What is registered from `first` on (over the topmost mark) draws itself, the lowest first,
// and the windows opened over that mark are put back over it as `windows` holds them. With
// nothing to draw, the screen stays as it showed, and the boxes kept whole in it move to their
// places at the new size; `moved` tells which moved. True when the last to draw was shown by
// a wait and no window opened since stands over it: that drawing then left the cursor where it
// goes.
bool draw_from(std::size_t first, const std::vector<OpenWindowImage>& windows,
               WindowsMoved& moved)
{
    // Copied: a drawing may register or leave entries of its own.
    std::vector<Registered> drawing;
    std::copy_if(registered.begin() + static_cast<std::ptrdiff_t>(first), registered.end(),
                 std::back_inserter(drawing),
                 [](const Registered& r) { return r.kind != Kind::mark; });
    if (drawing.empty()) {
        moved = move_kept_boxes(windows);
        return false;
    }
    const std::vector<OpenWindowImage> over = windows_over_mark(windows);
    for (const Registered& r : drawing)
        r.draw();
    moved = restore_open_windows(over);
    const Registered& top = drawing.back();
    return top.kind == Kind::shown &&
           std::none_of(over.begin(), over.end(), [&top](const OpenWindowImage& w) {
               return w.open_id > top.windows_before;
           });
}

// A prompt as it was taken from the screen, and where it stands now.
struct KeptPrompt {
    struct Line {
        int column = 0;
        std::vector<WideCell> cells;
    };
    std::vector<Line> lines;
    int top = 0;
    int rows_then = 0;
    int end_column = 0;
    std::uint16_t blank = 0x07;

    void draw()
    {
        const int count = static_cast<int>(lines.size());
        const bool on_bottom = top + count == rows_then;
        const int moved = std::max(0, on_bottom ? screen_rows - count
                                                : std::min(top, screen_rows - count));
        if (moved != top) {
            for (int i = 0; i < count; ++i) {
                const Line& line = lines[static_cast<std::size_t>(i)];
                write_at(line.column, top + i,
                         std::vector<WideCell>(line.cells.size(), WideCell{u' ', blank}));
            }
        }
        for (int i = 0; i < count; ++i)
            write_at(lines[static_cast<std::size_t>(i)].column, moved + i,
                     lines[static_cast<std::size_t>(i)].cells);
        top = moved;
        rows_then = screen_rows;
        set_cursor(std::min<int>(end_column, screen_cols - 1),
                   std::min<int>(top + count, screen_rows) - 1);
    }
};

// The drawing of a prompt, the text from (`column`, `row`) to the cursor, kept in view: where
// it was, or ending on the bottom row where it ended on the bottom row, with the cursor after
// it; the place it left is blanked.
std::function<void()> prompt_kept_in_view(int column, int row)
{
    // Shared, not copied with the drawing: where the prompt stands now must outlive the copy
    // that a resize draws, so that the next resize blanks the place it left.
    const auto kept = std::make_shared<KeptPrompt>();
    kept->top = std::min<int>(row, cursor_row);
    kept->rows_then = screen_rows;
    kept->end_column = cursor_col;
    for (int r = kept->top; r <= cursor_row; ++r) {
        const int first = r == row ? std::min<int>(column, screen_cols) : 0;
        const int last = r == cursor_row ? std::max<int>(cursor_col, first) : screen_cols;
        KeptPrompt::Line& line = kept->lines.emplace_back();
        line.column = first;
        line.cells.resize(static_cast<std::size_t>(last - first));
        if (last > first)
            read_screen_rect(first, r, last - 1, r, line.cells);
    }
    if (cursor_col < screen_cols) {
        WideCell under;
        read_screen_rect(cursor_col, cursor_row, cursor_col, cursor_row, std::span(&under, 1));
        kept->blank = under.attr;
    }
    return [kept] { kept->draw(); };
}

// Whether what is registered last is shown by a wait: a mark made now goes beneath it.
bool shown_last()
{
    return !registered.empty() && registered.back().kind == Kind::shown;
}

}  // namespace

RedrawOnResize::RedrawOnResize(std::function<void()> draw) : id_(add(Kind::screen, std::move(draw)))
{
}

RedrawOnResize::~RedrawOnResize() { remove(id_); }

ShownWhileWaiting::ShownWhileWaiting(std::function<void()> draw)
    : id_(add(Kind::shown, std::move(draw)))
{
}

ShownWhileWaiting::~ShownWhileWaiting() { remove(id_); }

ScreenKeptOnResize::ScreenKeptOnResize() : id_(++last_id)
{
    // Beneath what the waits registered last show: that stays drawing.
    const auto above =
        std::find_if(registered.rbegin(), registered.rend(),
                     [](const Registered& r) { return r.kind != Kind::shown; })
            .base();
    const std::uint32_t windows =
        above == registered.end() ? last_window_opened() : above->windows_before;
    registered.insert(above, {id_, Kind::mark, {}, false, windows});
}

ScreenKeptOnResize::~ScreenKeptOnResize() { remove(id_); }

KeyWaitOnResize::KeyWaitOnResize()
{
    // The mark went beneath what a wait shows, if that was registered last. A prompt in a box
    // kept whole moves with its box.
    if (!shown_last() && !kept_box_at(cursor_col, cursor_row))
        prompt_.emplace(prompt_kept_in_view(0, cursor_row));
}

KeyWaitOnResize::KeyWaitOnResize(int column, int row)
{
    prompt_.emplace(prompt_kept_in_view(column, row));
}

Size wait_for_larger_window(Size terminal)
{
    while (too_small(terminal)) {
        clear_screen();
        const auto width = static_cast<std::size_t>(std::max(terminal.cols, 1));
        const int rows = device().buffer_size().rows;
        int row = 0;
        for (const std::string_view text : {WINDOW_TOO_SMALL_TEXT, WINDOW_TOO_SMALL_LEAVE_TEXT})
            for (const std::string& line : wrap_words(text, width))
                if (row < rows)
                    device().write_bytes(0, row++, line, 0x0F);
        device().set_cursor_position(0, 0);
        device().flush();
        const InputRecord record = device().read_input();
        if (record.kind == InputRecord::Kind::resize)
            terminal = record.resize;
        else if (leaves_small_window(record))
            // The wait that follows finds the terminal hung up.
            device().hang_up();
    }
    return terminal;
}

bool follow_terminal_size(Size terminal)
{
    const Size old{screen_cols, screen_rows};
    // What the screen and its windows show is taken before the size or anything drawn
    // changes it.
    const std::vector<OpenWindowImage> windows = capture_open_windows();
    const ScreenImage image = capture_screen();
    const int col = cursor_col;
    const int row = cursor_row;
    const plat::con::CursorState shown = device().cursor();
    if (too_small(terminal))
        terminal = wait_for_larger_window(terminal);
    fit_console_to_terminal(terminal);
    const bool changed = Size{screen_cols, screen_rows} != old;
    if (!changed && image == capture_screen())
        return false;
    if (changed)
        ++size_changes;
    // The windows are in the image, over what they keep to put back; what draws itself anew
    // draws over it, and the windows opened over the mark beneath are then put back over that.
    clear_screen();
    put_back_screen(image);
    bool cursor_placed = false;
    WindowsMoved moved;
    if (changed) {
        const std::size_t first = first_drawn();
        for (std::size_t i = 0; i < first; ++i)
            registered[i].owed = registered[i].kind != Kind::mark;
        cursor_placed = draw_from(first, windows, moved);
    }
    if (cursor_placed) {
        // The drawing left the cursor where the answer goes (after a prompt moved to the new
        // bottom row): the terminal's cursor shows there, not where it stood before.
        show_cursor();
    } else {
        // A cursor in a box that moved to fit the new size goes with it: the logical one, and
        // the one shown where the box's own drawing put it (a menu's item).
        const CellPlace logical =
            moved_with_window(moved, {col, row}).value_or(CellPlace{col, row});
        set_cursor(std::min<int>(logical.col, screen_cols - 1),
                   std::min<int>(logical.row, screen_rows - 1));
        if (const auto at = moved_with_window(moved, {shown.col, shown.row}))
            device().set_cursor_position(std::min<int>(at->col, screen_cols - 1),
                                         std::min<int>(at->row, screen_rows - 1));
    }
    return changed;
}

bool draw_owed_screens()
{
    // A screen registered since the change drew itself at the new size; one that has gone
    // owes nothing; one under a mark waits for it to go. The entries over the lowest one
    // owed draw again too, to stay over it.
    const std::size_t drawn = first_drawn();
    const auto owed = std::find_if(registered.begin() + static_cast<std::ptrdiff_t>(drawn),
                                   registered.end(), [](const Registered& r) { return r.owed; });
    if (owed == registered.end())
        return false;
    const auto first = static_cast<std::size_t>(owed - registered.begin());
    for (std::size_t i = first; i < registered.size(); ++i)
        registered[i].owed = false;
    const int col = cursor_col;
    const int row = cursor_row;
    // The boxes stand at the new size already: nothing moves the cursor.
    WindowsMoved moved;
    draw_from(first, capture_open_windows(), moved);
    set_cursor(col, row);
    return true;
}

unsigned screen_size_changes() { return size_changes; }

ScreenImage capture_screen()
{
    ScreenImage image{screen_cols, screen_rows, {}};
    image.cells.resize(static_cast<std::size_t>(image.cols) * static_cast<std::size_t>(image.rows));
    read_screen_rect(0, 0, image.cols - 1, image.rows - 1, image.cells);
    return image;
}

void put_back_screen(const ScreenImage& image)
{
    const int cols = std::min<int>(image.cols, screen_cols);
    for (int row = 0; row < std::min<int>(image.rows, screen_rows); ++row) {
        const auto first = image.cells.begin() + static_cast<std::ptrdiff_t>(row) * image.cols;
        device().write_cells(0, row, std::span(first, first + cols));
    }
}

void reset_screen_redraws()
{
    registered.clear();
    size_changes = 0;
}

}  // namespace veldor
