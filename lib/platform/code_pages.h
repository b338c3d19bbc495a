#pragma once
// The three console code pages the programs run in (437, 850 and 1252), as fixed tables to and
// from Unicode. Bytes 0x00-0x1F and 0x7F map to the glyphs a console shows for them
// (U+263A, U+263B, U+2665 ... U+2302), so a control byte written to the screen is visible.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor::plat::cp {

bool is_supported(int code_page);

// The character of `byte` in `code_page` (code pages other than 437, 850 and 1252 are read
// as 850). Bytes that 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same number.
char16_t to_unicode(int code_page, std::uint8_t byte);
// The character a byte of an index's text stands for when the index is printed or viewed as
// printed: `to_unicode`, except that in 437 and 850 byte 196 is the en dash that joins the pages
// of a range, where the console draws a rule.
char16_t text_to_unicode(int code_page, std::uint8_t byte);
// The byte that stands for `ch` in `code_page`, or none.
std::optional<std::uint8_t> from_unicode(int code_page, char16_t ch);

// Whole strings. `from_utf8` fails (none) when a character has no byte in the code page or the
// text is not valid UTF-8.
std::string to_utf8(int code_page, std::string_view bytes);
std::optional<std::string> from_utf8(int code_page, std::string_view utf8);

// UTF-8 helpers shared by the layer.
void append_utf8(std::string& out, char32_t ch);
// Decodes one character from the front of `text` and removes it; none for invalid UTF-8 (one
// byte is then removed).
std::optional<char32_t> take_utf8(std::string_view& text);

}  // namespace veldor::plat::cp
