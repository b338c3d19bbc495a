#pragma once
// The clipboard. The programs exchange text in code page 1252 with CR LF line ends, as the
// classic clipboard holds it; at this boundary it becomes UTF-8 with LF line ends for the rest
// of the system.
//
// Copying keeps the text in the process, asks the terminal to take it (OSC 52) when the
// program runs on one, and hands it to wl-copy (Wayland) or xclip or xsel (X) when the display
// has one. Pasting takes, in this order: a terminal paste not yet taken (bracketed paste
// arrives as the pending paste text and one Ctrl+V), the display's clipboard (wl-paste,
// xclip -o, xsel -ob), and last the text kept by the last copy.

#include <optional>
#include <string>
#include <string_view>

namespace veldor::plat::clip {

// Puts `text` (code page 1252) on the clipboard.
void copy_text(std::string text);
// The clipboard's text in code page 1252; none when every source is empty.
std::optional<std::string> paste_text();
// Forgets the kept text.
void reset_clipboard();

// UTF-8 to code page 1252 with CR LF line ends; characters 1252 lacks become '?'.
std::string from_utf8_text(std::string_view utf8);
// Code page 1252 to UTF-8 with LF line ends.
std::string to_utf8_text(std::string_view cp1252);

}  // namespace veldor::plat::clip
