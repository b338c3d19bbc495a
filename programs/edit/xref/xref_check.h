#pragma once
// The check of a merge's cross-references: batch 12 sorted by target, each target looked up in
// its letter batch walked forward once, the status written into the record and into the report
// file "<index>.XRF", then a menu to list, print or tag the bad ones.

#include "sortmerge/sort_keys.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace veldor {

namespace xref {
// The merge's hook, run at its end with the check on and batch 12 closed with its header.
void run_cross_reference_check();
}  // namespace xref

// What the anchor step found.
enum class AnchorResult {
    done,
    // The record cannot hold even the anchor alone (-96 was shown): the check ends.
    record_too_short,
    // An entry could not be written: the check ends.
    write_failed,
};

// Puts the anchor of `target` (its letters between xref_target_before and xref_target_after)
// in front of each of `records` of `batch` (the entries that name it), unless the entry begins
// with the anchor's opening already. An entry the anchor would push past RECSIZE is left as it
// was; `reported` says whether that was shown already.
AnchorResult insert_xref_anchors(int batch, std::span<const std::int32_t> records,
                                 std::string_view target, bool& reported);

}  // namespace veldor
