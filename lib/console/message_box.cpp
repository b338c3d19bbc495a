#include "console/message_box.h"

#include "console/key_reader.h"
#include "console/screen.h"
#include "console/word_wrap.h"

#include <algorithm>
#include <array>
#include <string>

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

// `text` as a box shows it on a screen `cols` wide: a line too long for a box as wide as the
// screen is wrapped between words.
std::string lines_fitting(std::string_view text, int cols)
{
    // The box spans two cells more than its longest line, and one for its right border.
    return wrap_text_lines(text, static_cast<std::size_t>(std::max(cols - 3, 1)));
}

// The box's rectangle as its window stands.
void note_place(MessageBox& box)
{
    box.left = box.window->left;
    box.top = box.window->top;
    box.right = box.window->right;
    box.bottom = box.window->bottom;
}

// A message box's rectangle for lines of `lines`' measure at (`column`, `row`); negative
// centres it that way.
BoxRect message_rect(const LineMeasure& lines, int column, int row)
{
    const int width = lines.longest + 2;
    BoxRect rect;
    if (column >= 0) {
        rect.left = column;
        rect.right = column + width;
    } else {
        rect.left = (screen_cols - width) / 2;
        rect.right = (screen_cols + width) / 2;
    }
    if (row >= 0) {
        rect.top = row;
        rect.bottom = row + lines.count + 1;
    } else {
        rect.top = screen_rows / 2 - 1;
        rect.bottom = screen_rows / 2 + lines.count + 1;
    }
    return rect;
}

}  // namespace

std::string text_fitting_screen(std::string_view text)
{
    return lines_fitting(text, screen_cols);
}

void lay_out_text_box(const TextWindow& box, std::string_view text,
                      std::function<BoxRect(const LineMeasure&)> rect_for,
                      std::function<bool()> follows)
{
    struct Shown {
        std::string text;
        std::string lines;  // as the box shows them now, joined by LF
    };
    const auto shown = std::make_shared<Shown>(Shown{std::string(text), std::string(text)});
    lay_out_box(box, {[shown, rect_for = std::move(rect_for),
                       follows = std::move(follows)]() -> std::optional<BoxRect> {
                          const std::string lines = lines_fitting(shown->text, screen_cols);
                          if (lines == shown->lines && !(follows && follows()))
                              return std::nullopt;
                          return rect_for(measure_lines(lines));
                      },
                      [shown](const TextWindow& laid_out) {
                          shown->lines = lines_fitting(shown->text, screen_cols);
                          window_printf(laid_out, "%h%s", 0, shown->lines);
                      }});
}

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
    // A line longer than the screen is wrapped before the box is sized, or the window would
    // wrap it itself and its last lines would run under the border and each other.
    const std::string lines = text_fitting_screen(text);
    const BoxRect rect = message_rect(measure_lines(lines), column, row);
    box.window = std::make_unique<TextWindow>();
    window_open(*box.window, rect.left, rect.top, rect.right, rect.bottom, colour, BORDER_SINGLE);
    // The window may have been pulled onto the screen; keep where it really is.
    note_place(box);
    window_printf(*box.window, "%h%s", 0, lines);
    keep_box_whole(*box.window, {.columns = column < 0, .rows = row < 0});
    box.place = std::make_shared<MessageBoxPlace>(MessageBoxPlace{column, row, {}});
    const std::shared_ptr<MessageBoxPlace> place = box.place;
    lay_out_text_box(
        *box.window, text,
        [place](const LineMeasure& lines) {
            const CellPlace at =
                place->follows ? place->follows() : CellPlace{place->column, place->row};
            return message_rect(lines, at.col, at.row);
        },
        [place] { return static_cast<bool>(place->follows); });
}

void message_box_follow_screen(MessageBox& box, std::function<CellPlace()> place)
{
    if (box.place)
        box.place->follows = std::move(place);
}

void message_box_wait(MessageBox& box, BoxWait wait)
{
    static constexpr std::array<KeyCode, 8> read_keys = {
        KEY_ESCAPE,      KEY_ENTER,         KEY_ABANDON,       ' ',
        KEY_MOVE_BOX_UP, KEY_MOVE_BOX_DOWN, KEY_MOVE_BOX_LEFT, KEY_MOVE_BOX_RIGHT};
    for (;;) {
        int dx, dy;
        const KeyCode key = wait == BoxWait::any_key ? await_key() : await_notice_key(read_keys);
        // Where a change of the screen's size put the box.
        if (box.window) {
            window_take_place(*box.window);
            note_place(box);
        }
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
    // Moved by the user: laid out from where it stands now.
    if (box.place)
        *box.place = {box.left, box.top, {}};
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
    box.place.reset();
}

}  // namespace veldor
