#pragma once
// The lowest layer of the console library: the screen's size, a logical cursor, the output
// area in which text wraps, the current colour, and writing and reading cells. Nothing ever
// scrolls: text that reaches the bottom of the output area keeps writing on its last row.

#include "platform/console_device.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// The rectangle in which text output wraps: left and top inclusive, right and bottom one past
// the last column and row.
struct OutputArea {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 80;
    std::int16_t bottom = 25;
    bool operator==(const OutputArea&) const = default;
};

// An 8-bit cell: a character of the console code page and its attribute.
struct ByteCell {
    char ch = ' ';
    std::uint16_t attr = 0x07;
};

using WideCell = plat::con::Cell;

inline std::int16_t screen_rows = 25;
inline std::int16_t screen_cols = 80;
inline std::int16_t largest_rows = 25;
inline std::int16_t largest_cols = 80;
inline std::int16_t cursor_col = 0;
inline std::int16_t cursor_row = 0;
inline std::int16_t saved_cursor_col = 0;
inline std::int16_t saved_cursor_row = 0;
inline OutputArea output_area;
inline std::uint16_t text_colour = 0x07;
inline std::uint16_t saved_colour = 0x07;
// The console output code page the program runs in (437 or 850): set with it.
inline std::int16_t code_page = 850;
// The last column text written at the cursor may take while an OutputClip lives, NO_CLIP when
// none does; and where the characters it keeps off the screen go, if anywhere.
inline constexpr std::int16_t NO_CLIP = INT16_MAX;
inline std::int16_t output_clip = NO_CLIP;
inline std::u16string* clipped_text = nullptr;

// Puts the screen state back to its values before console_init.
void reset_screen_state();

// Console set-up and size. The setters return 1 when the console accepted, else 0.
void console_init();
// The size the program asks for (its screen-size setting): kept as the upper bound that the
// console's size follows the terminal's within.
int console_resize(std::int16_t columns, std::int16_t rows);
// The screen-size setting: the size last asked for, which the console shows as far as the
// terminal lets it; the console's own size while none was asked for.
plat::con::Size console_size_setting();
// The size last asked for; zero while none was, and the console follows the terminal.
plat::con::Size console_size_requested();
// The console's size fitted to a terminal of `terminal` columns and rows: as large as the
// terminal, no larger than the size last asked for, and at least 80 x 25. 1 when the console
// accepted.
int fit_console_to_terminal(plat::con::Size terminal);
int set_window_width(int columns);
int set_window_height(int rows);
int set_buffer_width(int columns);
int set_buffer_height(int rows);
void read_largest_size();
// Fits the console to the largest window the screen allows, as the backup-file tools do at
// start: rows cut to the largest (kept as they were when that would leave fewer than 24),
// columns cut to the largest but widened to at least 80.
void clamp_console_size();
// The console window's title; the text is ASCII.
void set_console_title(std::string_view title);
int get_output_code_page();
void set_output_code_page(int page);

// Cursor.
void set_cursor(int column, int row);
void show_cursor();
void save_cursor();
void restore_cursor();
void read_console_cursor(int& column, int& row);
int set_cursor_at_offset(int base_row, int offset);
// Cursor shapes by code.
inline constexpr int CURSOR_THIN = 1;
inline constexpr int CURSOR_HIDDEN = 2;
inline constexpr int CURSOR_INSERT = 525;
inline constexpr int CURSOR_OVERWRITE = 1293;
inline constexpr int CURSOR_BLOCK = 8192;
void set_cursor_shape(int code);
void set_cursor_info(int size_percent, bool visible);

// Colour.
std::uint16_t set_colour(std::uint16_t attribute);
void use_alternate_colour();
// Makes `attribute` current; with `flag` 0 it is then kept as the saved colour and the
// alternate colour is used.
void set_colour_alternate(std::uint16_t attribute, int flag);
void restore_saved_colour();
void bright_on();
void bright_off();

// Writing and clearing.
void write_text(std::string_view text);
void write_text_wide(std::u16string_view text);
void write_cells(std::span<const ByteCell> cells);
void write_cells_wide(std::span<const WideCell> cells);
void put_char_coloured(char c, std::uint16_t attribute);
void put_char(char c);
void put_char_here(char c, std::uint16_t attribute);
// An attribute of -1 means text_colour.
void put_cell(int column, int row, char c, int attribute);
void put_char_wide_coloured(char16_t c, std::uint16_t attribute);
void put_char_wide(char16_t c);
void put_char_wide_here(char16_t c, std::uint16_t attribute);
void put_cell_wide(int column, int row, char16_t c, int attribute);
void clear_rect(int left, int top, int right, int bottom);
void clear_rect_in_colour(std::uint16_t attribute, int left, int top, int right, int bottom);
void clear_screen();
void clear_to_eol();
void clear_to_bottom();
// Copies a rectangle (edges inclusive) of wide cells, row by row. Refused (false) unless the
// rectangle lies on the screen and `cells` holds it.
bool read_screen_rect(int left, int top, int right, int bottom, std::span<WideCell> cells);
bool write_screen_rect(int left, int top, int right, int bottom,
                       std::span<const WideCell> cells);

// While it lives, text written at the cursor (write_text, write_cells, put_char_here and their
// wide forms, so all formatted output) stops at column `last`: the characters past it are not
// drawn (but added to `dropped` when given), nothing wraps, and the cursor moves on as if they
// had been drawn. With `last` -1 nothing is drawn: what would be is measured. The clip in force
// before is put back after.
class OutputClip {
public:
    explicit OutputClip(int last, std::u16string* dropped = nullptr);
    ~OutputClip();
    OutputClip(const OutputClip&) = delete;
    OutputClip& operator=(const OutputClip&) = delete;

private:
    std::int16_t kept_last_;
    std::u16string* kept_dropped_;
};

// A screen position as the mouse delivers it: the row in the high 16 bits, the column in the
// low 16 bits.
constexpr std::int32_t pack_position(int column, int row)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(row) << 16) |
                                     (static_cast<std::uint32_t>(column) & 0xFFFF));
}
constexpr int position_column(std::int32_t position)
{
    return static_cast<std::int16_t>(position & 0xFFFF);
}
constexpr int position_row(std::int32_t position)
{
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(position) >> 16);
}

// 1 when the drive exists (the root, '/'), 0 for a drive letter, -1 for anything else.
int check_drive(char drive);
void do_nothing();

}  // namespace veldor
