#pragma once
// Characters outside the console code page are written in 8-bit text as replacement codes such
// as "s{[v]}". These are the conversions the key reader needs for pasted Windows (ANSI) text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

struct AnsiCode {
    const char* code;
    std::uint8_t byte;  // its Windows 1252 byte
};

// The 1252 characters the console code page lacks, with their codes.
extern const std::array<AnsiCode, 10> ansi_code_table;

// The replacement code of a 1252 byte, nullptr when it has none.
const char* ansi_code_text(std::uint8_t byte);

// A 1252 byte as a console (850) byte.
std::uint8_t ansi_to_cp(std::uint8_t byte);

// 1252 text with replacement codes as 16-bit characters.
std::u16string codes_to_unicode(std::string_view ansi_text);

}  // namespace veldor
