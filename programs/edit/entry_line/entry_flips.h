#pragma once
// Flip, half flip and rotate: new headings made from the previous entry's.

#include "entry_line/entry_headings.h"

#include <string>
#include <vector>

namespace veldor {

// The first two headings swapped ("H2, H1"), or with `half` the second alone. A see-also text
// or, with INTELIFLIP, an ignored word at the start or end of H2 goes with H1; FLIP_CAP carries
// H1's capital over to H2. 1, or -31 when H2 has no letter to be sorted by.
int flip_headings(const EntryHeadings& entry, bool half, std::string& text);

// The heading at level `start` moved to level `stop` (1-based, start below stop, stop within
// the headings): those between move up one place.
std::vector<std::string> rotate_headings(std::vector<std::string> headings, int start, int stop);

}  // namespace veldor
