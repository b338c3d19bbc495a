#pragma once
// Whether entries can sort after a limit key, told from their bytes alone, for the many entries
// an output checks against its print range under the same settings. A key holds only its
// entry's bytes and those the builders may add, so when none of them weighs more than the least
// weight of the limit's key, the key weighs no more than the limit wherever the two first
// differ: the entry sorts before the limit or with it, and its own key need not be made.

#include <array>
#include <cstdint>
#include <string_view>

namespace veldor {

class SortLimitBytes {
public:
    // `limit_key` is the limit's key, made under the settings the entries will be keyed with.
    explicit SortLimitBytes(std::string_view limit_key);

    // False only when `entry` (its text ends at its first NUL) cannot sort after the limit.
    bool may_sort_after(std::string_view entry) const;

private:
    // What each byte tells: nothing yet, that it weighs more than the limit's least weight, or
    // (NUL) that the entry's text has ended.
    enum class Byte : std::uint8_t { light, heavier, end };
    std::array<Byte, 256> bytes_{};
    // Some byte the builders may add is heavier: any entry may sort after the limit.
    bool any_entry_ = false;
};

}  // namespace veldor
