#pragma once
// Writing one heading's ordered references back after it, within the record length.

#include "indexdata/page_ref_record.h"

#include <span>
#include <string>
#include <string_view>

namespace veldor {

// Appends references `first` to n of `list` to `text` (the caller has put the separator after the
// heading when reference `first` is a page reference): ", " between page references, SEE_TEXT or
// SEE before the first cross-reference (with BEFORE_SEE_ALSO after page references), SEE_SEPARATOR
// between targets, and targets as hypertext links when asked. A reference that repeats the one
// written before it, or one that reads as nothing, is left out (adds_nothing); the separators go
// by the references placed.
// Every byte added is counted, so the text never grows past RECSIZE. Returns the last reference
// placed: n when all were; an earlier one when the record is full or when a cross-reference
// follows page references and begins a record of its own (begins_record_of_its_own; then `fit`
// is set to 0). When not even the first fits, nothing is added and first - 1 is returned: the
// caller keeps the references some other way rather than lose them. Targets are written without
// a page blocker of their own; a target the record would otherwise read as page references, where
// it stands, gets the page blocker behind it ("Jumbo 747~!~"), so that the record reads back as
// it was written and a second merge writes it again; a target the blocker no longer fits goes to
// the next record.
int append_page_refs(std::string& text, std::span<PageRef> list, int n, int first, int& fit);

// Whether `r`, written after `before`, begins a record of its own: every cross-reference after
// page references when they are written apart (SEE_TYPE 0), a see after page references under
// every placement, and a cross-reference after one of the other kind. What stands before a see
// is read as its heading: "Jets, 7, 9 ^see^ Airliners" would read back as the heading "Jets, 7,
// 9". So the see is written as under SEE_TYPE 0, in a record of its own ("Jets, 7, 9" and "Jets
// ^see^ Airliners"). Nor does a see follow a see also's targets, or a see also a see's: it would
// be read as one of them.
bool begins_record_of_its_own(const PageRef& r, const PageRef& before);

// Whether ordered references 1 to n of `list` are written in more than one record because one of
// them begins a record of its own.
bool writes_records_apart(std::span<const PageRef> list, int n);

// Whether a reference (its kind and text) adds nothing to a record: a page reference that reads
// as nothing (typed between two commas), wherever the ordering puts it, or one that repeats the
// reference written before it: of one kind, the texts alike but for a page blocker behind either,
// and for targets, a cross-reference check's tag behind either. A target written with the
// blocker once and typed without it later is one target, and so is a target tagged once beside
// its untagged twin (the ordering puts the tagged one first, so that it is the one written); a
// target is never a page reference ("23~!~" beside page 23).
bool adds_nothing(int kind, std::string_view text, int before_kind, std::string_view before);

// The characters of `source` that the first-letter table files under 'A' to 'Z', as filed.
std::string fold_to_first_letters(std::string_view source);

}  // namespace veldor
