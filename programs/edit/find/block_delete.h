#pragma once
// Deleting a numbered range of entries in one command, each logged, and with BLOCK_DELETE 1
// kept as a query in the final batch.

#include <cstdint>

namespace veldor {

// Asks for the range (from `first_shown` on) and deletes it. The new entry count.
std::int32_t block_delete(std::int32_t first_shown, std::int32_t count);

}  // namespace veldor
