// The line editor under any keys and clicks: a header chooses the mode, the maximum, the start,
// the row and the first text; the rest is a script of chords, typed characters and clicks,
// through the menu bar, the pickers and the prompts the editor opens. The editor runs again
// after each ending key until the script is used up. Whatever the keys, the text never grows
// past the maximum (unless it began longer) and the cursor stays within it.

#include "console/help_pages.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "indexdata/library_state.h"
#include "indexdata/listed_entries.h"
#include "platform/code_pages.h"
#include "platform/key_layout.h"
#include "platform/memory_device.h"

#include "fuzz_support.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace veldor;
using namespace veldor::plat::con;

struct Chord {
    std::uint16_t vk;
    std::uint32_t mods;
};

constexpr std::uint32_t S = STATE_SHIFT;
constexpr std::uint32_t C = STATE_LEFT_CTRL;
constexpr std::uint32_t A = STATE_LEFT_ALT;

// The keys the editor and the windows it opens act on, and a few that end it.
constexpr std::array<Chord, 48> chords = {{
    {VK_LEFT, 0},   {VK_RIGHT, 0},  {VK_UP, 0},      {VK_DOWN, 0},     {VK_HOME, 0},
    {VK_END, 0},    {VK_INSERT, 0}, {VK_DELETE, 0},  {VK_BACK, 0},     {VK_TAB, 0},
    {VK_LEFT, C},   {VK_RIGHT, C},  {VK_LEFT, A},    {VK_RIGHT, A},    {VK_DELETE, C},
    {VK_BACK, C},   {VK_F6, 0},     {'Y', C},        {'U', C},         {'C', C},
    {VK_INSERT, C}, {'3', A},       {'4', A},        {'5', A},         {'6', A},
    {'7', A},       {'8', A},       {'9', A},        {'0', A},         {VK_RETURN, 0},
    {VK_ESCAPE, 0}, {VK_F1, 0},     {VK_PRIOR, 0},   {VK_NEXT, 0},     {VK_UP, S},
    {VK_DOWN, S},   {'H', C | S},   {'K', C | S},    {'V', C},         {'N', A},
    {'S', A},       {'F', A},       {'G', A},        {'M', A},         {'E', A},
    {'R', A},       {'G', C | S},   {'L', A},
}};

constexpr std::array<int, 9> modes = {-1, 1, 2, 3, 4, 5, 6, 7, 0};
constexpr std::uint8_t CLICK = 0x7E;
constexpr std::uint8_t DOUBLE_CLICK = 0x7F;

int no_runner(const std::string&, const std::vector<std::string>&) { return 0; }
bool no_spawn(const std::string&, const std::vector<std::string>&) { return true; }
std::string no_program(const std::string&) { return {}; }

void build_script(MemoryDevice& device, const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t op = data[i];
        if (op < chords.size()) {
            device.key(chords[op].vk, chords[op].mods);
        } else if ((op == CLICK || op == DOUBLE_CLICK) && i + 2 < size) {
            const int col = data[i + 1] % 80;
            const int row = data[i + 2] % 25;
            i += 2;
            if (op == CLICK)
                device.click(col, row);
            else
                device.double_click(col, row);
        } else if (op >= 0x20) {
            std::string utf8;
            plat::cp::append_utf8(utf8, plat::cp::to_unicode(850, op));
            device.type(utf8);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t header = 5;
    if (size < header)
        return 0;
    fuzz::forget_display_once();

    MemoryDevice device({80, 25});
    set_device(&device);
    reset_library_state();
    help_spawner = no_spawn;
    help_terminal_runner = no_runner;
    help_program_finder = no_program;
    console_init();
    listed_entries = {{5, 1}, {6, 2}, {9, 3}, {-1, 0}};

    const int mode = modes[data[0] % modes.size()];
    const int maximum = data[1] % 120;
    const int start = static_cast<std::int8_t>(data[2]);
    const int row = data[3] % 25;
    const std::size_t text_size = std::min<std::size_t>(data[4] % 160, size - header);
    std::string text;
    for (std::size_t i = 0; i < text_size; ++i)
        text.push_back(static_cast<char>(data[header + i] < 0x20 ? 'a' : data[header + i]));
    build_script(device, data + header + text_size, size - header - text_size);

    const std::size_t longest = std::max<std::size_t>(text.size(), static_cast<std::size_t>(maximum));
    try {
        for (int run = 0; run < 64; ++run) {
            edit_line("Entry:", text,
                      {.row = row, .start = run == 0 ? start : 0, .maximum = maximum,
                       .mode = mode, .right_column = 80});
            veldor::fuzz::expect(text.size() <= longest);
            veldor::fuzz::expect(edit_offset >= 0 &&
                                 static_cast<std::size_t>(edit_offset) <= text.size());
        }
    } catch (const ScriptExhausted&) {
    }
    set_device(nullptr);
    reset_library_state();
    return 0;
}
