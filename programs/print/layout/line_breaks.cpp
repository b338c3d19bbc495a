#include "layout/line_breaks.h"

#include "codes/coded_text.h"
#include "options/layout_options.h"
#include "state/output_state.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "platform/console_device.h"

#include <algorithm>
#include <bitset>
#include <optional>

namespace veldor {
namespace {

constexpr int HYPHEN_ROW = 20;
constexpr int HYPHEN_PROMPT_ROW = 22;

// The bytes of LINE_BREAK as a set, made once per scan instead of searching it at every byte.
class BreakChars {
public:
    BreakChars()
    {
        for (const char c : LINE_BREAK)
            set_.set(static_cast<unsigned char>(c));
    }
    bool holds(char c) const { return set_.test(static_cast<unsigned char>(c)); }

private:
    std::bitset<256> set_;
};

bool starts_without_case(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : text[at + i];
        if (lower != word[i])
            return false;
    }
    return true;
}

// Bytes of a link tag at `at` that take no room, or 0.
std::size_t link_tag_bytes(std::string_view text, std::size_t at)
{
    if (starts_without_case(text, at, "</a>"))
        return 4;
    if (starts_without_case(text, at, "<a href") || starts_without_case(text, at, "<a name")) {
        const std::size_t close = text.find('>', at);
        return close == std::string_view::npos ? text.size() - at : close - at + 1;
    }
    return 0;
}

struct BreakScan {
    bool fits = true;
    int width = 0;
    int last_break = -1;
};

BreakScan scan_for_break(std::string_view text, int start_column, bool link_tags)
{
    BreakScan scan;
    // Widths never fall, so a line whose whole width stays inside a margin that nothing in it
    // moves fits, and where it could break does not matter: most lines are measured so.
    const bool moves_margin = text.find(RIGHT_JUSTIFY_MARK) != std::string_view::npos;
    const bool may_hold_tags = link_tags && text.find('<') != std::string_view::npos;
    if (!moves_margin && !may_hold_tags) {
        scan.width = printed_width(text);
        if (scan.width + start_column < RIGHT_MARGIN)
            return scan;
        scan.width = 0;
    }
    const BreakChars break_chars;
    int margin = RIGHT_MARGIN;
    std::size_t at = 0;
    while (at < text.size()) {
        // Every link tag begins with '<'.
        if (link_tags && text[at] == '<') {
            if (const std::size_t skip = link_tag_bytes(text, at)) {
                at += skip;
                continue;
            }
        }
        std::size_t bytes = 1;
        const int width = unit_width(text, at, bytes);
        const bool plain = bytes == 1;
        const char c = text[at];
        if (plain && c == RIGHT_JUSTIFY_MARK)
            margin = FRPN == 1 ? RMPN : RMPNMAX;
        scan.width += width;
        // Page numbers that begin at RMPN stand there: the gap before them is filled.
        if (plain && c == RIGHT_JUSTIFY_MARK && FRPN != 1)
            scan.width = std::max(scan.width, RMPN - start_column);
        if (margin <= scan.width + start_column) {
            // A space at the margin ends the line before itself, so it still serves.
            if (plain && c == ' ' && break_chars.holds(c))
                scan.last_break = static_cast<int>(at);
            scan.fits = false;
            return scan;
        }
        if (plain && break_chars.holds(c))
            scan.last_break = static_cast<int>(at);
        at += bytes;
    }
    return scan;
}

// The byte position after the units that fill `width` columns.
std::size_t position_at_width(std::string_view text, int width)
{
    int filled = 0;
    std::size_t at = 0;
    while (at < text.size() && filled < width) {
        std::size_t bytes = 1;
        filled += unit_width(text, at, bytes);
        at += bytes;
    }
    return at;
}

// The words on their row with the hyphen `position` columns from their start. Words wider than
// the screen are shown from where the hyphen and the letter after it stay in view.
void show_hyphen(std::string_view text, int position)
{
    clear_rect(0, HYPHEN_ROW, screen_cols - 1, HYPHEN_ROW);
    set_cursor(0, HYPHEN_ROW);
    const int last_column = screen_cols - 1;
    const std::size_t hyphen_at = position_at_width(text, position);
    std::size_t at = position_at_width(text, std::max(0, position + 2 - last_column));
    while (at <= text.size() && cursor_col < last_column) {
        if (at == hyphen_at)
            put_char_coloured('-', colour_emphasis);
        if (at == text.size())
            break;
        std::size_t bytes = 1;
        if (unit_width(text, at, bytes) > 0 && bytes == 1)
            put_char_coloured(text[at], colour_entry);
        at += bytes;
    }
}

// The dialogue's rows as the screen's size has them: as wide as the screen.
BoxRect dialogue_rect() { return {0, HYPHEN_ROW, screen_cols - 1, HYPHEN_PROMPT_ROW}; }

// The prompt, then the words with the hyphen, the cursor after them.
void show_dialogue(std::string_view text, int position)
{
    set_cursor(0, HYPHEN_PROMPT_ROW);
    clear_to_eol();
    cprintf("%nPosition hyphen then press <ENTER>", colour_question);
    show_hyphen(text, position);
}

// Where the hyphen stands when the dialogue begins: at `first`, or at the text's end.
int widest_hyphen_position(std::string_view text, int first)
{
    return std::max(1, std::min(first, printed_width(text)));
}

int place_hyphen_at(std::string& text, int position)
{
    const std::size_t at = position_at_width(text, position);
    text.insert(at, 1, PLACED_HYPHEN);
    return static_cast<int>(at);
}

int find_break(std::string& text, int& break_pos, int start_column, bool link_tags)
{
    const BreakScan scan = scan_for_break(text, start_column, link_tags);
    if (scan.fits) {
        break_pos = -1;
        return scan.width;
    }
    break_pos = scan.last_break;
    if (break_pos >= 0 || !output_state.restore_attributes)
        return -1;
    const int first = RIGHT_MARGIN - start_column - 1;
    break_pos = output_state.to_wp_file || hyphens_unasked ? place_hyphen_at_margin(text, first)
                                                          : place_hyphen(text, first);
    return -1;
}

}  // namespace

int place_hyphen_at_margin(std::string& text, int first)
{
    return place_hyphen_at(text, widest_hyphen_position(text, first));
}

int place_hyphen(std::string& text, int first)
{
    plat::con::device().beep();
    const int widest = widest_hyphen_position(text, first);
    int position = widest;
    // A box of the screen's width over the rows, which it puts back with the cursor when it
    // closes: a page being viewed goes on below its own lines, and a line the dialogue covered
    // shows again. At a new size it is drawn again as wide as the screen.
    TextWindow dialogue;
    const BoxRect rect = dialogue_rect();
    const WindowGuard close{window_open(dialogue, rect.left, rect.top, rect.right, rect.bottom,
                                        text_colour, BORDER_NONE)};
    keep_box_whole(dialogue);
    lay_out_box(dialogue,
                {[] { return std::optional<BoxRect>(dialogue_rect()); },
                 [&text, &position](const TextWindow&) { show_dialogue(text, position); }});
    show_dialogue(text, position);
    for (;;) {
        const KeyCode key = await_key(0, 1);
        if (key == KEY_RIGHT && position < widest)
            ++position;
        else if (key == KEY_LEFT && position > 1)
            --position;
        else if (key == KEY_ENTER || key == KEY_ABANDON)
            break;
        show_hyphen(text, position);
    }
    return place_hyphen_at(text, position);
}

int find_line_break(std::string& text, int& break_pos, int start_column)
{
    return find_break(text, break_pos, start_column, false);
}

int find_wp_line_break(std::string& text, int& break_pos, int start_column)
{
    return find_break(text, break_pos, start_column, HTML_CODES == 1);
}

std::string cut_at_break(std::string& line, int break_pos)
{
    const auto at = static_cast<std::size_t>(break_pos);
    std::size_t end = line[at] == ' ' ? at : at + 1;
    std::size_t next = end;
    std::string kept_markers;
    while (next < line.size() && (line[next] == ' ' || is_type_marker(line[next]))) {
        if (line[next] != ' ')
            kept_markers.push_back(line[next]);
        ++next;
    }
    std::string rest = line.substr(next);
    line.resize(end);
    line += kept_markers;
    return rest;
}

}  // namespace veldor
