#pragma once
// Keyword records kept in the final batch: a record beginning '*' holds a keyword and the
// record after it, beginning '#', the text it stands for.

#include <cstdint>

namespace veldor {

// Adds every such pair of batch 11 from record `first` on to the keyword list, then reports
// how many were new and how many keywords there are now, and waits for a key. Always 0.
int scan_final_batch_keywords(std::int32_t first);

}  // namespace veldor
