#pragma once
// The text every program shows as its console title and writes at the top of veldor.ini.

#include <string_view>

namespace veldor {

inline constexpr std::string_view program_title = "Veldor Version 9.10R046";

}  // namespace veldor
