#pragma once
// The entry line of the add screens names a listed entry by its number alone.

#include <cstdint>
#include <string_view>

namespace veldor {

// The entry that `line` names: the number it holds and nothing else, not 0 and not written
// from "0"; 0 when it holds anything more. A line with text after its number ("1930s slump,
// 52", "66 bus route, 12") is an entry typed, checked as any other, so that what was typed is
// never lost to an entry opened in its place.
std::int32_t entry_number_line(std::string_view line);

}  // namespace veldor
