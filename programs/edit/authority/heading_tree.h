#pragma once
// The headings that autocomplete offers, as a tree: the main headings in order of their sort
// keys, each with its subheadings below it level by level, or (NON_HIERARCHICAL_LIST) one flat
// list of the headings of every level. A first-letter index narrows the search that completes
// what the user has typed.

#include "authority/child_lookup.h"
#include "console/named_records.h"
#include "console/start_values.h"
#include "platform/files.h"
#include "sortmerge/sort_keys.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct HeadingNode {
    std::string text;  // as it was first added
    std::string key;   // built by the key builder given when the node was made
    int level = 0;     // 0 a main heading, 1 a subheading, ...
    std::vector<std::unique_ptr<HeadingNode>> children;
    // Finds a child by its text regardless of case.
    ChildLookup child_lookup;
    // The part of the typed text that matched among the children in the last completion.
    std::string buffer;

    // The text of child `i`; nullptr past the end.
    const char* child_text(std::int32_t i) const;
};

using HeadingNodes = std::vector<std::unique_ptr<HeadingNode>>;

using LetterIndex = std::array<std::int32_t, 26>;

struct HeadingTree {
    HeadingNodes nodes;  // the main headings
    // Per letter A to Z: the position in `nodes` of the first main heading filed under it, -1
    // when none. Kept up to date by every insertion and removal, so that storing an entry does
    // not walk every heading; rebuilt by heading_tree_index_letters after a sort.
    LetterIndex letters = no_letters();
    // The part of the typed text that matched at main-heading level in the last completion.
    std::string text;
    // The entries left out because the code page files them under no letter.
    NamedRecords unlettered;

    std::int32_t count() const { return static_cast<std::int32_t>(nodes.size()); }
    // The text of main heading `i`; nullptr past the end.
    const char* heading_text(std::int32_t i) const;

    static LetterIndex no_letters()
    {
        LetterIndex none;
        none.fill(-1);
        return none;
    }
};

// What one insertion added, so that it can be taken out again: each heading it made below a
// heading that was there before (parent nullptr: a main heading), at its place, in the order
// made; and the letter index as it was.
struct HeadingInsertion {
    struct Added {
        HeadingNode* parent = nullptr;
        std::int32_t position = 0;
    };
    std::vector<Added> added;
    LetterIndex letters{};
};

// Asked once per run: a subheading line met while a flat list is built.
inline bool flat_list_warning_pending = true;
inline const StartValues heading_tree_start_values{flat_list_warning_pending};

// Adds the headings of `entry`: nested, or flat when NON_HIERARCHICAL_LIST is set (see the
// file). With `sorted` a new heading goes to its place among its neighbours, else at the end.
// 0, or 1 when the user abandoned at the flat-list warning. With `insertion`, what was added is
// noted there.
int heading_tree_insert(HeadingTree& tree, std::string_view entry, SortKeyFn key_builder,
                        bool sorted, HeadingInsertion* insertion = nullptr);
// Takes out what `insertion` added. Insertions are taken out newest first, each before anything
// older is changed, so that the tree is again as it was before it.
void heading_tree_remove(HeadingTree& tree, const HeadingInsertion& insertion);
void heading_tree_index_letters(HeadingTree& tree);

// Finds the headings that complete `typed` (the entry from its first sort letter). The position
// of the first one in the listed level, -1 when none; `level_node` becomes the node whose
// subheadings are listed (nullptr for the main headings), and the tree's text or that node's
// buffer the typed part that matched.
std::int32_t heading_tree_complete(HeadingTree& tree, std::string_view typed,
                                   HeadingNode*& level_node, SortKeyFn key_builder);

// Rebuilds every key with `key_builder` and puts every level in order.
void heading_tree_sort(HeadingTree& tree, SortKeyFn key_builder);

// The tree as text, one heading a line, a subheading after "_, " once per level above it. 0, or
// MSG_CANT_SAVE_AUTHORITY_TABLE when a write failed.
int heading_tree_write(const HeadingTree& tree, plat::fs::Stream& stream);

// The number of leading `nodes` (taken as sorted) whose key sorts before `key` or with it.
std::int32_t heading_tree_find_position(const HeadingNodes& nodes, std::string_view key);

// The key `key_builder` makes of `text` read whole, as a heading (a copy of the text when there
// is no builder).
std::string heading_key(std::string_view text, SortKeyFn key_builder);

}  // namespace veldor
