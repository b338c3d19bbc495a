#pragma once
// The UTILITIES SUBPROGRAM menu: drawn afresh before each choice, it runs one utility after
// another until the user goes back to the index, to the page sort or to the pagination.

#include <string_view>

namespace veldor {

// The keys the menu accepts: its lines' letters, F1 or Ctrl-Q (17), and Enter, which gives the
// default 17.
inline constexpr std::string_view UTIL_MENU_CHOICES = "CISREPAG?HM\x11\r";
inline constexpr int UTIL_MENU_DEFAULT = 17;
inline constexpr std::string_view UTIL_MENU_HELP = "utilities_help.htm";

// Draws the menu and leaves the cursor where the choice is echoed.
void draw_util_menu();

// Runs the menu until the user leaves it; the program ends then.
[[noreturn]] void util_menu_loop();

}  // namespace veldor
