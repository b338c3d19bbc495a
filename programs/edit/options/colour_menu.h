#pragma once
// COLOUR SETTING MENU: the colour roles of one palette at a time, the palette to edit, which
// palette each kind of screen uses, the built-in palettes back, and the colours files.

#include <array>
#include <cstdint>
#include <string_view>

namespace veldor {

void colour_setting_menu();

// The 256 colours and the current one; the colour typed (0-255), or `current` after F1.
std::uint16_t pick_colour(std::uint16_t current, std::string_view name);
// "XXXX <value>" in the colour `value`.
void show_colour_sample(std::uint16_t value);
// Option line `line` with `text` and the sample of `value`.
void colour_line(int line, std::string_view text, std::uint16_t value);

// The palette the colour menu edits (0-5).
inline int edited_palette = 0;

// The palettes of the six kinds of screen as the assignment screen changes them (main menu,
// inspect screen, sub-menus, two-column menus, edit screens, file selector), and a seventh
// that all of them take together.
inline constexpr int SCREEN_KINDS = 6;
inline constexpr int GLOBAL_AREA = SCREEN_KINDS;
using WorkingAssignments = std::array<int, SCREEN_KINDS + 1>;
// The assignments in force, the global one as the main menu's.
WorkingAssignments copy_assignments();
// The six working assignments become the ones in force.
void apply_assignments(const WorkingAssignments& working);
// The built-in palettes and assignments.
void reset_palettes();

// The screen that chooses the palette to edit (or resets them all), and the screen that
// assigns palettes to the kinds of screen.
void choose_palette_to_edit();
void assign_palettes();

}  // namespace veldor
