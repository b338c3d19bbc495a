#pragma once
// Adding entries under the inspect list: the entry line at the list's foot, each entry stored
// in its letter batch as soon as it is accepted, the list scrolled with the keys of the inspect
// screen.

#include <cstdint>
#include <string>

namespace veldor {

// Runs until F1. `top` is the first listed entry, `current` the entry the line's keys take as
// the previous one, `line` the line's first text; `count` follows the entries added.
void add_entries(std::int32_t top, std::int32_t current, std::int32_t& count,
                 const std::string& line);

}  // namespace veldor
