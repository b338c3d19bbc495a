/*
 * Keeps one run of keyed texts in a block owned by the caller, records growing up and their
 * offsets growing down until they would meet. Sorting rearranges the offsets and leaves the
 * records where they are. A run goes through start_run, add and sort before it is read in key
 * order; space for good is taken only while the run is empty.
 */
#include "sort/sort_pool.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>

namespace veldor {

namespace {

// Copies byte by byte because records follow texts of any length and so may start at an unaligned
// address.
PageKey key_at(const std::byte* record)
{
    PageKey key;
    std::memcpy(&key.volume, record, sizeof key.volume);
    std::memcpy(&key.page, record + sizeof key.volume, sizeof key.page);
    return key;
}

}  // namespace

// Rounding down to a multiple of four keeps the slots aligned: a block of 1003 bytes gives a top
// of 1000.
PagePool::PagePool(std::span<std::byte> block)
    : base_(block.data()),
      top_(std::min(block.size(), PAGE_POOL_LARGEST) / 4 * 4),
      bottom_(0),
      next_free_(0)
{
    // The stack's slots are 32-bit words: the block must start on one.
    assert(reinterpret_cast<std::uintptr_t>(base_) % alignof(std::uint32_t) == 0);
}

void PagePool::start_run()
{
    next_free_ = bottom_;
    count_ = 0;
}

std::size_t PagePool::free_bytes() const
{
    const std::size_t stack = top_ - 4 * static_cast<std::size_t>(count_);
    // The sizes are unsigned, so a plain subtraction would wrap to a huge value if the two ends
    // had crossed.
    return stack > next_free_ ? stack - next_free_ : 0;
}

bool PagePool::add(std::string_view text, const PageKey& key)
{
    if (free_bytes() < text.size() + PAGE_RECORD_OVERHEAD)
        return false;
    std::byte* record = base_ + next_free_;
    std::memcpy(record, &key.volume, sizeof key.volume);
    std::memcpy(record + sizeof key.volume, &key.page, sizeof key.page);
    std::memcpy(record + 16, text.data(), text.size());
    record[16 + text.size()] = std::byte{0};
    ++count_;
    // Loses nothing, since top_ is at most PAGE_POOL_LARGEST.
    const auto offset = static_cast<std::uint32_t>(next_free_);
    // count_ is already raised, so record 0 gets the word at top_ - 4 and record 1 the one at top_
    // - 8.
    std::memcpy(base_ + top_ - 4 * static_cast<std::size_t>(count_), &offset, sizeof offset);
    next_free_ += 16 + text.size() + 1;
    return true;
}

bool PagePool::take_from_bottom(std::size_t bytes)
{
    if (count_ != 0 || top_ < bottom_ + bytes) {
        // Nothing more fits: every later run is full before its first record.
        bottom_ = next_free_ = top_;
        return false;
    }
    bottom_ += bytes;
    next_free_ = bottom_;
    return true;
}

std::uint32_t PagePool::slot(std::int32_t i) const
{
    std::uint32_t offset = 0;
    std::memcpy(&offset, base_ + top_ - 4 * (static_cast<std::size_t>(i) + 1), sizeof offset);
    return offset;
}

void PagePool::sort()
{
    // Slot i lies below slot i - 1: walked from the top down, the stack is in reading order.
    auto* const slots = reinterpret_cast<std::uint32_t*>(base_ + top_);
    const std::byte* const base = base_;
    // Stability keeps equal keys in the order added; the reversed range makes slot(0) the lowest
    // key afterwards.
    std::stable_sort(std::make_reverse_iterator(slots), std::make_reverse_iterator(slots - count_),
                     [base](std::uint32_t a, std::uint32_t b) {
                         return key_at(base + a) < key_at(base + b);
                     });
}

std::string_view PagePool::text(std::int32_t i) const
{
    // The view's length comes from the NUL that add() wrote, so a text must not contain one.
    return reinterpret_cast<const char*>(base_ + slot(i) + 16);
}

PageKey PagePool::key(std::int32_t i) const { return key_at(base_ + slot(i)); }

}  // namespace veldor
