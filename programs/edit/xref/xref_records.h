#pragma once
// The records a merge writes to batch 12, one for each cross-reference of a merged entry: the
// target's text, one code byte, the heading of the entry that holds the reference. The code is
// written as the reference's kind (1 see also, 2 see); the check replaces it by a status, odd
// for see-also references and even for see references.

#include "indexdata/page_ref_record.h"
#include "sortmerge/cross_reference_records.h"
#include "sortmerge/merge_settings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// The statuses, as the see-also reference's code (the see reference's is one more).
inline constexpr int XREF_NOT_FOUND = 1;
inline constexpr int XREF_NO_PAGE_REF = 3;
inline constexpr int XREF_PRESENT = 5;
inline constexpr int XREF_BAD_FIRST_LETTER = 7;
inline constexpr int XREF_INCOMPLETE_MATCH = 9;

// Set when this merge's check sorted batch 12 and walked it: the tagging after the merge runs
// only then, as batch 12 is not in place (or not checked) otherwise.
inline bool xref_check_ran = false;
// The records checked by the last check, which the tagging after the merge looks at; records
// beyond them were not checked and are left alone.
inline std::int32_t xref_records_checked = 0;
// Set when the user chose tagging from the check's menu: the tagging then runs once.
inline bool xref_tagging_chosen_once = false;

// Forgets the last check, and puts back a tagging chosen once from its menu.
inline void reset_xref_records()
{
    if (xref_tagging_chosen_once)
        TAG_XREF = 0;
    xref_check_ran = false;
    xref_records_checked = 0;
    xref_tagging_chosen_once = false;
}

// A record split at its code byte. A record without one reads as a see-also reference not
// found, its whole text the target.
struct XrefRecord {
    std::string target;
    std::string referrer;
    int code = XREF_NOT_FOUND;
    bool has_code = false;

    bool see_also() const { return code % 2 == 1; }
    char marker() const { return see_also() ? '+' : '-'; }
    // The status `status` (an odd code) for this record's kind of reference.
    int with_status(int status) const { return see_also() ? status : status + 1; }
    bool bad() const { return code != XREF_PRESENT && code != XREF_PRESENT + 1; }
};

XrefRecord split_xref_record(std::string_view record);

// The record's bytes as written: target, code, referrer, cut to `record_size` by the end of the
// referrer. Empty when the target and code alone do not fit.
std::string join_xref_record(std::string_view target, int code, std::string_view referrer,
                             std::size_t record_size);

// The status text of a code ("Not found", "Present" ...).
const char* xref_status_text(int code);

// The merge's hooks (program_hooks.h) under their own names.
namespace xref {

// The merge's hook: writes a record for each cross-reference among records 1 to `n` of `list`
// into batch 12 from record `record_count` on; the next record number, or 0 when the check is
// off or batch 12 is not open. A write that fails shows -54 and turns the check off.
std::int32_t record_cross_references(std::string_view heading, std::span<const PageRef> list,
                                     int n, std::int32_t record_count);

}  // namespace xref

}  // namespace veldor
