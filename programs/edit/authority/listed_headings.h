#pragma once
// The listed entries' headings filed in a table of authorities over its regeneration from the
// index. Without automatic sort a regeneration reads only the entries stored in the batches, and
// Add only then files the entries it lists; as entries scroll off the listing their headings
// leave the table again. Kept from one entry to the next, the table is the one that
// regenerating it and filing the listed entries would give, without reading the index again.

#include "authority/heading_tree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veldor {

class ListedHeadings {
public:
    // What was filed belongs to a table no longer in use (a new one holds none of it).
    void forget() { filed_.clear(); }

    // Files the headings of entries `first` to `end` - 1 (`text_of` gives each entry's text) in
    // `tree`, sorted, in entry order, as if only they had been filed since the regeneration.
    // Entries filed before and still listed are not filed again unless an entry that scrolled
    // off made a heading that they may have found.
    void file(HeadingTree& tree, std::int32_t first, std::int32_t end,
              const std::function<std::string(std::int32_t)>& text_of);

private:
    struct Filed {
        std::int32_t entry = 0;
        HeadingInsertion insertion;
    };
    // Oldest first.
    std::vector<Filed> filed_;
};

}  // namespace veldor
