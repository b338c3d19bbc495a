#include "indexdata/console_font.h"

#include "console/console_code_page.h"
#include "console/program_hooks.h"
#include "console/screen.h"
#include "indexdata/folders.h"
#include "indexdata/ini_code_page_notice.h"
#include "indexdata/ini_file.h"
#include "indexdata/launcher_codes.h"
#include "platform/process.h"

#include <span>
#include <string_view>
#include <vector>

namespace veldor {

namespace {

struct Cell {
    std::int32_t width;
    std::int32_t height;
};

constexpr Cell LUCIDA_CELLS[] = {{17, 28}, {14, 24}, {13, 22}, {12, 20}, {11, 19},
                                 {11, 18}, {10, 17}, {10, 16}, {9, 15},  {8, 14},
                                 {8, 13},  {7, 12},  {7, 11},  {6, 10}};
constexpr Cell CONSOLAS_CELLS[] = {{17, 36}, {14, 30}, {13, 28}, {12, 26}, {11, 24}, {10, 22},
                                   {9, 20},  {8, 18},  {8, 16},  {7, 14},  {6, 12},  {5, 10}};
constexpr Cell DEJAVU_CELLS[] = {{19, 36}, {16, 30}, {14, 28}, {13, 26}, {13, 24}, {11, 22},
                                 {10, 20}, {9, 18},  {8, 16},  {7, 14},  {6, 12},  {5, 10}};
// The cell height taken for the terminal's font when no size has been set.
constexpr std::int32_t USUAL_CELL_HEIGHT = 16;

std::span<const Cell> cells_of(int type)
{
    if (type == FONT_CONSOLAS)
        return CONSOLAS_CELLS;
    if (type == FONT_DEJAVU)
        return DEJAVU_CELLS;
    return LUCIDA_CELLS;
}

// The row of `height`; else the first lower; else the last. The table's end when it is empty.
std::size_t row_for_height(std::span<const Cell> cells, std::int32_t height)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].height <= height)
            return i;
    return cells.size() - 1;
}

}  // namespace

int font_type_of(std::string_view name)
{
    if (name == "Lucida Console")
        return FONT_LUCIDA;
    if (name == "Consolas")
        return FONT_CONSOLAS;
    if (name == "DejaVu Sans Mono")
        return FONT_DEJAVU;
    return FONT_OTHER;
}

void set_console_font(int type)
{
    const std::span<const Cell> cells = cells_of(type);
    read_largest_size();
    const Cell current = cells[row_for_height(
        cells, console_font_size > 0 ? console_font_size : USUAL_CELL_HEIGHT)];
    const std::int32_t pixel_width = current.width * largest_cols;
    const std::int32_t pixel_height = current.height * largest_rows;
    font_size_table = {};
    for (std::size_t i = 0; i < cells.size(); ++i)
        font_size_table[i] = {cells[i].width, cells[i].height, pixel_width / cells[i].width,
                              pixel_height / cells[i].height};
}

int fit_screen_to_font(int size)
{
    std::size_t count = 0;
    while (count < font_size_table.size() && font_size_table[count].height != 0)
        ++count;
    if (count == 0)
        return -1;
    std::size_t chosen = count - 1;
    for (std::size_t i = 0; i < count; ++i)
        if (font_size_table[i].height <= size) {
            chosen = i;
            break;
        }
    const FontSizeRow& row = font_size_table[chosen];
    if (row.columns < 80 || row.rows < 25)
        return -1;
    const auto columns = static_cast<std::int16_t>(std::min<std::int32_t>(screen_cols, row.columns));
    const auto rows = static_cast<std::int16_t>(std::min<std::int32_t>(screen_rows, row.rows));
    const int cut = columns != screen_cols || rows != screen_rows ? 1 : 0;
    console_resize(columns, rows);
    return cut;
}

void apply_console_font(std::string& font_name)
{
    std::int16_t width = screen_cols;
    std::int16_t height = screen_rows;
    std::int16_t page = code_page;
    std::int16_t size = console_font_size;
    if (read_ini_file(width, height, page, size, font_name) == 0)
        return;
    // The size saved is the program's font size: its options show it, and a later save of
    // veldor.ini keeps it.
    console_font_size = size;
    // The terminal shows its own font; what can follow veldor.ini is the code page the screen
    // is written in, and the screen size. A page the console is not run in would have what is
    // typed kept as one page's bytes and shown as another's: the page in force stays.
    if (is_console_code_page(page))
        set_output_code_page(page);
    else
        ini_code_page_unused = page;
    console_resize(width, height);
}

void change_console_font(int mode)
{
    const int type = console_font_name == "DejaVu Sans Mono" ? FONT_DEJAVU
                     : console_font_name == "Consolas"       ? FONT_CONSOLAS
                                                              : FONT_LUCIDA;
    if (mode == 0) {
        // The font program applies the size saved; what it ends with is not looked at.
        const std::string program = program_dir + "/" + std::string(FONT_PROGRAM);
        plat::proc::spawn_wait(program, {plat::proc::quote_argument(program), "-Q",
                                         plat::proc::quote_argument("-D" + default_dir),
                                         plat::proc::quote_argument("-C" + std::to_string(type))});
        return;
    }
    const bool first_face = type == FONT_LUCIDA;
    const int code = mode == 1 ? (first_face ? EXIT_FONT_AT_START : EXIT_FONT_AT_START_SECOND_FACE)
                               : (first_face ? EXIT_FONT : EXIT_FONT_SECOND_FACE);
    if (leave_index_for_font)
        leave_index_for_font(code);
}

int get_windows_version(int& minor, std::string& service_pack)
{
    const plat::proc::OsVersion version = plat::proc::os_version();
    minor = version.minor;
    service_pack = version.description;
    return version.major;
}

}  // namespace veldor
