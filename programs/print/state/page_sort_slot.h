#pragma once
// One entry of the page-sort table as the layout reads it: its heading split into parts and
// its locator, both views into the output's text pool, with what the layout needs to know about
// the entry before it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// A heading has at most this many parts; NO_HEAD is held to it.
inline constexpr std::size_t HEADING_PARTS = 20;
inline constexpr std::size_t PAGE_SORT_SLOTS = 600;

// Bits of a slot's kind. An entry with neither of the first two is a heading without locators.
inline constexpr std::int16_t SLOT_LOCATORS = 1;
inline constexpr std::int16_t SLOT_LETTER_HEADER = 2;
inline constexpr std::int16_t SLOT_SEE_ALSO = 4;
// The slot repeats the whole heading of the slot before; its locators may join that line.
inline constexpr std::int16_t SLOT_JOINED = 8;
// A see-also entry that holds page references after its targets: they are its trailing pages,
// and it is laid out as the see also before the page references is, whatever the placement.
inline constexpr std::int16_t SLOT_PAGES_AFTER_SEE_ALSO = 16;
inline constexpr std::int16_t SLOT_ENTRY = 0;

struct PageSortSlot {
    // Parts 0 to level_count - 1 are in use; part 0 is the main heading.
    std::array<std::string_view, HEADING_PARTS> parts{};
    // Empty when the entry has none. A see-also entry's holds its cross-reference (and page
    // references written before it), never page references written after it.
    std::string_view locator;
    // The page references a see-also entry holds after its targets (SLOT_PAGES_AFTER_SEE_ALSO).
    std::string_view trailing_pages;
    // A comma stood between the heading and the page references (it is not in the heading).
    std::int16_t trailing_comma = 0;
    std::int16_t level_count = 0;
    std::int16_t kind = SLOT_ENTRY;
    // Leading parts equal to the previous slot's: the layout does not print them again.
    std::int16_t shared = 0;
    // An entry without page references that holds the see text.
    std::int16_t see_flag = 0;
};

// The last slot laid out before the held-back one, kept with its own copies of the texts, so
// that the next table's first slot can be compared with it when the page goes on.
struct PreviousSlot {
    std::array<std::string, HEADING_PARTS> parts{};
    std::string locator;
    std::int16_t trailing_comma = 0;
    std::int16_t level_count = 0;
    std::int16_t kind = SLOT_ENTRY;
    std::int16_t shared = 0;
};

inline bool is_letter_header(std::int16_t kind) { return (kind & SLOT_LETTER_HEADER) != 0; }

}  // namespace veldor
