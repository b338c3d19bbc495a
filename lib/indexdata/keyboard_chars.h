#pragma once
// The characters the key reader produces for accented, Greek and special letters depend on the
// code page: each is read from a keyboard character slot that set_codepage_tables fills for
// the code page in use (2000 standing for 16-bit unicode editing).

namespace veldor {

// The value the key reader returns for the character `ch` (a unicode value): its byte in the
// code page in use, its unicode value in unicode editing, 0 when the code page lacks it.
int keyboard_char(char32_t ch);

// Sets the keyboard characters for 437, 850, 1252 or 2000 (unicode editing).
void set_codepage_tables(int code_page);

}  // namespace veldor
