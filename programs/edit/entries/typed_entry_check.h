#pragma once
// The check of an entry typed or edited on a screen (Add only, Add on Edit, an entry edited from a
// list): the entry check, and where the automatic merge under the Separate placement cannot keep
// page references on a cross-reference's line, the offer of the page blocker that keeps them in
// the text.

#include <cstdint>
#include <string>

namespace veldor {

// check_entry of `text` (entry number `entry`) with the screens' page question and bracket
// state. A refusal for page references beside a cross-reference (MSG_PAGE_ON_XREF_LINE) is
// said on the bottom line with ". Press <ESCAPE> to add ~!~": Esc puts the blocker where the
// numbers stand (with_page_blocker) and the entry is checked once more; any other key leaves the
// refusal, and goes to the editor as typed there. Where the blocker would not do what the offer
// says (blocker_offered), nothing is offered. 1, or the refusal's message code.
int check_typed_entry(std::string& text, std::int32_t entry, int& start);

// Whether the blocker is offered for `text`, refused for page references beside its
// cross-reference: with the blocker (with_page_blocker) it fits the record and has none left. A
// hypertext index's page part is the entry's link, which no blocker keeps in the text.
bool blocker_offered(const std::string& text);

}  // namespace veldor
