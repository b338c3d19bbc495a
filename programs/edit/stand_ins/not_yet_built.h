#pragma once
// Jobs of the main menu that are not built yet. The jobs that run on the way (tagging bad
// cross-references, checking a new entry's cross-references) do nothing until they exist:
// they are no screens the user chose, so they stay silent.

#include "platform/files.h"

#include <cstdint>

namespace veldor {

// Tags the entries whose cross-references the last check found bad.
void tag_bad_cross_references(std::int32_t count);

// Looks up the cross-references of the entry parsed last and reports a missing target.
void check_new_cross_references(int rows, std::int32_t count, std::int32_t unsorted_from);

}  // namespace veldor
