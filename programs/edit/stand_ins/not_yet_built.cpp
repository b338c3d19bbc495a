// Stand-ins for the jobs still to be built; see the header.
#include "stand_ins/not_yet_built.h"

namespace veldor {

void tag_bad_cross_references(std::int32_t) {}

void check_new_cross_references(int, std::int32_t, std::int32_t) {}

}  // namespace veldor
