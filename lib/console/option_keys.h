#pragma once
// Keys that answer an option question: only the keys a question allows are taken, letters of
// either case alike, and the key taken is echoed at the cursor.

#include "console/key_codes.h"

#include <string_view>

namespace veldor {

// Writes `key` at the cursor: a printable key as it is, a control key as '^' and the key + 64.
void echo_option_key(KeyCode key);

// Reads keys until one, mapped through the first-letter table, is in `allowed`; Enter (when
// allowed) gives `default_key`. The help key opens `help_page` when one is given ('?' is an
// ordinary key, which the first-letter table maps to '['). Echoes and returns the key.
KeyCode wait_option_key(std::string_view allowed, KeyCode default_key,
                        std::string_view help_page = {});

}  // namespace veldor
