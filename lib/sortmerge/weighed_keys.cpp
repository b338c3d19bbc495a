/*
 * Writes each entry's order once into the shared room and records where it lies, so that comparing
 * keys never goes back to the texts.
 */
#include "sortmerge/weighed_keys.h"

#include "sortmerge/entry_order.h"

#include <algorithm>
#include <array>

namespace veldor {

WeighedKeys::WeighedKeys(std::size_t count, std::span<char> room)
    : room_(room), keys_(std::make_unique_for_overwrite<Key[]>(count))
{
}

std::size_t WeighedKeys::weigh(const EntryTexts& texts, std::size_t first, std::size_t last,
                               std::size_t begin, std::size_t end, std::size_t limit,
                               const std::function<void(std::size_t key)>& check)
{
    std::array<char, ENTRY_ORDER_ROOM> order;
    std::size_t at = begin;
    for (std::size_t i = first; i < last; ++i) {
        check(i);
        const std::size_t size = write_entry_order(texts.text(i + 1), order.data());
        // Key i is left for the caller to resume from. With limit 100 and 300 bytes free, a first
        // key of 150 is still taken.
        if (size > end - at || (i > first && at + size > begin + limit))
            return i;
        std::copy_n(order.data(), size, room_.data() + at);
        std::uint64_t head = 0;
        // The first byte goes highest, so comparing heads compares bytes in order; "AB" gives
        // 0x4142 followed by six zero bytes.
        for (std::size_t b = 0; b < sizeof head; ++b)
            head = head << 8 | (b < size ? static_cast<std::uint8_t>(room_[at + b]) : 0u);
        keys_[i] = {head, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size)};
        at += size;
    }
    return last;
}

}  // namespace veldor
