#pragma once
// Pickers for characters the keyboard does not offer: a grid of the 256 characters of the
// console code page, and pages of 256 unicode characters with their names.

namespace veldor {

// The last character chosen in the code-page grid, the last unicode character (which chooses
// the unicode picker's first page), and whether the code-page picker opens the unicode picker
// at once.
inline int last_codepage_char = 128;
inline int last_unicode_char = 256;
inline int unicode_picker_first = 0;

void reset_char_pickers();

// 0 when abandoned, a code-page byte 1..255, or minus the unicode value chosen in the unicode
// picker (the sharp s comes back as its byte 225).
int codepage_char_picker();

// 0 when abandoned, 1 to switch to the code-page grid, or minus the chosen unicode value.
int unicode_char_picker();

}  // namespace veldor
