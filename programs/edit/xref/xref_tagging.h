#pragma once
// After a merge whose cross-references were checked: the entries holding a bad reference are
// tagged with XREF_TAG, and with TAG_XREF 1 (Full) also with the target not found, behind that
// target (target_tag.h).

#include <cstdint>

namespace veldor {

// Runs when CROSS_REFERENCE and TAG_XREF are on, XREF_TAG is not empty and this merge's check
// ran, over the records it checked, with the index's batches open. The entries holding bad
// references are sought in one walk of the batches, a heading taken as the merge takes it
// (heading_identity). Each entry's record is rewritten on its own (an
// entry whose target carries its tag is not); one that cannot be written ends the tagging with
// its message. The check is forgotten afterwards.
void tag_bad_cross_references();

}  // namespace veldor
