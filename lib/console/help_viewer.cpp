#include "console/help_viewer.h"

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "platform/files.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr std::string_view keys_line = " Arrows, PgUp, PgDn, Home, End: scroll    Esc: back ";

// The window covers the screen but its outer rows and columns, so the user sees what is under.
struct Frame {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;
    int text_width() const { return right - left - 3; }  // a space inside each border
    int text_rows() const { return bottom - top - 1; }
};

Frame frame_for_screen()
{
    return {1, 1, std::max<int>(screen_cols - 2, 20), std::max<int>(screen_rows - 2, 5)};
}

void draw_lines(const TextWindow& window, const Frame& frame, const HelpText& text, int first)
{
    for (int row = 0; row < frame.text_rows(); ++row) {
        const std::size_t line = static_cast<std::size_t>(first + row);
        const std::u16string_view shown =
            line < text.lines.size() ? std::u16string_view(text.lines[line]) : std::u16string_view();
        for (int column = 0; column < frame.text_width(); ++column) {
            const char16_t c =
                static_cast<std::size_t>(column) < shown.size() ? shown[column] : u' ';
            window_put_char_wide(window, c, column + 2, row + 1, 0);
        }
    }
}

// The window's title: the page's own, cut to fit between the corners.
std::u16string title_for(const HelpText& text, const Frame& frame)
{
    if (text.title.empty())
        return {};
    const std::size_t room = static_cast<std::size_t>(std::max(frame.right - frame.left - 5, 0));
    return u" " + text.title.substr(0, room) + u" ";
}

}  // namespace

void view_help_text(const HelpText& text)
{
    const Frame frame = frame_for_screen();
    TextWindow window;
    window_open(window, frame.left, frame.top, frame.right, frame.bottom, colour_information_box,
                BORDER_DOUBLE, keys_line, title_for(text, frame));
    const WindowGuard guard{window};
    const int rows = frame.text_rows();
    const int last_first = std::max(static_cast<int>(text.lines.size()) - rows, 0);
    int first = std::clamp(text.anchor_line, 0, last_first);
    for (;;) {
        draw_lines(window, frame, text, first);
        switch (get_key(0, 1)) {
            case KEY_UP: --first; break;
            case KEY_DOWN: ++first; break;
            case KEY_PAGE_UP: first -= rows; break;
            case KEY_PAGE_DOWN: first += rows; break;
            case KEY_HOME: first = 0; break;
            case KEY_END: first = last_first; break;
            case KEY_ESCAPE:
            case KEY_ABANDON:
            case KEY_ENTER:
            case 'q':
            case 'Q': return;
            default: break;
        }
        first = std::clamp(first, 0, last_first);
    }
}

bool view_help_file(const std::string& file, std::string_view anchor)
{
    plat::fs::Stream in = plat::fs::fopen(file, "rb");
    if (!in)
        return false;
    std::string html;
    char buffer[8192];
    for (std::size_t got; (got = in.read(buffer, sizeof buffer)) > 0;)
        html.append(buffer, got);
    view_help_text(help_page_text(html, anchor, frame_for_screen().text_width()));
    return true;
}

}  // namespace veldor
