#pragma once
// Reading an entry's page-reference part and cross-reference into PageRef records.

#include "indexdata/page_ref_record.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace veldor {

// Modes: refuse ranges that run backwards (the entry check and the automatic merge), read
// without range errors, or the merge's first reading of an entry. Range order is checked only
// under CHECK_PAGE_RANGES or in the merge's mode. Only the merge's mode changes references: it
// renumbers pages or volumes, inserts or removes volumes and completes their markup as the
// one-merge settings ask, and tags ranges that run backwards (TAG_BAD_PAGE_RANGES). A merge
// reads each entry so once; what it wrote it reads again as it stands, so that each change is
// made once.
inline constexpr int PARSE_CHECK_RANGES = 0;
inline constexpr int PARSE_ONLY = 1;
inline constexpr int PARSE_MERGE = 2;

// The ranges tagged during a merge, by the thread that read them (the merge adds its workers'
// counts to its own).
inline thread_local std::int32_t bad_range_count = 0;

// Fills `list` from index `first` with the references of `page_part` (the text after the space
// that starts an entry's page references; split at commas outside brace groups) and the
// targets of `cross_reference` (beginning with SEE_TEXT or SEE; split at SEE_SEPARATOR outside
// brace groups). Empty texts stand for none. Returns the index of the last record filled
// (first - 1 for none), -90 (a range that runs backwards, in the checking mode), or -49 when
// the references are more than the list's capacity less 3 or their texts do not fit the
// reference string pool. A reference whose brace group is never closed ends the list: its text
// is kept whole as that record's page. `changed`, when given, is set when the merge's mode
// changed a reference (it is left alone otherwise).
int parse_page_refs(std::string_view page_part, std::string_view cross_reference,
                    std::span<PageRef> list, int first, int mode, bool* changed = nullptr);

// Reads one reference into record `n` of `list`: 0, -49 (the pool is full) or -90.
int parse_page_ref(std::string_view reference, std::span<PageRef> list, int n, int mode,
                   bool* changed = nullptr);

// Whether the merge's mode would change any reference under the settings now in force.
bool merge_reading_changes_references();

void reset_page_ref_parser();

}  // namespace veldor
