/*
 * Sorts the 256 byte values once against the limit's least weight, so that checking an entry takes
 * one table lookup a byte, up to the first that tells.
 */
#include "sortmerge/sort_limit.h"

#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <cstdint>

namespace veldor {

SortLimitBytes::SortLimitBytes(std::string_view limit_key)
{
    const int least = least_key_weight(limit_key);
    for (int byte = 1; byte < 256; ++byte)
        if (most_byte_weight(static_cast<std::uint8_t>(byte)) > least)
            bytes_[static_cast<std::size_t>(byte)] = Byte::heavier;
    // The loop leaves NUL out: as the end mark it stops the scan, so the '|' in "ab\0|c" is not
    // reached.
    bytes_[0] = Byte::end;
    for (const char c : bytes_keys_may_add())
        any_entry_ = any_entry_ || bytes_[static_cast<std::uint8_t>(c)] == Byte::heavier;
}

bool SortLimitBytes::may_sort_after(std::string_view entry) const
{
    if (any_entry_)
        return true;
    for (const char c : entry)
        if (const Byte tells = bytes_[static_cast<std::uint8_t>(c)]; tells != Byte::light)
            return tells == Byte::heavier;
    return false;
}

}  // namespace veldor
