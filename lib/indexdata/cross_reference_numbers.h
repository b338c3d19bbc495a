#pragma once
// Numbers beside a cross-reference that the programs would read otherwise than the indexer
// typed them. What stands before a see is its heading ("Jets, 7, 9 ^see^ Airbus" is the heading
// "Jets, 7, 9"), and a number that ends the last target is a page reference ("streets ^see^
// Route 6" is a see to "Route" from page 6): the merge then writes them as it reads them. The
// checks of a typed or edited entry and of a text file imported refuse such entries, saying how
// to type them; entries already stored keep their reading, read back from a backup too.

#include <string_view>

namespace veldor {

// 0, or the refusal of `entry` (as tidied):
// - MSG_PAGES_BEFORE_XREF: page references before its cross-reference that a reading takes as
//   heading text (before a see under every placement; before a see also unless SEE_TYPE is 2
//   or RE_MERGE is set). A heading that ends in one number ("Route 66 ^see^ Zulu") is no page
//   reference; one that follows a comma ("Route, 66") or a list of them is.
// - MSG_XREF_ENDS_IN_NUMBER: its last target ends in a number that is read as a page reference
//   (not closed by the blocker ~!~).
// - MSG_PAGES_AFTER_XREF: page references after its targets, a comma between, where the merge
//   never writes them so (SEE_TYPE other than 1, "To beginning").
// In a hypertext index the page part is the entry's link, and nothing is refused; nor is a query
// or a keyword record (the final batch's), which no merge reads.
int check_cross_reference_numbers(std::string_view entry);

}  // namespace veldor
