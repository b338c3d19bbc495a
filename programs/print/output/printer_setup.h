#pragma once
// The printer layout menu shown before anything is printed: the base font, pitch, line
// spacing, tab width, right margin and page length (limited to what the printer's page holds),
// the weights of normal and bold text and the default character set. It works on the printer
// the output driver has just created (output_state.printer).

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The run's printer layout: the next printer is created with these. They hold for the program
// run only; no file stores them.
inline constexpr std::size_t PRINTER_FACE_NAME_SIZE = 256;  // terminator included
inline std::string printer_face_name = "Courier New";
inline std::int32_t printer_chars_per_inch = 10;
inline std::int32_t printer_lines_per_inch = 6;
inline std::int32_t printer_tab_width = 3;

// Results of windows_printer_setup.
inline constexpr int PRINTER_SETUP_PRINT = 0;
inline constexpr int PRINTER_SETUP_ABANDON = 17;

// The run's printer layout back to its start values.
void reset_printer_setup();

// The run's pitch as the printer takes it: characters per inch low, lines per inch high.
std::uint32_t printer_setup_pitch();

// Shows the menu until the user starts printing (PRINTER_SETUP_PRINT, Enter) or abandons it
// (PRINTER_SETUP_ABANDON, F1). Without a printer there is nothing to set up: abandoned.
int windows_printer_setup();

// The character sets offered, in menu order.
inline constexpr int PRINTER_CHARSET_COUNT = 15;
// The drop-down of character sets at column 40, row 5, opened on the current set's item (the
// first for a value not offered). The value chosen, or `current` on Esc.
int choose_printer_charset(int current);
// The name shown on the menu line for a character set; empty for a value not offered.
std::string_view show_charset_name(int value);
// The item of a character set in the drop-down; 0 (the first) for a value not offered.
int charset_item(int value);

}  // namespace veldor
