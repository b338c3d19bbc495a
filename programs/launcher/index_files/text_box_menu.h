#pragma once
// A message in a box centred on the screen with a menu centred under it: the question the
// recycle dialogue asks for each group of numbered output files.

#include "console/popup_menu.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// Shows `message` (lines separated by LF) in a box in `box_colour` and runs the menu of `items`
// under it from item `initial`, help page "help_page_not_ready.htm"; both are closed after.
// The item chosen, or -1 (Esc).
int text_box_menu(int initial, std::string_view message, const std::vector<std::string>& items,
                  const MenuColours& colours, std::uint16_t box_colour);

}  // namespace veldor
