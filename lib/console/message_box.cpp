#include "console/message_box.h"

#include "console/key_reader.h"
#include "console/screen.h"

#include <algorithm>

namespace veldor {

LineMeasure measure_lines(std::string_view text)
{
    LineMeasure measure;
    int length = 0;
    for (char c : text) {
        if (c == '\n') {
            ++measure.count;
            length = 0;
            continue;
        }
        measure.longest = std::max(measure.longest, ++length);
    }
    return measure;
}

namespace {

// The box's rectangle as its window stands.
void note_place(MessageBox& box)
{
    box.left = box.window->left;
    box.top = box.window->top;
    box.right = box.window->right;
    box.bottom = box.window->bottom;
}

}  // namespace

bool box_move_step(int key, int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    switch (key) {
    case KEY_MOVE_BOX_UP: dy = -1; return true;
    case KEY_MOVE_BOX_DOWN: dy = 1; return true;
    case KEY_MOVE_BOX_LEFT: dx = -1; return true;
    case KEY_MOVE_BOX_RIGHT: dx = 1; return true;
    default: return false;
    }
}

void message_box_create(MessageBox& box, std::string_view text, std::uint16_t colour, int column,
                        int row)
{
    message_box_destroy(box);
    const LineMeasure lines = measure_lines(text);
    const int width = lines.longest + 2;
    int left, right, top, bottom;
    if (column >= 0) {
        left = column;
        right = column + width;
    } else {
        left = (screen_cols - width) / 2;
        right = (screen_cols + width) / 2;
    }
    if (row >= 0) {
        top = row;
        bottom = row + lines.count + 1;
    } else {
        top = screen_rows / 2 - 1;
        bottom = screen_rows / 2 + lines.count + 1;
    }
    box.window = std::make_unique<TextWindow>();
    window_open(*box.window, left, top, right, bottom, colour, BORDER_SINGLE);
    // The window may have been pulled onto the screen; keep where it really is.
    note_place(box);
    window_printf(*box.window, "%h%s", 0, text);
    keep_box_whole(*box.window, {.columns = column < 0, .rows = row < 0});
}

void message_box_wait(MessageBox& box)
{
    for (;;) {
        int dx, dy;
        const KeyCode key = await_key();
        if (box.window && window_take_place(*box.window))
            note_place(box);
        if (!box_move_step(key, dx, dy))
            return;
        message_box_move(box, dx, dy);
    }
}

int message_box_move(MessageBox& box, int dx, int dy)
{
    if (!box.window || window_move(*box.window, dx, dy) != 0)
        return -1;
    note_place(box);
    return 0;
}

int message_box_mouse_row(const MessageBox& box, std::int32_t position)
{
    if (!box.window)
        return -1;
    // Where a change of the screen's size put the box.
    window_take_place(*box.window);
    return window_hit_row(*box.window, position);
}

void message_box_destroy(MessageBox& box)
{
    if (box.window)
        window_close(*box.window);
    box.window.reset();
}

}  // namespace veldor
