#pragma once
// Entries weighed once each: their orders (entry_order.h), packed into a room of fixed size,
// with the first eight bytes of each also held in a number, so that most comparisons look no
// further. Separate ranges of keys may be weighed on separate threads, each into its own part
// of the room.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace veldor {

// The texts of a batch loaded into the pool: slot i (from 1) holds the text at base + table[i],
// of length lengths[i], so that no text is measured again.
struct EntryTexts {
    const char* base = nullptr;
    std::span<const std::uint32_t> table;
    std::span<const std::uint32_t> lengths;
    std::string_view text(std::size_t slot) const { return {base + table[slot], lengths[slot]}; }
};

class WeighedKeys {
public:
    // Room for the keys of `count` entries, whose weights go into `room`.
    WeighedKeys(std::size_t count, std::span<char> room);

    // Weighs the keys of `texts`' slots first + 1 to last (key i is slot i + 1's) into the
    // room's bytes [begin, end), calling `check` with its number before each; with `limit` fewer than end -
    // begin, the bytes beyond begin + limit are used only by a first key. Returns the number of
    // the first key not weighed: `last` when all were.
    std::size_t weigh(const EntryTexts& texts, std::size_t first, std::size_t last,
                      std::size_t begin, std::size_t end, std::size_t limit,
                      const std::function<void(std::size_t key)>& check);

    // Key a weighs less than key b.
    bool less(std::uint32_t a, std::uint32_t b) const
    {
        const Key& ka = keys_[a];
        const Key& kb = keys_[b];
        if (ka.head != kb.head)
            return ka.head < kb.head;
        return tail(ka) < tail(kb);
    }
    // The weights of key i.
    std::string_view operator[](std::size_t i) const
    {
        return {room_.data() + keys_[i].start, keys_[i].size};
    }
    std::size_t room_size() const { return room_.size(); }

private:
    struct Key {
        std::uint64_t head;
        std::uint32_t start;
        std::uint32_t size;
    };
    std::string_view tail(const Key& key) const
    {
        constexpr std::uint32_t head_bytes = sizeof(std::uint64_t);
        return key.size <= head_bytes
                   ? std::string_view()
                   : std::string_view(room_.data() + key.start + head_bytes, key.size - head_bytes);
    }

    std::span<char> room_;
    // Not cleared when made: each key is written when weighed, before it is read.
    std::unique_ptr<Key[]> keys_;
};

}  // namespace veldor
