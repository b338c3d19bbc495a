#pragma once
// The heads of a stable k-way merge: each source offers its current record with the record's
// order (entry_order.h) made once, and the lowest goes first, the earlier source first among
// equals.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// The current record of one merge source, with its order.
struct RunHead {
    bool live = false;  // the source has run out when false
    std::string_view text;
    std::string weights;
};

// The number (from 1) of the live head with the lowest order, the first among equals; 0 when
// none is live.
std::size_t lowest_run_head(std::span<const RunHead> heads);

}  // namespace veldor
