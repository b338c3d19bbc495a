#pragma once
// Page numbers: roman numerals, and the letters and digits that end a numeral.

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// 1 for a byte that the first-letter table files under 'A' to 'Z', or an ASCII digit; else 0.
int is_alnum_char(std::uint8_t c);

// 1, 5, 10, 50, 100, 500 or 1000 for I, V, X, L, C, D, M in either case; 0 for anything else.
int roman_digit_value(std::uint8_t c);

// The value of the roman digits at the start of `text` (a digit before a larger one counts
// negative); 0 when the numeral runs into a letter or digit.
std::int64_t roman_to_value(std::string_view text);

// The lower-case numeral of `value`; empty for a value below 1 or above 3000.
std::string value_to_roman(std::int64_t value);

// 1 when `text` begins with a roman numeral in the form value_to_roman gives its value, in one
// case throughout, not followed by a letter or digit, and, when a '.' follows, with '\', '^',
// '{', a roman digit or a digit after it; else 0.
int is_roman_page(std::string_view text);

// The leading arabic number of `text` (an optional minus sign and decimal digits) when it is
// above 0, else 0. A number too big for 64 bits counts as the largest value.
std::int64_t arabic_value(std::string_view text);

// The value a page or volume number sorts and checks by: its leading arabic number (an optional
// minus sign and decimal digits) when that is above 0, else its roman value, 0 for neither. A
// number too big for 64 bits counts as the largest value. Roman numerals are read whether or
// not the index takes them as page references.
std::int64_t page_value(std::string_view text);

}  // namespace veldor
