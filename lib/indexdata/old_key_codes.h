#pragma once
// Key codes of the macros that earlier versions stored: the editing keys, function keys and
// modifier combinations had other codes then. Macros read from files of those versions are
// translated once on reading; codes that did not change pass through.

#include "console/key_codes.h"

#include <cstdint>
#include <span>

namespace veldor {

// The code of today for an old key code; any code that did not change is returned as it is.
KeyCode translate_old_key(KeyCode code);

// Translates a macro in place: each code up to the first 0 (and at most 100 codes).
void translate_old_keys(std::span<std::uint16_t> macro);

}  // namespace veldor
