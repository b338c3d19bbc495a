#pragma once
// Keys that answer an option question: only the keys a question allows are taken, letters of
// either case alike, and the key taken is echoed at the cursor. The option menus also take a
// click on one of their lines.

#include "console/key_codes.h"

#include <string_view>

namespace veldor {

// Writes `key` at the cursor: a printable key as it is, a control key as '^' and the key + 64.
// Enter, Esc and the abandon key (F1, Ctrl+Q; also Enter where it stands for them) write
// nothing: they end or leave the prompt rather than answer it, and a caret form after the
// prompt would only look like something typed.
void echo_option_key(KeyCode key);

// Reads keys until one, mapped through the first-letter table, is in `allowed`; Enter (when
// allowed) gives `default_key`. The help key opens `help_page` when one is given ('?' is an
// ordinary key, which the first-letter table maps to '['). Echoes and returns the key.
KeyCode wait_option_key(std::string_view allowed, KeyCode default_key,
                        std::string_view help_page = {});

// The letters of the lines of a two-column option menu: line i has letter i.
inline constexpr std::string_view option_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

// The key of a two-column option menu, as wait_option_key takes it, where '?' also opens the
// help page. A click on a menu line (rows 2 to 19, two columns) stands for that line's letter;
// a click on the 25 columns up to the cursor on its row returns KEY_ABANDON at once.
KeyCode option_menu_keys(std::string_view allowed, KeyCode default_key,
                         std::string_view help_page = {});
// The same for a one-column menu whose items stand on rows 6, 8, 10 ... in the order of
// `allowed`; a click on the middle of the cursor's row gives the default without an echo.
KeyCode option_menu_keys_spaced(std::string_view allowed, KeyCode default_key,
                                std::string_view help_page = {});

}  // namespace veldor
