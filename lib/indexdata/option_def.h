#pragma once
// One row of a keyed option table: the key an option file names, the variable it sets, how the
// value is written, and the range a number read from a file must keep. A table is a plain span of
// rows; the first row is by convention the table's own key, holding its version text.
//
// The text helpers here give the value forms of the option text files: quoted texts with
// backslash escapes and wide texts as groups of four hexadecimal digits.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veldor {

// Type codes. A positive code is a text row whose buffer has that many bytes with its
// terminator (the variable holds at most code - 1 characters).
inline constexpr std::int32_t OPTION_BYTE = -1;
inline constexpr std::int32_t OPTION_SHORT = -2;
inline constexpr std::int32_t OPTION_INT = -3;
inline constexpr std::int32_t OPTION_LONG = -4;
inline constexpr std::int32_t OPTION_INT64 = -5;
inline constexpr std::int32_t OPTION_HEX_ARRAY = -6;
inline constexpr std::int32_t OPTION_WIDE_STRING = -12;
inline constexpr std::int32_t OPTION_STRING_LIST = -13;

// The variable a row describes. Text rows point at a std::string; OPTION_BYTE and
// OPTION_HEX_ARRAY at bytes (an array of `maximum` bytes for the latter); OPTION_SHORT at a
// signed or unsigned 16-bit number; OPTION_WIDE_STRING at an array of `maximum` 16-bit
// characters; OPTION_STRING_LIST at its signed 16-bit count.
using OptionTarget = std::variant<std::monostate, std::string*, std::uint8_t*, std::int16_t*,
                                  std::uint16_t*, std::int32_t*, std::int64_t*>;

struct OptionDef {
    const char* mnemonic = "";
    std::int64_t default_value = 0;
    const char* description = "";
    std::int32_t type = 0;
    OptionTarget target;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::vector<std::string>* list_items = nullptr;
};

using OptionTable = std::span<const OptionDef>;

// The index of the first row whose key is `word` (exact, case-sensitive), or -1.
int find_option(std::string_view word, OptionTable table);

// The number a number row's variable holds (bytes unsigned, the rest with their sign); 0 for a
// row of another type.
std::int64_t option_number(const OptionDef& row);
// Stores `value` cut to the row's width; false for a row that holds no number.
bool set_option_number(const OptionDef& row, std::int64_t value);

// `text` in double quotes: backslash and double quote escaped by a backslash, characters below
// 32 and 127 as a backslash and three decimal digits; bytes 128-255 as they are.
std::string quote_string(std::string_view text);
// Decodes a quoted value at the start of `text` into `out`: after a backslash a digit starts a
// three-character decimal code, anything else stands for itself; the text ends at the next
// unescaped double quote. The decoded length, or -1 when `text` does not start with a double
// quote or ends before the closing one.
int unquote_string(std::string_view text, std::string& out);

// One "%4.4x" group per character up to the terminator or `maximum` characters; an empty text
// gives "0000".
std::string wide_to_hex(const std::uint16_t* text, int maximum);
// Reads `hex` four characters at a time into `out` (an array of `maximum` characters), each
// group an unsigned hexadecimal number. At most maximum - 1 characters are stored and the text is
// always terminated. 0 when the whole text fitted, -1 when it was cut.
int hex_to_wide(std::string_view hex, std::uint16_t* out, int maximum);

}  // namespace veldor
