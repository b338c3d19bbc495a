#pragma once
// Printing typefaces through fontconfig: the fixed-pitch families a user may choose, and the
// cairo face that prints a family at a weight and slant.

#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

namespace veldor::plat::print::backend {

// The families of the installed fixed-pitch fonts, sorted, each once.
std::vector<std::string> fixed_pitch_families();

// A cairo face for `family` (a fixed-pitch face preferred when the family is not installed),
// `weight` on the 0-1000 scale of the font record (0: normal) and `italic`. The caller owns
// the reference; null when fontconfig finds nothing at all.
cairo_font_face_t* match_face(const std::string& family, int weight, bool italic);

// The file fontconfig would print `family` from.
std::string matched_file(const std::string& family, int weight, bool italic);

}  // namespace veldor::plat::print::backend
