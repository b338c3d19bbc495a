#include "listing/entry_number_line.h"

#include <algorithm>
#include <limits>

namespace veldor {

std::int32_t entry_number_line(std::string_view line)
{
    if (line.empty() || line.front() == '0')
        return 0;
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    std::int64_t number = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return 0;
        // Past every entry number: it names none, however long it goes on.
        number = std::min(number * 10 + (c - '0'), largest);
    }
    return static_cast<std::int32_t>(number);
}

}  // namespace veldor
