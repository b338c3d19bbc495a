#pragma once
// Colour roles and palettes. Drawing code uses the roles by name; six palettes give every role
// a value, and each kind of screen selects the palette assigned to it. Palettes and assignments
// are kept in colours files (".co9"); a single palette of the previous version (".col") can be
// read into the current roles.
//
// Colours files are read whole or not at all: every value line must begin (after blanks) with
// a decimal number in its range, an attribute 0-65535 or a palette 0-5, and a ".co9" file must
// hold all its lines up to the assignments. A file that does not is refused with
// MSG_CANT_LOAD_FILE and changes nothing, so a damaged file is never half applied and never
// saved back in its place.

#include "indexdata/file_primitives.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr int PALETTE_COUNT = 6;
inline constexpr int PALETTE_SLOTS = 35;  // slots 33 and 34 are unused
inline constexpr int COLOUR_ROLES = 33;

// The description is one line of the file, "; " included.
inline constexpr std::size_t COLOURS_DESCRIPTION_MAX = MAX_LINE_CHARS - 2;

// The current roles. Slot 30 is not a colour but says whether the scheme is dark.
inline std::uint16_t colour_menu_feint;
inline std::uint16_t colour_menu_bold;
inline std::uint16_t colour_menu_inverted;
inline std::uint16_t colour_edit_text;
inline std::uint16_t colour_edit_prompt;
inline std::uint16_t colour_two_column_menu;
inline std::uint16_t colour_background;
inline std::uint16_t colour_information;
inline std::uint16_t colour_error;
inline std::uint16_t colour_question;
inline std::uint16_t colour_entry;
inline std::uint16_t colour_entry_tilde;
inline std::uint16_t colour_entry_braces;
inline std::uint16_t colour_entry_backslash;
inline std::uint16_t colour_entry_caret;
inline std::uint16_t colour_heading_comma;
inline std::uint16_t colour_page_separator;
inline std::uint16_t colour_option_setting;
inline std::uint16_t colour_yank;
inline std::uint16_t colour_emphasis;
inline std::uint16_t colour_found_text;
inline std::uint16_t colour_popup;
inline std::uint16_t colour_menu_hot_letter;
inline std::uint16_t colour_menu_selected;
inline std::uint16_t colour_autocomplete_box;
inline std::uint16_t colour_autocomplete_list;
inline std::uint16_t colour_autocomplete_pick;
inline std::uint16_t colour_progress_window;
inline std::uint16_t colour_menu_selected_hot_letter;
inline std::uint16_t colour_information_box;
inline std::uint16_t dark_background;
inline std::uint16_t colour_popup_2;
inline std::uint16_t colour_popup_3;

using Palette = std::array<std::uint16_t, PALETTE_SLOTS>;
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
std::uint16_t& colour_role(int slot);

// Built-in palettes, assignments and description; roles from palette 0 with a light scheme.
void reset_colours();

// The backup-file tools' own colours, used when they find no option file: title (the centred
// program name, in colour_menu_inverted), normal text, background, messages and errors,
// prompts and questions (also the editor's prompt), option letters, option values, boxes and
// input fields (colour_popup), text being edited.
void set_default_colours();

// Roles from palette `number` (0..5); other numbers are ignored.
void select_palette(int number);
// Palette `number` (0..5) takes the current roles; other numbers are ignored.
void store_palette(int number);

// Reads a colours file and closes the stream. 0, with the palettes, the assignments and the
// description replaced and palette 0 selected; or MSG_CANT_LOAD_FILE, with nothing changed,
// for an empty, short or malformed file.
int read_colours_file(plat::fs::Stream& stream);
// read_colours_file, showing its error. Always 0.
int load_colours(plat::fs::Stream& stream);
// Skips a header line, then reads 33 value lines into `palette`; an emphasis of 0 becomes
// visible. 0, or MSG_CANT_LOAD_FILE (`palette` partly filled) for a missing or bad line.
int read_palette(plat::fs::Stream& stream, Palette& palette);
// Writes a colours file. 0, or MSG_CANT_SAVE_FILE when it cannot be created or written (the
// old file then stays). The current roles are the same afterwards.
int write_colours_file(std::string_view file_name);
// write_colours_file, showing its error.
void save_colours(std::string_view file_name);
// Writes one palette block (header line and 33 value lines) from the current roles.
void write_palette(plat::fs::Stream& stream, int number);
// Reads a previous-version single-palette file into the current roles and the description;
// closes the stream. Missing value lines leave their roles as they were. 0, or
// MSG_CANT_LOAD_FILE, with nothing changed, for a file without value lines, with a bad one,
// or that does not close.
int read_version8_colours(plat::fs::Stream& stream);
// read_version8_colours, showing its error.
void load_version8_colours(plat::fs::Stream& stream);

}  // namespace veldor
