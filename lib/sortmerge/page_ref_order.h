#pragma once
// The order of one heading's page references and cross-references, and the joining of
// consecutive pages into ranges.

#include "indexdata/page_ref_record.h"

#include <span>

namespace veldor {

// 1 when `a` must come after `b`, else 0. Kinds first (by SEE_TYPE), cross-references by their
// targets, page references by volume, the placement rules (ROMAN_POS, ANNOTATE, BOLD_POS,
// UNL_POS), page, the floating rules and SORT_WIGGLE, and last the range ends as texts. Under
// CONSUME the last rule puts a range before the single page at its start, so the comparison is
// not antisymmetric there and only the bubble sort below gives the intended order.
int compare_page_refs(const PageRef& a, const PageRef& b);

// Orders references 1 to n of `list` as a bubble sort over neighbours would, then joins
// consecutive pages into ranges (COMPRESS) and swallows references that lie inside a range
// (CONSUME). Returns the new n.
int sort_page_refs(std::span<PageRef> list, int n);

// 0 when two references may be joined: page references of one volume, neither crossing
// volumes, with the same markup in front and behind; else -1.
int page_refs_joinable(const PageRef& a, const PageRef& b);

// 1 when the reference's leading or trailing markup holds `c`.
int page_ref_has_marker(const PageRef& ref, char c);

}  // namespace veldor
