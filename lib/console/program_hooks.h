#pragma once
// The calls the shared library makes into the program that runs it, the whole contract in one
// place. A program installs its own in one function (its hooks.cpp), which program_main calls
// after the library's reset; unset, the library does without them. reset_program_hooks (part
// of reset_library_state) unsets them all.
//
// Not here: pointers the library sets for itself (the memory pool's release, the merge's
// message printer, the terminal's child hooks) and the help system's test seams.

#include "indexdata/page_ref_record.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace veldor {

// The index editing program's: saves the index while the user is idle (the key reader calls it
// once SAVE_INTERVAL seconds have passed since the last save).
inline void (*idle_autosave)() = nullptr;

// The readers load_index_definition calls: one for ".vd9" and one for ".vd8" files. Unset, the
// library's own readers are used.
inline int (*index_definition_text_reader)(std::string_view file_name) = nullptr;
inline int (*old_index_definition_reader)(std::string_view file_name) = nullptr;

// The index editing program's cross-references in a merge. record_cross_references writes the
// cross-references among references 1 to n of a merged heading into batch 12 from record
// `record_count` on and returns the new record count; run_cross_reference_check checks them
// once batch 12 is closed.
inline std::int32_t (*record_cross_references)(std::string_view heading,
                                               std::span<const PageRef> list, int n,
                                               std::int32_t record_count) = nullptr;
inline void (*run_cross_reference_check)() = nullptr;

// The index editing program's: leaves the index with `exit_code` (22 to 25) so that the
// launcher runs the font program and brings the index back. Unset (the launcher), a font change
// from a menu does nothing.
inline void (*leave_index_for_font)(int exit_code) = nullptr;

inline void reset_program_hooks()
{
    idle_autosave = nullptr;
    index_definition_text_reader = nullptr;
    old_index_definition_reader = nullptr;
    record_cross_references = nullptr;
    run_cross_reference_check = nullptr;
    leave_index_for_font = nullptr;
}

}  // namespace veldor
