#include "console/help_viewer.h"

#include "console/help_text.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view keys_line =
    " PgUp, PgDn: scroll  Tab: link  Enter: follow  Backspace: back  Esc: leave ";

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

// A page as the window shows it: its text, the first line in view and the link chosen (-1 for
// none).
struct PageView {
    std::string file;
    std::string anchor;
    HelpText text;
    int first = 0;
    int chosen = -1;
};

std::optional<PageView> read_page(const std::string& file, std::string_view anchor)
{
    plat::fs::Stream in = plat::fs::fopen(file, "rb");
    if (!in)
        return std::nullopt;
    std::string html;
    char buffer[8192];
    for (std::size_t got; (got = in.read(buffer, sizeof buffer)) > 0;)
        html.append(buffer, got);
    PageView page{file, std::string(anchor),
                  help_page_text(html, anchor, frame_for_screen().text_width())};
    page.first = page.text.anchor_line;
    return page;
}

// The link whose words take this cell of the page, -1 for none.
int link_at(const PageView& page, int line, int column)
{
    for (const HelpLinkSpan& span : page.text.link_spans)
        if (span.line == line && column >= span.column && column < span.column + span.length)
            return span.link;
    return -1;
}

// The colour of a cell: a link's words stand out, the chosen link's the most.
std::uint16_t cell_colour(const PageView& page, int line, int column)
{
    const int link = link_at(page, line, column);
    return link < 0 ? 0 : link == page.chosen ? colour_menu_selected : colour_emphasis;
}

void draw_lines(const TextWindow& window, const Frame& frame, const PageView& page)
{
    const std::vector<std::u16string>& lines = page.text.lines;
    for (int row = 0; row < frame.text_rows(); ++row) {
        const int line = page.first + row;
        const std::u16string_view shown = line < static_cast<int>(lines.size())
                                              ? std::u16string_view(lines[line])
                                              : std::u16string_view();
        for (int column = 0; column < frame.text_width(); ++column) {
            const bool inside = static_cast<std::size_t>(column) < shown.size();
            window_put_char_wide(window, inside ? shown[column] : u' ', column + 2, row + 1,
                                 inside ? cell_colour(page, line, column) : 0);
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

// The next link after the chosen one in reading order, from the top again after the last; the
// first in view when none is chosen.
void choose_next_link(PageView& page, int rows)
{
    const std::vector<HelpLinkSpan>& spans = page.text.link_spans;
    if (spans.empty())
        return;
    const auto first_span = [&](int link) {
        return std::find_if(spans.begin(), spans.end(),
                            [link](const HelpLinkSpan& s) { return s.link == link; });
    };
    auto next = spans.begin();
    if (page.chosen >= 0) {
        next = std::find_if(first_span(page.chosen), spans.end(),
                            [&](const HelpLinkSpan& s) { return s.link != page.chosen; });
    } else {
        next = std::find_if(spans.begin(), spans.end(),
                            [&](const HelpLinkSpan& s) { return s.line >= page.first; });
    }
    if (next == spans.end())
        next = spans.begin();
    page.chosen = next->link;
    if (next->line < page.first || next->line >= page.first + rows)
        page.first = next->line;
}

// The link under a click, -1 for none.
int clicked_link(const PageView& page, const Frame& frame)
{
    return link_at(page, page.first + mouse_row - frame.top - 1, mouse_col - frame.left - 2);
}

// What the user asked for on a page, or that the screen changed size.
enum class Move { leave, follow, back, resized };

Move show_page(PageView& page)
{
    const Frame frame = frame_for_screen();
    TextWindow window;
    window_open(window, frame.left, frame.top, frame.right, frame.bottom, colour_information_box,
                BORDER_DOUBLE, keys_line, title_for(page.text, frame));
    const WindowGuard guard{window};
    const ScopedValue resize_key{resize_key_wanted, true};
    const int rows = frame.text_rows();
    const int last_first = std::max(static_cast<int>(page.text.lines.size()) - rows, 0);
    for (;;) {
        page.first = std::clamp(page.first, 0, last_first);
        draw_lines(window, frame, page);
        switch (get_key(0, 1)) {
            case KEY_UP: --page.first; break;
            case KEY_DOWN: ++page.first; break;
            case KEY_PAGE_UP: page.first -= rows; break;
            case KEY_PAGE_DOWN: page.first += rows; break;
            case KEY_HOME: page.first = 0; break;
            case KEY_END: page.first = last_first; break;
            case KEY_TAB: choose_next_link(page, rows); break;
            case KEY_BACKSPACE: return Move::back;
            case KEY_RESIZE: return Move::resized;
            case KEY_MOUSE_CLICK:
                if (const int link = clicked_link(page, frame); link >= 0) {
                    page.chosen = link;
                    return Move::follow;
                }
                break;
            case KEY_ENTER:
                if (page.chosen >= 0)
                    return Move::follow;
                return Move::leave;
            case KEY_ESCAPE:
            case KEY_ABANDON:
            case 'q':
            case 'Q': return Move::leave;
            default: break;
        }
    }
}

// The page a link leads to, from the folder of the page it is on.
std::optional<PageView> follow(const PageView& from)
{
    const std::string& target = from.text.links[static_cast<std::size_t>(from.chosen)];
    const std::size_t hash = target.find('#');
    const std::string_view anchor =
        hash == std::string::npos ? std::string_view{} : std::string_view(target).substr(hash + 1);
    if (hash == 0)
        return read_page(from.file, anchor);
    const std::size_t slash = from.file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : from.file.substr(0, slash + 1);
    return read_page(folder + target.substr(0, hash), anchor);
}

// The page wrapped again at the window's new width, the chosen link or the same part of the
// page in view.
void wrap_again(PageView& page)
{
    std::optional<PageView> again = read_page(page.file, page.anchor);
    if (!again)
        return;
    const auto chosen = std::find_if(again->text.link_spans.begin(), again->text.link_spans.end(),
                                     [&](const HelpLinkSpan& s) { return s.link == page.chosen; });
    again->chosen = page.chosen;
    if (chosen != again->text.link_spans.end())
        again->first = chosen->line;
    else if (!page.text.lines.empty())
        again->first = static_cast<int>(static_cast<std::int64_t>(page.first) *
                                        static_cast<std::int64_t>(again->text.lines.size()) /
                                        static_cast<std::int64_t>(page.text.lines.size()));
    page = std::move(*again);
}

}  // namespace

bool view_help_file(const std::string& file, std::string_view anchor)
{
    std::optional<PageView> first = read_page(file, anchor);
    if (!first)
        return false;
    std::vector<PageView> pages{std::move(*first)};
    for (;;) {
        switch (show_page(pages.back())) {
            case Move::leave: return true;
            case Move::back:
                // The page before may have been laid out at another size.
                if (pages.size() > 1) {
                    pages.pop_back();
                    wrap_again(pages.back());
                }
                break;
            case Move::resized: wrap_again(pages.back()); break;
            case Move::follow:
                // A page that cannot be read leaves the user where they were.
                if (std::optional<PageView> next = follow(pages.back()))
                    pages.push_back(std::move(*next));
                break;
        }
    }
}

}  // namespace veldor
