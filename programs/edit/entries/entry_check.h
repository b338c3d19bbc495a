#pragma once
// The check every typed or edited entry passes before it is stored: keywords expanded, the
// entry tidied, "_" headings filled in from the previous entry, then its letters, brackets, code
// pairs, cross-reference, field count, page references and markup checked, its characters
// written as codes or back where asked, the numbers beside its cross-reference checked as it is
// then written, and its page references ordered when automatic merge is on (which refuses page
// references on a cross-reference's line under the Separate placement: typed_entry_check.h
// offers the blocker for them).

#include "indexdata/entry_checks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veldor {

// 1 until an entry without page references or cross-reference has been refused once; the
// screens set it back to 1 after every entry that passes.
inline int ask_page_flag = 1;
// The bracket kinds still reported for the entry being edited; reset after every entry that
// passes.
inline BracketCheck entry_brackets;

// A cross-reference of the entry the check passed last: its kind (REF_SEE_ALSO or REF_SEE) and
// its target, for the look-up of new cross-references as the entry is added.
struct ParsedCrossReference {
    int kind;
    std::string target;
};
inline std::vector<ParsedCrossReference> last_entry_cross_references;

// Replaces each "_" heading of `text` (entry number `entry`) by the previous entry's heading at
// the same level: 1, or -10 (no previous entry), -11 (too long) or -12 (not enough headings),
// with `text` unchanged. A query ("?" first) is left as it is.
int expand_ditto(std::string& text, std::int32_t entry);

// The program's check, correcting `text` in place: 1, or the negative message code of the
// first finding, with `start` the editor's start code for the correction.
int check_and_correct_entry(std::string& text, std::int32_t entry, int& start, int& ask_page,
                            BracketCheck* brackets);

// The program's check behind the hypertext-link protection of a hypertext index.
int check_entry(std::string& text, std::int32_t entry, int& start, int& ask_page,
                BracketCheck* brackets);

}  // namespace veldor
