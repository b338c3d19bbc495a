#pragma once
// Everything a colours file can change, taken at once, so that a check can say that a refused
// file changed nothing or that a file read back gives what was saved.

#include "indexdata/colours.h"

#include <array>
#include <cstdint>
#include <string>

namespace veldor::testing {

struct ColoursState {
    std::array<Palette, PALETTE_COUNT> palettes;
    std::array<std::uint16_t, COLOUR_ROLES> roles;
    std::array<std::int16_t, PALETTE_COUNT> assignments;
    std::string description;
    bool operator==(const ColoursState&) const = default;
};

inline ColoursState colours_now()
{
    ColoursState state{palettes,
                       {},
                       {main_menu_palette, inspect_palette, submenus_palette,
                        two_column_menus_palette, edit_palette, file_selector_palette},
                       colours_description};
    for (int slot = 0; slot < COLOUR_ROLES; ++slot)
        state.roles[static_cast<std::size_t>(slot)] = colour_role(slot);
    return state;
}

}  // namespace veldor::testing
