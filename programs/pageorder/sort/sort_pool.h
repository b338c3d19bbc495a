#pragma once
// The page sort's memory pool: one block, allocated once. Records (a 16-byte key in native
// byte order, then the text and its NUL) are packed upward from the pool's bottom; a stack of
// 32-bit record offsets grows downward from its top. A run is full when fewer than
// PAGE_POOL_RESERVE bytes are left between them, tested before each entry, so that no entry is
// split across runs; that reserve bounds the records one entry can give.

#include "keys/page_key.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace veldor {

inline constexpr std::size_t PAGE_POOL_RESERVE = 2000;
// The room of one record beyond its text: key, NUL and its slot on the stack.
inline constexpr std::size_t PAGE_RECORD_OVERHEAD = 16 + 1 + 4;
// The largest block the 32-bit offsets reach.
inline constexpr std::size_t PAGE_POOL_LARGEST = 0xFFFF'FFF0u;

class PagePool {
public:
    // `block` of at most PAGE_POOL_LARGEST bytes; not touched until records are added.
    explicit PagePool(std::span<std::byte> block);

    // Empties the run; texts start again at the current bottom.
    void start_run();
    // Fewer than PAGE_POOL_RESERVE bytes are free.
    bool full() const { return free_bytes() < PAGE_POOL_RESERVE; }
    // Adds a record; false, with nothing added, when its key, text and slot do not fit.
    bool add(std::string_view text, const PageKey& key);
    // Takes `bytes` from the bottom of an empty run for good (a run's read buffer); false when
    // they are not free, and then the pool has no room left at all.
    bool take_from_bottom(std::size_t bytes);

    std::int32_t size() const { return count_; }
    // Sorts the run by key, records of equal keys in the order they were added.
    void sort();
    // Record `i` of the run (from 0): in the order added, or by key after sort().
    std::string_view text(std::int32_t i) const;
    PageKey key(std::int32_t i) const;

private:
    std::size_t free_bytes() const;
    std::uint32_t slot(std::int32_t i) const;

    std::byte* base_;
    std::size_t top_;     // where the stack starts, word-aligned
    std::size_t bottom_;  // where the run's texts start
    std::size_t next_free_;
    std::int32_t count_ = 0;
};

}  // namespace veldor
