#pragma once
// Where the tagging after a merge puts the tag of a bad cross-reference: behind the target it
// belongs to, inside the cross-reference, so that the entry reads back as it read before with
// that one target tagged, wherever the page references stand (SEE_TYPE). A target that carries
// its tag already is left as it is, so that every later check and merge leaves the entry alone.

#include <string>
#include <string_view>

namespace veldor {

enum class TagOutcome {
    tagged,            // the tag went in, with the missing heading when asked for
    heading_left_out,  // the tag went in, the missing heading did not fit
    too_long,          // not even the tag fitted (where it reads as the tag); the text is as it was
    already_tagged,    // the target carries its tag; the text is as it was
    no_target,         // no target of the text names it; the text is as it was
};

// Tags the target `target` (as the check read it: without its tag) of the entry `text` with
// XREF_TAG and, with `with_heading`, the heading the target names after it, leaving the text
// shorter than RECSIZE as the merge's records are. The first of the entry's targets that names
// it and is not tagged yet takes the tag; no other target does. What is added goes behind the
// target as read, after any markup that closes it ("Boat^{!!}Boat"), where every reader of a
// tag looks for it; the missing heading keeps no markup character that would end or open a
// style span the indexer typed. The page blocker goes behind what is added where the entry
// would otherwise read a number there as page references.
TagOutcome tag_target(std::string& text, std::string_view target, bool with_heading);

}  // namespace veldor
