#pragma once
// Printing typefaces: the fixed-pitch families a user may choose, and the font file a family
// prints from.

#include <string>
#include <vector>

namespace veldor::plat::print {

// The families of the installed fixed-pitch fonts, sorted, each once; none without the
// printing module.
std::vector<std::string> fixed_pitch_families();

// The file fontconfig would print `family` from (a fixed-pitch face preferred when the family
// is not installed), at `weight` on the 0-1000 scale of the font record (0: normal) and
// `italic`; for tests and diagnostics. Empty when nothing is found.
std::string matched_file(const std::string& family, int weight, bool italic);

}  // namespace veldor::plat::print
