#pragma once
// Names, case and base letters of the characters of the Basic Multilingual Plane, taken from
// ICU's character data with the program's own entries on top. Each table is built at its
// first use.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace veldor {

// The character's name: "0 = End" for 0, "[ctrl]" for control characters, "[not a
// character]" for U+FFFE and U+FFFF, "UNKNOWN" for values without a name (and beyond U+FFFF).
const char* unicode_name(std::uint32_t value);

// Simple lower and upper case, with the program's own lower cases: U+00B5 to U+03BC, U+00DF
// to "s", U+0130 to U+0307 and U+023A to "A". A value beyond U+FFFF is its own case.
std::uint32_t unicode_lower(std::uint32_t value);
std::uint32_t unicode_upper(std::uint32_t value);

// The ASCII character a letter with diacritics (or one of a few symbols) is built on; the
// value itself when there is none.
std::uint32_t unicode_base_letter(std::uint32_t value);
// Every character replaced by its base letter, in place.
void base_letters_wide(std::u16string& text);

// The pairs behind unicode_base_letter, by value, ended by {0, 0}.
const std::vector<std::pair<std::uint32_t, std::int16_t>>& base_letter_pairs();

}  // namespace veldor
