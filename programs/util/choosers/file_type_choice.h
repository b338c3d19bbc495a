#pragma once
// The pop-ups that choose the line form and the character encoding of a file being imported or
// exported. Each returns the value chosen, or `current` when the user leaves with Esc.

#include <array>
#include <string_view>

namespace veldor {

// Line forms: one entry a line, comma/quote delimited fields, tab delimited fields.
inline constexpr int FILE_TYPE_TEXT = 0;
inline constexpr int FILE_TYPE_COMMA_QUOTE = 1;
inline constexpr int FILE_TYPE_TAB = 2;

// Encodings: the Windows code page, or the bytes as the DOS code pages 850 and 437 have them.
inline constexpr int ENCODING_ANSI = 0;
inline constexpr int ENCODING_CP850 = 1;
inline constexpr int ENCODING_CP437 = 2;

// The pop-up of the three line forms at column 26, row 2.
int choose_file_type(int current);

// What an export writes, 0 to 2: a text file, a database file, or the other indexing program's
// export file, under the names the export menu shows.
inline constexpr std::array<std::string_view, 3> EXPORT_FILE_TYPE_NAMES = {
    "Text file", "Database file", "Cindex export file"};

// The pop-up of those names, at column 26, row 2, each under its first letter.
int choose_export_file_type(int current);

// Clears the screen, explains how to tell the encodings apart, and offers the three of them in
// a pop-up at column 10, row 10.
int choose_encoding(int current);

}  // namespace veldor
