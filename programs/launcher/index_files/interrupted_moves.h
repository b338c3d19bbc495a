#pragma once
// A rename or recycling of an index that a killed launcher left half done in the default folder
// is ended at the next start, before the STARTUP menu lists the indexes there (the library ends
// one elsewhere at its first touch of the index).

#include <string>

namespace veldor {

void finish_interrupted_index_moves(const std::string& folder);

}  // namespace veldor
