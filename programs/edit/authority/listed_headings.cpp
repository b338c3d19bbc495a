// The listed entries' headings over a regenerated table; see the header.
#include "authority/listed_headings.h"

#include "sortmerge/sort_comparison.h"

#include <algorithm>

namespace veldor {

void ListedHeadings::file(HeadingTree& tree, std::int32_t first, std::int32_t end,
                          const std::function<std::string(std::int32_t)>& text_of)
{
    const auto gone = std::find_if(filed_.begin(), filed_.end(),
                                   [first](const Filed& filed) { return filed.entry >= first; });
    const bool made_headings = std::any_of(filed_.begin(), gone, [](const Filed& filed) {
        return !filed.insertion.added.empty();
    });
    if (made_headings) {
        // A later entry may have found a heading made by one gone: file them all again.
        for (auto filed = filed_.rbegin(); filed != filed_.rend(); ++filed)
            heading_tree_remove(tree, filed->insertion);
        filed_.clear();
    } else {
        filed_.erase(filed_.begin(), gone);
    }
    std::int32_t next = filed_.empty() ? first : filed_.back().entry + 1;
    for (; next < end; ++next) {
        Filed& filed = filed_.emplace_back();
        filed.entry = next;
        heading_tree_insert(tree, text_of(next), sort_key_fn, true, &filed.insertion);
    }
}

}  // namespace veldor
