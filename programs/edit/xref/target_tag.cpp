// Tagging a bad cross-reference's target in its entry; see the header.
#include "xref/target_tag.h"

#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <vector>

namespace veldor {

namespace {

// The heading a target names: its tag, the page blocker and a hypertext link around it aside
// (the merge may have written the target as a link since the check read it).
std::string_view named(std::string_view target)
{
    target = without_page_blocker(target_without_tag(target));
    if (!xref_link_before.empty() && target.starts_with(xref_link_before) &&
        target.ends_with(xref_text_after)) {
        const std::size_t after = target.find(xref_link_after, xref_link_before.size());
        const std::size_t end = target.size() - xref_text_after.size();
        if (after != std::string_view::npos && after + xref_link_after.size() <= end)
            target = without_page_blocker(target.substr(after + xref_link_after.size(),
                                                        end - after - xref_link_after.size()));
    }
    return target;
}

bool carries_tag(std::string_view target) { return target_without_tag(target) != target; }

// The missing heading that goes in behind the tag: the heading the target names, less each
// markup character (^ \ ~) it holds an odd number of times. Such a character belongs to a style
// span that reaches beyond the target ("^Anchor; Boat^" holds the targets "^Anchor" and
// "Boat^"): a copy of it would end that span before the text the indexer styled, or open one
// over the text after it. What goes in leaves every span as it was typed. A heading that ends
// in the page blocker takes one more, as a target naming it does: every reading, the merge's
// too, sets the last one aside.
std::string missing_heading(std::string_view target)
{
    std::string heading(named(target));
    for (const char marker : {'^', '\\', '~'})
        if (std::count(heading.begin(), heading.end(), marker) % 2 != 0)
            std::erase(heading, marker);
    if (heading.ends_with(PAGE_BLOCKER))
        heading += PAGE_BLOCKER;
    return heading;
}

// Whether `tagged`, `text` with `added` put in at `at`, the end of its target `which`, reads
// as `text` did with that target tagged: the same targets, that one naming what it named, and
// the page references where they were.
bool reads_as_tagged(std::string_view text, const std::vector<std::string_view>& targets,
                     std::size_t which, std::size_t at, std::string_view tagged,
                     std::size_t added)
{
    const std::ptrdiff_t part = page_part_as_read(text);
    const std::ptrdiff_t moved =
        part == NO_POSITION || static_cast<std::size_t>(part) < at
            ? part
            : part + static_cast<std::ptrdiff_t>(added);
    if (page_part_as_read(tagged) != moved)
        return false;
    const std::vector<std::string_view> again = targets_as_read(tagged);
    if (again.size() != targets.size())
        return false;
    for (std::size_t i = 0; i < again.size(); ++i) {
        const bool same = i == which ? carries_tag(again[i]) && named(again[i]) == named(targets[i])
                                     : again[i] == targets[i];
        if (!same)
            return false;
    }
    return true;
}

// The first target of `targets` that names `target` and carries no tag yet: the one that takes
// the tag. None (targets.size()) when every one that names it carries its tag, or when none
// names it: another target must not take a tag that names what it is not.
std::size_t target_to_tag(const std::vector<std::string_view>& targets, std::string_view target,
                          bool& named_here)
{
    named_here = false;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (named(targets[i]) != named(target))
            continue;
        if (!carries_tag(targets[i]))
            return i;
        named_here = true;
    }
    return targets.size();
}

}  // namespace

TagOutcome tag_target(std::string& text, std::string_view target, bool with_heading)
{
    const std::vector<std::string_view> targets = targets_as_read(text);
    bool named_here = false;
    const std::size_t which = target_to_tag(targets, target, named_here);
    if (which == targets.size())
        return named_here ? TagOutcome::already_tagged : TagOutcome::no_target;
    const auto at = static_cast<std::size_t>(targets[which].data() + targets[which].size() -
                                             text.data());

    // What may go in, in the order tried. The missing heading is the heading the target names,
    // without a blocker of its own: a merge writes every target so and puts the blocker back
    // only where the entry would read a number at its end as page references.
    const std::string with_missing = XREF_TAG + missing_heading(target);
    const std::string tries[] = {with_missing, with_missing + std::string(PAGE_BLOCKER),
                                 XREF_TAG};
    for (std::size_t t = with_heading ? 0 : 2; t < std::size(tries); ++t) {
        const std::string& added = tries[t];
        // A record holds its text and the terminator after it, as the merge fills records: a
        // longer one would be split anew by the next merge.
        if (text.size() + added.size() >= RECSIZE)
            continue;
        std::string tagged = text;
        tagged.insert(at, added);
        if (!reads_as_tagged(text, targets, which, at, tagged, added.size()))
            continue;
        text = std::move(tagged);
        return with_heading && t >= 2 ? TagOutcome::heading_left_out : TagOutcome::tagged;
    }
    return TagOutcome::too_long;
}

}  // namespace veldor
