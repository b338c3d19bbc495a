#pragma once
// The console's font: its size table and the screen size it allows, and applying the settings
// of veldor.ini at start. The font itself is the font program's to set (where the terminal lets
// a program set it): it runs at start to apply the size saved, and the index is left for it
// when the user asks for another font.

#include <array>
#include <cstdint>
#include <string>

namespace veldor {

// Font types: 0 "Lucida Console", 1 "Consolas", 2 "DejaVu Sans Mono", 3 any other face.
enum FontType : int { FONT_LUCIDA = 0, FONT_CONSOLAS = 1, FONT_DEJAVU = 2, FONT_OTHER = 3 };

// A cell size of a font and the largest screen, in cells, that it leaves room for.
struct FontSizeRow {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};
// Rows in falling height, ended by a row of zeros.
inline std::array<FontSizeRow, 15> font_size_table{};

inline void reset_console_font() { font_size_table = {}; }

// The type of a face name, compared exactly: the other faces are 3 here.
int font_type_of(std::string_view name);

// Puts the cell sizes of the type's font into font_size_table and works out the screen each
// leaves room for, from the screen the current font allows (taken to be the row of
// console_font_size, or a 16-pixel cell when no size is set).
void set_console_font(int type);

// Fits the screen to the font of `size` pixels height (the row of that height, else the next
// smaller, else the smallest): -1 when it would leave less than 80 x 25 (nothing changed); else
// the screen is cut to the row's limits, 1 when that changed it, 0 when not.
int fit_screen_to_font(int size);

// At start: the screen size, code page and font size of veldor.ini, when it can be read; the
// face name goes to `font_name`. A code page the console is not run in is left unused, to be
// said (ini_code_page_notice.h).
void apply_console_font(std::string& font_name);

// The font program in the program folder.
inline constexpr std::string_view FONT_PROGRAM = "vdfont.vdc";

// Mode 0 (at start) runs the font program with -Q, the default folder and the type of
// console_font_name, and waits; modes 1 (the font size at start) and 2 (the font) leave the
// index for the font program through the program's leave_index_for_font hook, with code 22 or
// 24 for Lucida Console and 23 or 25 for the other faces.
void change_console_font(int mode);

// The major version of the system the programs compare against (10), its minor version and,
// as its service-pack text, the kernel's name and release.
int get_windows_version(int& minor, std::string& service_pack);

}  // namespace veldor
