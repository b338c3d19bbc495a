#pragma once
// The first pages of a book's chapters, which pagination turns "chapter|page" references into
// book pages with, and the file that keeps them between runs: "paginate.dat" in the index's
// folder, binary and little-endian, the number of chapters N (16-bit, 1 to 1000) and then the
// first pages of chapters 1 to N (64-bit each), nothing else.

#include "indexdata/page_order_leftovers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr int MOST_CHAPTERS = 1000;

struct FirstPages {
    // Slot c: the first page of chapter c; slot 0 stays 0.
    std::array<std::int64_t, MOST_CHAPTERS + 1> first{};
    std::int16_t count = 0;
};

// The file's chapters into `pages`. False when the count is outside 1 to 1000, the file holds
// more or fewer first pages than it counts, or a first page is negative (nothing is taken
// then).
bool parse_first_pages(std::string_view bytes, FirstPages& pages);
// The file's bytes for `pages` (count above 0).
std::string first_pages_bytes(const FirstPages& pages);

}  // namespace veldor
