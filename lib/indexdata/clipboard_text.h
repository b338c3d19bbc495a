#pragma once
// Copying text of the programs (code page with replacement codes) to the clipboard.

#include <string_view>

namespace veldor {

// Puts the text on the clipboard as Windows (ANSI) text when TRANSLATE_TO_ANSI_FOR_CLIPBOARD
// is on (as it is when that conversion fails), else as it is. The result of
// set_clipboard_text, or -1 for a text longer than 3005 bytes (which goes on as it is).
int copy_text_to_clipboard(std::string_view text);

// Puts the text on the clipboard as it is; 0.
int set_clipboard_text(std::string_view text);

}  // namespace veldor
