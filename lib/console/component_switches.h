#pragma once
// The switches the launcher passes to the programs it starts: "-", a letter taken in upper case
// and the switch's value right after it ("-Dfolder"). Arguments that are no switch are left out.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The longest folder, index or file path a switch takes; a longer one is cut.
inline constexpr std::size_t SWITCH_PATH_MAX = 255;

// Calls `take(letter, value)` for each switch in order, so that a later switch of a letter
// overrides an earlier one.
template <typename Take>
void for_each_switch(const std::vector<std::string_view>& arguments, Take take)
{
    for (const std::string_view argument : arguments)
        if (argument.size() >= 2 && argument.front() == '-')
            take(static_cast<char>(std::toupper(static_cast<unsigned char>(argument[1]))),
                 argument.substr(2));
}

// A path switch's value, cut to SWITCH_PATH_MAX.
inline std::string switch_path(std::string_view value)
{
    return std::string(value.substr(0, SWITCH_PATH_MAX));
}

}  // namespace veldor
