/*
 * Turns the text after a switch letter into a number, a path or a digit and stores it in the
 * shared record. A value that cannot be a country code still counts as taken, so it does not reach
 * the program's own switches.
 */
#include "console/component_switches.h"

#include "platform/files.h"

#include <algorithm>

namespace veldor {

std::int64_t switch_number(std::string_view value)
{
    std::size_t i = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (!value.empty() && (value[0] == '-' || value[0] == '+'))
        ++i;
    std::int64_t number = 0;
    // Holding the number at the limit after each digit keeps the next multiplication by ten within
    // 64 bits, however many digits follow.
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
        number = std::min(number * 10 + (value[i] - '0'), SWITCH_NUMBER_LIMIT);
    return negative ? -number : number;
}

bool take_component_switch(ComponentSwitches& shared, char letter, std::string_view value)
{
    switch (letter) {
    case 'C':
        // Only the first character counts; without a digit there, an earlier code stays.
        if (!value.empty() && std::isdigit(static_cast<unsigned char>(value.front())))
            shared.country_code = value.front() - '0';
        return true;
    case 'D':
        shared.default_dir = switch_path(value);
        return true;
    case 'M':
        shared.memory_number = switch_number(value);
        return true;
    case 'N':
        shared.index_path = switch_path(value);
        return true;
    case 'P':
        shared.program_dir = switch_path(value);
        return true;
    default:
        return false;
    }
}

std::string without_trailing_separator(std::string folder)
{
    // Stopping at one character keeps the root and also keeps back() off an empty string.
    while (folder.size() > 1 && plat::fs::is_path_separator(folder.back()))
        folder.pop_back();
    return folder;
}

}  // namespace veldor
