#pragma once
// Colour roles and palettes. Drawing code uses the roles by name; six palettes give every role
// a value, and each kind of screen selects the palette assigned to it. Palettes and assignments
// are kept in colours files (".co9"); a single palette of the previous version (".col") can be
// read into the current roles.

#include "platform/files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr int PALETTE_COUNT = 6;
inline constexpr int PALETTE_SLOTS = 35;  // slots 33 and 34 are unused
inline constexpr int COLOUR_ROLES = 33;

// The current roles. Slot 30 is not a colour but says whether the scheme is dark.
inline std::int16_t colour_menu_feint;
inline std::int16_t colour_menu_bold;
inline std::int16_t colour_menu_inverted;
inline std::int16_t colour_edit_text;
inline std::int16_t colour_edit_prompt;
inline std::int16_t colour_two_column_menu;
inline std::int16_t colour_background;
inline std::int16_t colour_information;
inline std::int16_t colour_error;
inline std::int16_t colour_question;
inline std::int16_t colour_entry;
inline std::int16_t colour_entry_tilde;
inline std::int16_t colour_entry_braces;
inline std::int16_t colour_entry_backslash;
inline std::int16_t colour_entry_caret;
inline std::int16_t colour_heading_comma;
inline std::int16_t colour_page_separator;
inline std::int16_t colour_option_setting;
inline std::int16_t colour_yank;
inline std::int16_t colour_emphasis;
inline std::int16_t colour_found_text;
inline std::int16_t colour_popup;
inline std::int16_t colour_menu_hot_letter;
inline std::int16_t colour_menu_selected;
inline std::int16_t colour_autocomplete_box;
inline std::int16_t colour_autocomplete_list;
inline std::int16_t colour_autocomplete_pick;
inline std::int16_t colour_progress_window;
inline std::int16_t colour_menu_selected_hot_letter;
inline std::int16_t colour_information_box;
inline std::int16_t dark_background;
inline std::int16_t colour_popup_2;
inline std::int16_t colour_popup_3;

using Palette = std::array<std::int16_t, PALETTE_SLOTS>;
inline std::array<Palette, PALETTE_COUNT> palettes;

// The palette each kind of screen selects, in the order the colours file keeps them.
inline std::int16_t main_menu_palette;
inline std::int16_t inspect_palette;
inline std::int16_t submenus_palette;
inline std::int16_t two_column_menus_palette;
inline std::int16_t edit_palette;
inline std::int16_t file_selector_palette;

inline std::string colours_description;

// The role in slot `slot` (0..32).
std::int16_t& colour_role(int slot);

// Built-in palettes, assignments and description; roles from palette 0 with a light scheme.
void reset_colours();

// Roles from palette `number` (0..5); other numbers are ignored.
void select_palette(int number);
// Palette `number` (0..5) takes the current roles; other numbers are ignored.
void store_palette(int number);

// Reads a colours file and closes the stream; palette 0 is selected afterwards.
int load_colours(plat::fs::Stream& stream);
// Skips a header line, then reads 33 value lines into the current roles.
int read_palette(plat::fs::Stream& stream);
// Writes a colours file; the current roles are the same afterwards.
void save_colours(std::string_view file_name);
// Writes one palette block (header line and 33 value lines) from the current roles.
void write_palette(plat::fs::Stream& stream, int number);
// Reads a previous-version single-palette file into the current roles; closes the stream.
void load_version8_colours(plat::fs::Stream& stream);

}  // namespace veldor
