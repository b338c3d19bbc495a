#pragma once
// The ways a volume number, or a part split off its right-hand end, can be written: digits,
// roman numerals, month and day names, letters, the user's tables and mappings.

#include "locators/locator_output.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The values of VOL_ROMAN and TRAN_SPLIT. 11 to 20 are the user tables 0 to 9 (CUSTOM),
// 21 to 30 the mappings 0 to 9 (MAPPING).
enum class TranslationType : std::int16_t {
    arabic = 0,
    roman_lower = 1,
    roman_upper = 2,
    month = 3,
    month_short = 4,
    upper_letter = 5,
    lower_letter = 6,
    day = 7,
    day_short = 8,
    untranslated = 9,
    ignored = 10,
    first_user_table = 11,
    first_mapping = 21,
};

// "January" to "December" for 1 to 12, else "Unknown Month".
std::string month_name(std::int64_t value);
// "Sunday" for 1 to "Saturday" for 7, else "Unknown day".
std::string day_name(std::int64_t value);

// Appends `before`, the number written as `type` says, the number's trailing markup and `after`.
// Type 10 writes nothing at all; a user table or mapping that cannot take the value stops the
// writing behind `before`. A value that cannot be written as the type asks (a roman numeral
// out of range, a letter beyond the code page, an unknown type) is written as typed.
void translate_number(LocatorOutput& out, std::string_view before, std::string_view number_text,
                      std::string_view after, int type);

}  // namespace veldor
