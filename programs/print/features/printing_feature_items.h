#pragma once
// The items of the optional printing features menu that enter codes: the typeface codes of the
// four fixed rows, the custom word-processor codes, the two initializers, and the old list of
// word-processor types.

#include <string_view>

namespace veldor {

// The name of the word-processor definition that the custom codes need loaded first.
inline constexpr std::string_view USER_DEFINED_WP_FILE = "USERDEF.VWP";

// The printer codes that switch underlining (rows 2 and 3) or the alternative typeface (rows
// 0 and 1) on and off, after a page that explains them (F1 there ends the item).
void install_underline_codes();
void install_alternative_codes();

// With the user-defined word-processor type: the word processor's codes of the four fixed
// rows and the page-break code; with any other type only a notice.
void define_custom_wp_codes();

// The printer's (side 0) or the word processor's (side 1) initializer, from the keyboard or a
// file.
void edit_initializer(int side);

// The notice that the choice of type has moved to the definition files; the key whose code
// is 176 opens the old list of types, where a letter sets wp_type.
void select_wp_type();
// One line of that list: "<letter> - <name>", the current type highlighted.
void show_wp_type_line(std::string_view text, int type);

}  // namespace veldor
