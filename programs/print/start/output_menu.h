#pragma once
// The OUTPUT SUBPROGRAM menu: drawn afresh before each choice, it runs the chosen command and
// ends the program when the user goes back to the index.

#include <cstdint>
#include <string_view>

namespace veldor {

// The keys the menu accepts: its sixteen lines' letters, F1 or Ctrl-Q (17), and Enter, which
// gives the default 17.
inline constexpr std::string_view OUTPUT_MENU_CHOICES = "PWVC234OQSLRFTM?1\x11\r";
inline constexpr int OUTPUT_MENU_DEFAULT = 17;
inline constexpr std::string_view OUTPUT_MENU_HELP = "output_help.htm";
// The build stamp under the title.
inline constexpr std::string_view OUTPUT_BUILD_STAMP = "10-3-2016, 10:41:14";

// Draws the menu with its status lines and leaves the cursor where the choice is echoed.
void draw_output_menu();

// Runs the menu until the user leaves: then the hand-over file is written back for `index_path`
// with `status` and the program ends with 0.
[[noreturn]] void output_menu_loop(std::string_view index_path, std::int16_t status);

}  // namespace veldor
