#pragma once
// Writing one heading's ordered references back after it, within the record length.

#include "indexdata/page_ref_record.h"

#include <span>
#include <string>
#include <string_view>

namespace veldor {

// Appends references `first` to n of `list` to `text` (the caller has put the separator after
// the heading when reference `first` is a page reference): ", " between page references,
// SEE_TEXT or SEE before the first cross-reference (with BEFORE_SEE_ALSO after page
// references), SEE_SEPARATOR between targets, and targets as hypertext links when asked. A
// reference whose text repeats the one before it is left out. Every byte added is counted, so
// the text never grows past RECSIZE. Returns the last reference placed: n when all were; an
// earlier one when the record is full or, with SEE_TYPE 0, when cross-references follow page
// references (then `fit` is set to 0: they need a record of their own). When not even the first
// fits, nothing is added and first - 1 is returned: the caller keeps the references some other
// way rather than lose them. A target the record would otherwise read as page references, where
// it stands, is written with the page blocker behind it ("Boeing 747~!~"), so that the record
// reads back as it was written; a target the blocker no longer fits goes to the next record.
int append_page_refs(std::string& text, std::span<PageRef> list, int n, int first, int& fit);
// The same within `limit` characters instead of RECSIZE.
int append_page_refs(std::string& text, std::span<PageRef> list, int n, int first, int& fit,
                     std::size_t limit);

// Whether a reference's text repeats the one written before it, a page blocker behind either
// aside: a target written with the blocker once and typed without it later is one target.
bool repeats_reference(std::string_view text, std::string_view before);

// The characters of `source` that the first-letter table files under 'A' to 'Z', as filed.
std::string fold_to_first_letters(std::string_view source);

}  // namespace veldor
