#pragma once
// How much of each slot's heading repeats the slot before it, so that the layout prints only
// the rest, and which slots repeat a whole heading so that their locators can join its line.

#include <cstdint>

namespace veldor {

// Fills `shared` and the SLOT_JOINED bit of `kind` for slots 0 to n-1 of page_sort_table,
// slot 0 measured against output_state.previous_slot while the page goes on. Nothing with
// DATABASE_STYLE 1. Parts compare ignoring case unless CASE_SENSITIVE.
void compute_shared_levels(std::int32_t n);

// Whether slot `i` of page_sort_table (from 1) repeats the whole heading of the slot before it,
// part by part as the shared levels compare them, and has no locators of its own: an identical
// cross-reference or heading, not merged, which would add only an empty line. Never with
// DATABASE_STYLE 1, where each entry is printed whole.
bool repeats_slot_before(std::int32_t i);

}  // namespace veldor
