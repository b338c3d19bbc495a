/*
 * Turns a frame of console cells into UTF-8 text and escape sequences for a terminal. render()
 * reduces a cell to the glyph and colour byte that would be sent, compares that with the shadow of
 * earlier output, and gathers the differences in a body that it then wraps in cursor control. The
 * pen, the cursor's place, its visibility and its shape are remembered between calls, so a
 * sequence is left out when the terminal already has that setting. This holds as long as the bytes
 * appended to the output reach the terminal whole and in order; after anything else has drawn
 * there, invalidate() must come first.
 */
#include "platform/terminal_renderer.h"

#include "platform/code_pages.h"

#include <algorithm>
#include <array>

namespace veldor::plat::con {

namespace {

// Both ends are inclusive. The tables below must stay sorted and free of overlaps, because
// in_ranges() searches them by halving.
struct Range {
    char16_t first;
    char16_t last;
};

// Characters a terminal draws two columns wide (East Asian wide and full-width forms, and the
// emoji of the basic plane that take two columns).
constexpr auto wide_ranges = std::to_array<Range>({
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
    {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
});

// Characters a terminal draws with no width of their own: combining marks, joiners and
// direction marks, variation selectors.
constexpr auto zero_width_ranges = std::to_array<Range>({
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x2028, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF},
});

bool in_ranges(char16_t ch, const auto& ranges)
{
    // Finds the first range that starts after ch, so the one before it is the one candidate. For
    // 0x231C that is 0x231A-0x231B, whose end is too low, and the answer is false.
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), ch,
                                     [](char16_t c, const Range& r) { return c < r.first; });
    // A character below the first range, such as 'A', yields begin(), which has no predecessor to
    // look at.
    return it != ranges.begin() && ch <= std::prev(it)->last;
}

struct Rgb {
    int r;
    int g;
    int b;
};

// The classic console palette, in attribute order (blue is bit 0).
constexpr std::array<Rgb, 16> console_palette = {{
    {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
    {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
}};

// Blue and red change places between the console's bits and ANSI's colour numbers.
int ansi_colour(int console_colour)
{
    // Green (bit 1) keeps its place. Blue, 1, becomes 4, and red with green, 6, becomes 3.
    return (console_colour & 2) | ((console_colour & 1) << 2) | ((console_colour & 4) >> 2);
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

void move_to(std::string& out, int col, int row)
{
    // The terminal counts from 1 and takes the row first, so column 0 of row 0 is sent as 1;1.
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, col + 1);
    out += 'H';
}

}  // namespace

// Returns bare parameters; the caller adds the introducer and the final 'm'. Attribute 0x1F,
// bright white on blue, gives 97;44 with 16 colours and 38;2;255;255;255;48;2;0;0;128 in
// truecolor.
std::string sgr_colours(std::uint16_t attr, ColourMode mode)
{
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    std::string out;
    if (mode == ColourMode::truecolor) {
        for (const auto& [lead, colour] : {std::pair{"38;2;", fg}, std::pair{";48;2;", bg}}) {
            const Rgb& c = console_palette[static_cast<std::size_t>(colour)];
            out += lead;
            append_number(out, c.r);
            out += ';';
            append_number(out, c.g);
            out += ';';
            append_number(out, c.b);
        }
        return out;
    }
    append_number(out, ((fg & 8) ? 90 : 30) + ansi_colour(fg & 7));
    out += ';';
    append_number(out, ((bg & 8) ? 100 : 40) + ansi_colour(bg & 7));
    return out;
}

char32_t display_character(char16_t ch)
{
    constexpr char32_t replacement = 0xFFFD;
    if (ch == 0)
        return U' ';
    // A terminal would act on these instead of drawing them, which could move the cursor or begin
    // a sequence in the middle of a frame.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
        return replacement;
    if (ch >= 0xD800 && ch <= 0xDFFF)
        return replacement;  // half of a pair: one cell cannot show it
    // Either kind would leave the cursor somewhere other than one column on, where render()
    // expects it, and shift the cells written after it.
    if (in_ranges(ch, wide_ranges) || in_ranges(ch, zero_width_ranges))
        return replacement;
    return ch;
}

void TerminalRenderer::invalidate()
{
    // The shadow's contents can stay, since this flag alone makes render() draw the cells again.
    // The emptied optionals differ from any value, and -1 matches no cell, so the other settings
    // are sent afresh too.
    shadow_valid_ = false;
    pen_.reset();
    col_ = row_ = -1;
    shown_.reset();
    shape_.reset();
}

void TerminalRenderer::render(const Frame& frame, std::string& out)
{
    const std::size_t count =
        static_cast<std::size_t>(frame.size.cols) * static_cast<std::size_t>(frame.size.rows);
    if (frame.size != size_ || shadow_.size() != count) {
        size_ = frame.size;
        shadow_.assign(count, Cell{});
        // The new shadow holds default cells, not what is on the screen; were it trusted, cells
        // equal to the default would be skipped.
        shadow_valid_ = false;
    }

    std::string body;
    for (int row = 0; row < size_.rows; ++row) {
        for (int col = 0; col < size_.cols; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * size_.cols + col;
            if (i >= frame.cells.size())
                break;
            // Only what the terminal can show counts: the colour byte and the glyph sent.
            const char32_t glyph = display_character(frame.cells[i].ch);
            const auto pen = static_cast<std::uint8_t>(frame.cells[i].attr & 0xFF);
            // The narrowing loses nothing, as display_character() returns a blank, U+FFFD or the
            // 16-bit character itself.
            const Cell shown{static_cast<char16_t>(glyph), pen};
            if (shadow_valid_ && shadow_[i] == shown)
                continue;
            // Writing a glyph moves the terminal's cursor on by one, so neighbouring changed cells
            // share one move. If columns 5 and 7 change but 6 does not, 7 needs its own.
            if (col != col_ || row != row_)
                move_to(body, col, row);
            if (pen_ != pen) {
                // The leading 0 clears attributes left from before, such as bold, so the pen
                // depends on this sequence alone.
                body += "\x1b[0;";
                body += sgr_colours(pen, mode_);
                body += 'm';
                pen_ = pen;
            }
            cp::append_utf8(body, glyph);
            shadow_[i] = shown;
            col_ = col + 1;
            row_ = row;
            // Autowrap is off: after the last column the cursor stays put, where exactly
            // differs between terminals.
            if (col_ >= size_.cols)
                col_ = row_ = -1;
        }
    }
    shadow_valid_ = true;

    // A cursor outside the screen is treated as hidden.
    const bool visible = frame.cursor_visible && frame.cursor_col >= 0 &&
                         frame.cursor_row >= 0 && frame.cursor_col < size_.cols &&
                         frame.cursor_row < size_.rows;
    const int shape = frame.cursor_size >= 67 ? 1 : 3;  // blinking block or underline
    // A hidden cursor's place and shape do not matter. An unset shown_ equals neither true nor
    // false, so the first render after invalidate() gets past the return below.
    const bool cursor_same = visible ? (shown_ == true && shape_ == shape &&
                                        col_ == frame.cursor_col && row_ == frame.cursor_row)
                                     : shown_ == false;
    if (body.empty() && cursor_same)
        return;

    if (synchronized_)
        out += "\x1b[?2026h";
    // The body goes out after this, so the cursor is not seen jumping about; an unknown state
    // counts as visible.
    if (!body.empty() && shown_ != false) {
        out += "\x1b[?25l";
        shown_ = false;
    }
    out += body;
    if (visible) {
        if (shape_ != shape) {
            out += "\x1b[";
            append_number(out, shape);
            out += " q";
            shape_ = shape;
        }
        // Drawing leaves the cursor after the last cell written, or unknown at the right edge, so
        // it is placed before being shown again.
        if (col_ != frame.cursor_col || row_ != frame.cursor_row) {
            move_to(out, frame.cursor_col, frame.cursor_row);
            col_ = frame.cursor_col;
            row_ = frame.cursor_row;
        }
        if (shown_ != true) {
            out += "\x1b[?25h";
            shown_ = true;
        }
    } else if (shown_ != false) {
        out += "\x1b[?25l";
        shown_ = false;
    }
    if (synchronized_)
        out += "\x1b[?2026l";
}

}  // namespace veldor::plat::con
