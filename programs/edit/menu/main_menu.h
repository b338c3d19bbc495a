#pragma once
// The main menu loop of vd9main: each pass repaints the main screen, reports the last result,
// runs the menu bar and carries out the item chosen.

namespace veldor {

// Runs the loop for the rest of the program's life; `regenerate_authority_table` asks for the
// table of authorities to be generated after the first pass.
[[noreturn]] void main_menu_loop(bool regenerate_authority_table);

}  // namespace veldor
