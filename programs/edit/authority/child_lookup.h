#pragma once
// Finds a heading's subheading by its text regardless of case. A heading with a few children
// is scanned; past that a hash of the children is kept, so that a heading holding a great many
// (a page-order index files every entry under "a") is not scanned once for each entry added.

#include "indexdata/case_tables.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace veldor {

struct HeadingNode;

class ChildLookup {
public:
    // The first of `children` whose text equals `text` regardless of case; nullptr when none.
    // `children` are the owning node's.
    HeadingNode* find(const std::vector<std::unique_ptr<HeadingNode>>& children,
                      std::string_view text);
    // `child` was just added to the children, at any place, unlike any before it.
    void added(HeadingNode* child);
    // `child` is about to leave the children.
    void removed(HeadingNode* child);
    // Forgets the hash, which the next search makes again: the children were reordered.
    void clear();

private:
    struct CaseBlindHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
        std::size_t operator()(const HeadingNode* node) const;
    };
    struct CaseBlindEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, const HeadingNode* b) const;
        bool operator()(const HeadingNode* a, std::string_view b) const;
        bool operator()(const HeadingNode* a, const HeadingNode* b) const;
    };
    struct Hashed {
        std::unordered_set<HeadingNode*, CaseBlindHash, CaseBlindEqual> children;
        // The case table the hash was made with (an option file may replace it).
        ByteTable caps{};
        // The children it has taken in; unless that is all of them, it is made again.
        std::size_t count = 0;
    };
    // Only a heading with many children has one, so that the others stay small.
    std::unique_ptr<Hashed> hashed_;
};

}  // namespace veldor
