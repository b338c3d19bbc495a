#include "sortmerge/sort_limit.h"

#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <cstdint>

namespace veldor {

SortLimitBytes::SortLimitBytes(std::string_view limit_key)
{
    const int least = least_key_weight(limit_key);
    for (int byte = 0; byte < 256; ++byte)
        heavier_[static_cast<std::size_t>(byte)] =
            most_byte_weight(static_cast<std::uint8_t>(byte)) > least;
    for (const char c : bytes_keys_may_add())
        any_entry_ = any_entry_ || heavier_[static_cast<std::uint8_t>(c)];
}

bool SortLimitBytes::may_sort_after(std::string_view entry) const
{
    if (any_entry_)
        return true;
    for (const char c : entry) {
        if (c == '\0')
            return false;
        if (heavier_[static_cast<std::uint8_t>(c)])
            return true;
    }
    return false;
}

}  // namespace veldor
