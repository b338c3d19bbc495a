#pragma once
// After a merge whose cross-references were checked: the entries holding a bad reference are
// tagged with XREF_TAG, and with TAG_XREF 1 (Full) also with the target not found.

#include <cstdint>

namespace veldor {

// Runs when CROSS_REFERENCE and TAG_XREF are on, over the records the last check checked, with
// the index's `count` (entries + 1). Each entry's record is rewritten on its own.
void tag_bad_cross_references(std::int32_t count);

}  // namespace veldor
