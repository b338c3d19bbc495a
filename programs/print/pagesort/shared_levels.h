#pragma once
// How much of each slot's heading repeats the slot before it, so that the layout prints only
// the rest, and which slots repeat a whole heading so that their locators can join its line.

#include <cstdint>

namespace veldor {

// Fills `shared` and the SLOT_JOINED bit of `kind` for slots 0 to n-1 of page_sort_table,
// slot 0 measured against output_state.previous_slot while the page goes on. Nothing with
// DATABASE_STYLE 1. Parts compare ignoring case unless CASE_SENSITIVE.
void compute_shared_levels(std::int32_t n);

}  // namespace veldor
