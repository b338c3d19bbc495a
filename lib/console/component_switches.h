#pragma once
// The switches the launcher passes to the programs it starts: "-", a letter taken in upper case
// and the switch's value right after it ("-Dfolder"). Arguments that are no switch are left out.
// Every component takes the same -C, -D, -M, -N and -P; read_component_switches reads those and
// hands the program only the letters of its own.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// A folder switch's value without the separators it ends with; the root stays "/".
std::string without_trailing_separator(std::string folder);

// The switches every component takes from the launcher. Each program turns -M's number into
// its own memory size.
struct ComponentSwitches {
    std::optional<int> country_code;         // -C, its digit
    std::optional<std::string> default_dir;  // -D
    std::int64_t memory_number = 0;          // -M, thousands of bytes; 0 when not given
    std::string index_path;                  // -N; empty when no index is named
    std::optional<std::string> program_dir;  // -P
};

// Far beyond any memory, and far from overflowing when multiplied by 1000.
inline constexpr std::int64_t SWITCH_NUMBER_LIMIT = std::int64_t{1} << 40;

// The leading decimal number of a switch's value, sign allowed, held within
// +-SWITCH_NUMBER_LIMIT; 0 when the value starts with no number.
std::int64_t switch_number(std::string_view value);

// Takes the switch into `shared` when its letter is one every component takes; false for any
// other letter. Only a digit is a country code: anything else would put a value no menu offers.
bool take_component_switch(ComponentSwitches& shared, char letter, std::string_view value);

// Reads the switches every component takes into `shared` and calls `take_own(letter, value)`
// for each of the others, all in order.
template <typename TakeOwn>
void read_component_switches(const std::vector<std::string_view>& arguments,
                             ComponentSwitches& shared, TakeOwn take_own)
{
    for_each_switch(arguments, [&shared, &take_own](char letter, std::string_view value) {
        if (!take_component_switch(shared, letter, value))
            take_own(letter, value);
    });
}

}  // namespace veldor
