#pragma once
// Modifier bits for scripted keys.

#include "platform/console_device.h"

#include <cstdint>

namespace veldor::testing {

inline constexpr std::uint32_t SHIFT = plat::con::STATE_SHIFT;
inline constexpr std::uint32_t CTRL = plat::con::STATE_LEFT_CTRL;
inline constexpr std::uint32_t ALT = plat::con::STATE_LEFT_ALT;

}  // namespace veldor::testing
