#pragma once
// The length report: how the entries' lengths spread over ten bands of the record length.

#include <array>
#include <cstddef>
#include <cstdint>

namespace veldor {

inline constexpr int LENGTH_BANDS = 10;

struct LengthBands {
    explicit LengthBands(int record_size);
    // Band i holds lengths i x width + 1 to (i + 1) x width; longer ones count in the last.
    void add(std::size_t length);

    int width = 1;
    std::array<std::int64_t, LENGTH_BANDS> counts{};
    std::int64_t total = 0;
    std::size_t longest = 0;
};

// Reads every entry of the index and shows the table of bands, the longest entry and the
// record length.
void check_entry_lengths();

}  // namespace veldor
