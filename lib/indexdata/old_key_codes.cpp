/*
 * Turns old key codes into new ones through a table of runs, each shifted as a block; a macro is
 * rewritten in place through the same lookup, code by code.
 */
#include "indexdata/old_key_codes.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

// A run of old codes that became a run of new codes, in the same order.
struct Renumbering {
    KeyCode first_old;
    KeyCode last_old;
    KeyCode first_new;
};

// No two runs overlap, so their order does not affect the result.
constexpr std::array<Renumbering, 18> renumbered = {{
    {11, 11, KEY_ALT_CTRL_F3},
    {176, 176, KEY_BOTTOM},
    {177, 177, KEY_TOP},
    {178, 178, KEY_ALT_UP},
    {179, 179, KEY_ALT_DOWN},
    {180, 180, KEY_PAGE_DOWN},
    {185, 185, KEY_F11},
    {186, 186, KEY_F12},
    {187, 187, KEY_ALT_LEFT},
    {188, 188, KEY_ALT_RIGHT},
    {1000, 1012, KEY_MOUSE_CLICK},
    {1013, 1013, KEY_HELP},
    {1014, 1019, KEY_SHIFT_UP},
    {1020, 1020, KEY_ALT_7},
    {1021, 1021, KEY_ALT_8},
    {1022, 1022, KEY_ALT_9},
    {1023, 1068, KEY_ALT_0},
    // 57390 had no old code.
    {1069, 1077, KEY_CTRL_SHIFT_P},
}};

constexpr std::size_t MACRO_TRANSLATED_CODES = 100;

}  // namespace

KeyCode translate_old_key(KeyCode code)
{
    // Old 1006 lies 6 past the start of the run at 1000 and becomes KEY_MOUSE_CLICK + 6.
    for (const Renumbering& r : renumbered)
        if (code >= r.first_old && code <= r.last_old)
            return r.first_new + (code - r.first_old);
    return code;
}

void translate_old_keys(std::span<std::uint16_t> macro)
{
    const std::size_t count = std::min(macro.size(), MACRO_TRANSLATED_CODES);
    // The count is tested first, so a macro without a 0 is not read past its end.
    for (std::size_t i = 0; i < count && macro[i] != 0; ++i)
        macro[i] = static_cast<std::uint16_t>(translate_old_key(macro[i]));
}

}  // namespace veldor
