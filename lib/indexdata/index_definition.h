#pragma once
// The open index's settings kept in its definition file.

#include <cstdint>

namespace veldor {

// The record length of the index: every batch record has this length, and no entry text is
// longer.
inline std::uint16_t RECSIZE = 300;

}  // namespace veldor
