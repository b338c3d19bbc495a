#pragma once
// One entry as a line of an export file: the entry as it stands, its headings and page
// references as quoted, comma-separated fields, or those fields in the other indexing
// program's markup.

#include <string>
#include <string_view>

namespace veldor {

// What an export writes.
struct ExportSettings {
    int file_type = 1;  // FILE_TYPE_TEXT, FILE_TYPE_COMMA_QUOTE, or EXPORT_CINDEX
    bool fixed_fields = false;
    int field_count = 10;
    bool strip_codes = false;
    int encoding = 1;  // ENCODING_ANSI converts; the DOS encodings keep the bytes
};

// The third file type of the export: the comma/quote form with the other program's codes.
inline constexpr int EXPORT_CINDEX = 2;
inline constexpr int EXPORT_FIELDS_MIN = 2;
inline constexpr int EXPORT_FIELDS_MAX = 21;

// Drops '\', '^', '{' and '}', and every stretch from a '~' to the next one inclusive (to the
// end when no second '~' follows).
void strip_control_codes(std::string& text);

// A heading in the other program's codes: this system's brace codes as its backslash codes,
// other braces as angle brackets, and the pairs of '~', '\' and '^' as its pairs of braces,
// bold and italic codes.
std::string cindex_heading(std::string_view heading);

// The line `entry` (a record's text) is exported as, with its CR LF.
std::string export_line(std::string_view entry, const ExportSettings& settings);

}  // namespace veldor
