/*
 * Reads page and volume numbers and writes roman numerals. page_value tries the leading arabic
 * number first and turns to roman_to_value when that gives 0. roman_to_value only adds digits up,
 * so is_roman_page writes the value back with value_to_roman and compares the letters to learn
 * whether the text is in proper form.
 */
#include "indexdata/page_refs.h"

#include "indexdata/case_tables.h"
#include "sortmerge/collation_tables.h"

#include <array>
#include <limits>

namespace veldor {

namespace {

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Reading past the end gives 0, which is no roman digit, so the numeral loop and its look-ahead
// stop there without a length check.
std::uint8_t byte_at(std::string_view text, std::size_t i)
{
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

}  // namespace

int is_alnum_char(std::uint8_t c)
{
    const std::uint8_t letter = FIRST_LETTER_TABLE[c];
    return (letter >= 'A' && letter <= 'Z') || is_digit(c) ? 1 : 0;
}

int roman_digit_value(std::uint8_t c)
{
    switch (to_upper(c)) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
    }
}

std::int64_t roman_to_value(std::string_view text)
{
    std::int64_t value = 0;
    std::size_t i = 0;
    for (; roman_digit_value(byte_at(text, i)) != 0; ++i) {
        const int digit = roman_digit_value(byte_at(text, i));
        // xiv adds 10, -1 and 5, which makes 14. Only the next digit is looked at, and the order
        // is not checked, so vx gives 5.
        value += digit < roman_digit_value(byte_at(text, i + 1)) ? -digit : digit;
    }
    return is_alnum_char(byte_at(text, i)) != 0 ? 0 : value;
}

std::string value_to_roman(std::int64_t value)
{
    if (value < 1 || value > 3000)
        return {};
    // Per power of ten: the letters for one, five and ten (thousands go no higher than three).
    constexpr std::array<std::array<char, 3>, 4> letters = {
        {{'m', 0, 0}, {'c', 'd', 'm'}, {'x', 'l', 'c'}, {'i', 'v', 'x'}}};
    std::string numeral;
    int power = 1000;
    for (const auto& [one, five, ten] : letters) {
        // 1994 has the digits 1, 9, 9 and 4, which give m, cm, xc and iv.
        const int digit = static_cast<int>(value / power % 10);
        power /= 10;
        if (digit == 4) {
            numeral += one;
            numeral += five;
        } else if (digit == 9) {
            numeral += one;
            numeral += ten;
        } else {
            if (digit >= 5)
                numeral += five;
            numeral.append(static_cast<std::size_t>(digit % 5), one);
        }
    }
    return numeral;
}

int is_roman_page(std::string_view text)
{
    // iiii reads as 4, whose numeral is iv, so the comparison below fails; a value above 3000 has
    // no numeral at all.
    const std::string numeral = value_to_roman(roman_to_value(text));
    if (numeral.empty() || text.size() < numeral.size())
        return 0;
    const int first_upper = is_upper_case(byte_at(text, 0));
    for (std::size_t i = 0; i < numeral.size(); ++i) {
        const std::uint8_t c = byte_at(text, i);
        if (to_lower(c) != static_cast<std::uint8_t>(numeral[i]) || is_upper_case(c) != first_upper)
            return 0;
    }
    const std::uint8_t after = byte_at(text, numeral.size());
    if (is_alnum_char(after) != 0)
        return 0;
    if (after != '.')
        return 1;
    const std::uint8_t next = byte_at(text, numeral.size() + 1);
    return next == '\\' || next == '^' || next == '{' || roman_digit_value(next) != 0 ||
                   is_digit(next)
               ? 1
               : 0;
}

std::int64_t arabic_value(std::string_view text)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const bool negative = i == 1;
    std::int64_t number = 0;
    for (; i < text.size() && is_digit(static_cast<std::uint8_t>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, so that nothing overflows; once number is at largest, further
        // digits keep it there.
        number = number > (largest - digit) / 10 ? largest : number * 10 + digit;
    }
    return negative ? 0 : number;
}

std::int64_t page_value(std::string_view text)
{
    const std::int64_t arabic = arabic_value(text);
    return arabic > 0 ? arabic : roman_to_value(text);
}

}  // namespace veldor
