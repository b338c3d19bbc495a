// Placeholder bodies; the automatic merge replaces them.
#include "auto_merge.h"

namespace veldor {

int auto_merge_stored_entry(std::int32_t position, std::int32_t&) { return position; }
int auto_merge_pair(std::int32_t a, std::int32_t&) { return a; }

}  // namespace veldor
