// Placeholder body; storing entries replaces it.
#include "store_entry.h"

namespace veldor {

int store_entry(int, std::int32_t, std::int32_t&, std::int32_t&, std::int32_t&, int) { return 0; }

}  // namespace veldor
