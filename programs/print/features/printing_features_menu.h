#pragma once
// The OPTIONAL PRINTING FEATURES menu: the typeface codes, the replacement codes, the
// initializers, the settings of the word-processor file and the printer font, and the loading
// and saving of the definitions. Every change is made in memory; nothing is written until a
// definition is saved.

#include <string_view>

namespace veldor {

// The first line of the replacement-code status under the menu: the codes from row 4.
inline constexpr std::string_view CODES_DEFINED_TEXT = " printer replacement codes defined";
// Under the menu after E when no more codes fit.
inline constexpr std::string_view NO_MORE_CODES_TEXT = "Sorry no more allowed";
// The programs that may open finished files are picked from here.
inline constexpr std::string_view OPENER_PROGRAMS = "/usr/bin/*";

// Runs the menu until Enter or F1.
void optional_printing_menu();

}  // namespace veldor
