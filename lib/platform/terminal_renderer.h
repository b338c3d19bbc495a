#pragma once
// Drawing console cells on a terminal. The renderer keeps a shadow of what the terminal shows
// and writes only the cells that differ from it, with the cursor hidden while it draws and,
// where the terminal supports it, the whole frame inside one synchronized update.
//
// Colours: the console's attribute has blue in bit 0 and red in bit 2, ANSI colours the other
// way round, so the two are swapped; the bright bit picks the bright colours (SGR 90-97 and
// 100-107). Terminals with 24-bit colour get the classic console palette instead, so that the
// screens look as they were designed.
//
// Characters go out as UTF-8, one cell one column: a character that a terminal would draw two
// columns wide or with no width, and every control character, is shown as U+FFFD.

#include "platform/console_device.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldor::plat::con {

enum class ColourMode { ansi16, truecolor };

// The SGR parameters that select an attribute's foreground and background colour.
std::string sgr_colours(std::uint16_t attr, ColourMode mode);

// What the terminal is sent for a cell's character.
char32_t display_character(char16_t ch);

// The terminal's whole screen as it should look.
struct Frame {
    Size size;                // the terminal's size
    std::vector<Cell> cells;  // size.cols * size.rows, row by row
    int cursor_col = 0;
    int cursor_row = 0;
    bool cursor_visible = false;
    int cursor_size = 25;  // per cent
};

class TerminalRenderer {
public:
    explicit TerminalRenderer(ColourMode mode = ColourMode::ansi16, bool synchronized = false)
        : mode_(mode), synchronized_(synchronized)
    {
    }

    void set_synchronized(bool on) { synchronized_ = on; }
    // Forgets what the terminal shows: the next render draws every cell and sets the pen, the
    // cursor and its shape again (after a resize, or after another program drew on it).
    void invalidate();
    // Appends to `out` the bytes that bring the terminal to `frame`; nothing when it already
    // shows it.
    void render(const Frame& frame, std::string& out);

private:
    ColourMode mode_;
    bool synchronized_;
    Size size_;
    std::vector<Cell> shadow_;
    bool shadow_valid_ = false;
    std::optional<std::uint8_t> pen_;  // the colour the terminal writes in
    int col_ = -1;                     // the terminal's cursor; -1 when unknown
    int row_ = -1;
    std::optional<bool> shown_;
    std::optional<int> shape_;  // DECSCUSR value
};

}  // namespace veldor::plat::con
