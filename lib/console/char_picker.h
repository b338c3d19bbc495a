#pragma once
// The character picker: a grid of the code page's characters (and a way on to a unicode
// picker) from which the user takes one character to insert.

namespace veldor {

// 0 when abandoned, a code-page byte 1..255, or minus the unicode value chosen in the unicode
// picker.
int codepage_char_picker();

}  // namespace veldor
