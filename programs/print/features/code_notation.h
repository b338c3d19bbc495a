#pragma once
// The notation in which code bytes are typed and shown: a byte from 32 to 126 other than '<'
// and '>' stands for itself, every other byte is its decimal value in angle brackets (Escape is
// <27>, '<' is <60>, '>' is <62>). A typed <n> gives one byte, n taken modulo 256.

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

// The notation of `codes`, at most `limit` characters long: an element that would pass the
// limit is left out whole, so the text never ends inside a number.
std::string codes_to_text(std::string_view codes, std::size_t limit);

// The bytes `text` stands for. Between '<' and '>' each character adds its digit value
// (value * 10 + character - '0', whatever the character); a text that ends inside a number
// ends there, the unfinished number dropped. A '>' outside a number stands for itself.
std::string text_to_codes(std::string_view text);

// Whether `text` comes back unchanged from bytes to notation (limited to `limit`
// characters): false for unmatched brackets, numbers with leading zeros or above 255, and a
// '>' typed alone.
bool codes_round_trip_ok(std::string_view text, std::size_t limit);

// The explanation of the notation with its examples, from the cursor, in the prompt colour.
void show_code_help();

}  // namespace veldor
