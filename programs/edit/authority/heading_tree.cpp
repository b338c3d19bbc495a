// The heading tree of the table of authorities; see the header.
#include "authority/heading_tree.h"

#include "console/error_display.h"
#include "console/key_codes.h"
#include "indexdata/authority_settings.h"
#include "indexdata/case_tables.h"
#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/message_codes.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/sort_comparison.h"

#include <algorithm>

namespace veldor {

namespace {

// How many nodes before a found position may hold the same heading in another case.
constexpr std::int32_t SAME_HEADING_REACH = 3;
constexpr std::string_view DITTO = "_";

// The heading fields of `entry` (its page references cut off), each without the blanks that
// follow the comma before it, so that "Smith, John" files John as "John".
std::vector<std::string> heading_fields(std::string_view entry)
{
    std::string text(entry);
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    const int count = split_entry_fields(text, page_part, comma_cut, ',');
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        std::string_view field(text.data() + at, end - at);
        field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
        fields.emplace_back(field);
        at = end + 1;
    }
    return fields;
}

// The letter A to Z under which `text` is filed, or 0: '[' for a query, another byte when the
// text has no sort letter.
char filing_letter(std::string_view text)
{
    return static_cast<char>(entry_filing_letter(text));
}

// Whether the entry may go into the tree; a text without a sort letter is noted for the caller
// to name, a query (filed under '[') is left out silently.
bool passes_letter_check(HeadingTree& tree, std::string_view entry)
{
    const char letter = filing_letter(entry);
    if (letter == 0)
        tree.unlettered.add(entry);
    return letter >= 'A' && letter <= 'Z';
}

std::unique_ptr<HeadingNode> make_node(std::string_view text, int level, SortKeyFn key_builder)
{
    auto node = std::make_unique<HeadingNode>();
    node->text = text;
    node->key = heading_key(text, key_builder);
    node->level = level;
    return node;
}

// The node among the few before `position` that holds `heading` in any case; nullptr when none.
HeadingNode* same_heading_before(const HeadingNodes& nodes, std::int32_t position,
                                 std::string_view heading)
{
    for (std::int32_t i = position - 1; i >= 0 && i >= position - SAME_HEADING_REACH; --i)
        if (compare_nocase(nodes[static_cast<std::size_t>(i)]->text, heading) == 0)
            return nodes[static_cast<std::size_t>(i)].get();
    return nullptr;
}

// Notes a heading made below `parent` (nullptr: a main heading) at `position`.
void note_added(HeadingInsertion* insertion, HeadingNode* parent, std::int32_t position)
{
    if (insertion)
        insertion->added.push_back({parent, position});
}

// A main heading put at `position`: the letters' first headings from there on move up one, and
// the heading's letter starts there when it started later or not at all.
void index_new_heading(HeadingTree& tree, std::int32_t position)
{
    for (std::int32_t& first : tree.letters)
        if (first >= position)
            ++first;
    const char letter = filing_letter(tree.nodes[static_cast<std::size_t>(position)]->key);
    if (letter < 'A' || letter > 'Z')
        return;
    std::int32_t& first = tree.letters[static_cast<std::size_t>(letter - 'A')];
    if (first < 0 || position < first)
        first = position;
}

// Puts a new main heading at `position` and notes it.
HeadingNode& add_main_heading(HeadingTree& tree, std::unique_ptr<HeadingNode> node,
                              std::int32_t position, HeadingInsertion* insertion)
{
    HeadingNode& added = *node;
    tree.nodes.insert(tree.nodes.begin() + position, std::move(node));
    index_new_heading(tree, position);
    note_added(insertion, nullptr, position);
    return added;
}

// Files the entry's next field below `node`, and so on down its fields. What is made below a
// heading made here belongs to it, so only the first heading made on the way is noted.
void insert_below(HeadingNode& node, const std::vector<std::string>& fields,
                  SortKeyFn key_builder, bool sorted, HeadingInsertion* insertion)
{
    const auto field_number = static_cast<std::size_t>(node.level + 1);
    if (field_number >= fields.size() || fields[field_number].empty())
        return;
    const std::string& field = fields[field_number];
    if (field == DITTO) {
        // A ditto with no subheading before it has nothing to continue.
        if (!node.children.empty())
            insert_below(*node.children.back(), fields, key_builder, false, insertion);
        return;
    }
    if (HeadingNode* same = node.child_lookup.find(node.children, field))
        return insert_below(*same, fields, key_builder, sorted, insertion);
    auto child = make_node(field, node.level + 1, key_builder);
    HeadingNode& added = *child;
    node.child_lookup.added(&added);
    auto position = static_cast<std::int32_t>(node.children.size());
    if (sorted && !node.children.empty())
        position = heading_tree_find_position(node.children, child->key);
    node.children.insert(node.children.begin() + position, std::move(child));
    note_added(insertion, &node, position);
    insert_below(added, fields, key_builder, sorted, nullptr);
}

void insert_nested(HeadingTree& tree, std::string_view entry, SortKeyFn key_builder, bool sorted,
                   HeadingInsertion* insertion)
{
    if (!entry.starts_with(DITTO) && !passes_letter_check(tree, entry))
        return;
    const std::vector<std::string> fields = heading_fields(entry);
    const std::string& heading = fields.front();
    if (heading == DITTO) {
        // A ditto with no main heading before it has nothing to continue.
        if (!tree.nodes.empty())
            insert_below(*tree.nodes.back(), fields, key_builder, false, insertion);
        return;
    }
    std::int32_t position = tree.count();
    if (!tree.nodes.empty()) {
        position = heading_tree_find_position(tree.nodes, heading_key(heading, key_builder));
        if (HeadingNode* same = same_heading_before(tree.nodes, position, heading))
            return insert_below(*same, fields, key_builder, sorted, insertion);
    }
    if (!sorted)
        position = tree.count();
    HeadingNode& added =
        add_main_heading(tree, make_node(heading, 0, key_builder), position, insertion);
    insert_below(added, fields, key_builder, sorted, nullptr);
}

int insert_flat(HeadingTree& tree, std::string_view entry, SortKeyFn key_builder,
                HeadingInsertion* insertion)
{
    if (entry.starts_with(DITTO)) {
        if (flat_list_warning_pending) {
            if (show_error(MSG_LOAD_TOA_AS_NON_HIERARCHICAL, ERROR_BOX) == KEY_ABANDON)
                return 1;
            flat_list_warning_pending = false;
        }
    } else if (!passes_letter_check(tree, entry)) {
        return 0;
    }
    for (const std::string& field : heading_fields(entry)) {
        if (field.empty() || field.starts_with(DITTO))
            continue;
        auto node = make_node(field, 0, key_builder);
        if (tree.nodes.empty()) {
            add_main_heading(tree, std::move(node), 0, insertion);
            continue;
        }
        const std::int32_t at = heading_tree_find_position(tree.nodes, node->key);
        if (!same_heading_before(tree.nodes, at, field))
            add_main_heading(tree, std::move(node), at, insertion);
    }
    return 0;
}

// The search among the children of `node` for fields[node.level + 1] and on down.
std::int32_t complete_below(HeadingNode& node, const std::vector<std::string>& fields,
                            HeadingNode*& level_node, SortKeyFn key_builder)
{
    const std::string& field = fields[static_cast<std::size_t>(node.level + 1)];
    const std::string key = heading_key(field, key_builder);
    node.buffer.clear();
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        HeadingNode& child = *node.children[i];
        const int compared = collate_compare_prefix(key, child.key);
        if (compared == PREFIX_BEGINS) {
            node.buffer = field;
            return static_cast<std::int32_t>(i);
        }
        if (compared != PREFIX_EQUAL)
            continue;  // children need not be in order
        if (fields.size() < static_cast<std::size_t>(node.level + 3))
            return -1;
        level_node = &child;
        const std::int32_t found = complete_below(child, fields, level_node, key_builder);
        if (found == 0)
            node.buffer = child.buffer;
        return found;
    }
    return -1;
}

std::int32_t complete_nested(HeadingTree& tree, const std::vector<std::string>& fields,
                             HeadingNode*& level_node, SortKeyFn key_builder)
{
    const std::string key = heading_key(fields.front(), key_builder);
    const std::ptrdiff_t letter_at = first_sort_letter(key);
    const char letter = filing_letter(key);
    if (letter < 'A' || letter > 'Z')
        return -1;
    const auto slot = static_cast<std::size_t>(letter - 'A');
    const std::int32_t first = tree.letters[slot];
    if (first < 0)
        return -1;
    std::int32_t end = tree.count();
    for (std::size_t next = slot + 1; next < tree.letters.size(); ++next)
        if (tree.letters[next] >= 0) {
            end = tree.letters[next];
            break;
        }
    const std::string_view typed = std::string_view(key).substr(static_cast<std::size_t>(letter_at));
    for (std::int32_t i = first; i < end; ++i) {
        HeadingNode& node = *tree.nodes[static_cast<std::size_t>(i)];
        const std::ptrdiff_t node_letter = first_sort_letter(node.key);
        if (node_letter == NO_POSITION)
            return -1;
        const int compared = collate_compare_prefix(
            typed, std::string_view(node.key).substr(static_cast<std::size_t>(node_letter)));
        if (compared == PREFIX_AFTER)
            continue;
        if (compared == PREFIX_BEGINS) {
            tree.text = fields.front();
            return i;
        }
        if (compared == PREFIX_BEFORE || fields.size() < 2)
            return -1;
        level_node = &node;
        const std::int32_t found = complete_below(node, fields, level_node, key_builder);
        if (found == 0)
            tree.text = node.buffer;
        return found;
    }
    return -1;
}

std::int32_t complete_flat(HeadingTree& tree, const std::vector<std::string>& fields,
                           SortKeyFn key_builder)
{
    const std::string key = heading_key(fields.back(), key_builder);
    for (std::int32_t i = 0; i < tree.count(); ++i) {
        const int compared = collate_compare_prefix(key, tree.nodes[static_cast<std::size_t>(i)]->key);
        if (compared == PREFIX_AFTER)
            continue;
        if (compared == PREFIX_BEGINS) {
            tree.text = fields.back();
            return i;
        }
        return -1;
    }
    return -1;
}

void sort_level(HeadingNodes& nodes, SortKeyFn key_builder)
{
    for (const auto& node : nodes)
        node->key = heading_key(node->text, key_builder);
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
        return collate_compare(a->key, b->key) < 0;
    });
    for (const auto& node : nodes) {
        sort_level(node->children, key_builder);
        node->child_lookup.clear();
    }
}

bool write_level(const HeadingNodes& nodes, plat::fs::Stream& stream)
{
    for (const auto& node : nodes) {
        std::string line;
        for (int i = 0; i < node->level; ++i)
            line += "_, ";
        line += node->text;
        // Only a damaged file's heading is this long; cut as the loader cuts the line, so that
        // what is written loads back to itself.
        if (line.size() > static_cast<std::size_t>(MAX_LINE_CHARS))
            line.resize(static_cast<std::size_t>(MAX_LINE_CHARS));
        line += '\n';
        if (!stream.write(line) || !write_level(node->children, stream))
            return false;
    }
    return true;
}

}  // namespace

const char* HeadingNode::child_text(std::int32_t i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < children.size()
               ? children[static_cast<std::size_t>(i)]->text.c_str()
               : nullptr;
}

const char* HeadingTree::heading_text(std::int32_t i) const
{
    return i >= 0 && i < count() ? nodes[static_cast<std::size_t>(i)]->text.c_str() : nullptr;
}

std::string heading_key(std::string_view text, SortKeyFn key_builder)
{
    if (!key_builder)
        return std::string(text);
    // A heading, or its beginning as typed: keyed whole, as no entry with page references
    // after it, so that what is typed keys as the beginning of the headings it may complete.
    SortKey key;
    return std::string(heading_sort_key(text, key, key_builder));
}

int heading_tree_insert(HeadingTree& tree, std::string_view entry, SortKeyFn key_builder,
                        bool sorted, HeadingInsertion* insertion)
{
    if (insertion) {
        insertion->added.clear();
        insertion->letters = tree.letters;
    }
    if (NON_HIERARCHICAL_LIST)
        return insert_flat(tree, entry, key_builder, insertion);
    insert_nested(tree, entry, key_builder, sorted, insertion);
    return 0;
}

void heading_tree_remove(HeadingTree& tree, const HeadingInsertion& insertion)
{
    for (auto added = insertion.added.rbegin(); added != insertion.added.rend(); ++added) {
        HeadingNodes& nodes = added->parent ? added->parent->children : tree.nodes;
        const auto at = nodes.begin() + added->position;
        if (added->parent)
            added->parent->child_lookup.removed(at->get());
        nodes.erase(at);
    }
    tree.letters = insertion.letters;
}

void heading_tree_index_letters(HeadingTree& tree)
{
    tree.letters.fill(-1);
    for (std::int32_t i = 0; i < tree.count(); ++i) {
        const char letter = filing_letter(tree.nodes[static_cast<std::size_t>(i)]->key);
        if (letter >= 'A' && letter <= 'Z' && tree.letters[static_cast<std::size_t>(letter - 'A')] < 0)
            tree.letters[static_cast<std::size_t>(letter - 'A')] = i;
    }
}

std::int32_t heading_tree_complete(HeadingTree& tree, std::string_view typed,
                                   HeadingNode*& level_node, SortKeyFn key_builder)
{
    level_node = nullptr;
    tree.text.clear();
    const std::vector<std::string> fields = heading_fields(typed);
    if (NON_HIERARCHICAL_LIST)
        return complete_flat(tree, fields, key_builder);
    return complete_nested(tree, fields, level_node, key_builder);
}

void heading_tree_sort(HeadingTree& tree, SortKeyFn key_builder)
{
    sort_level(tree.nodes, key_builder);
}

int heading_tree_write(const HeadingTree& tree, plat::fs::Stream& stream)
{
    return write_level(tree.nodes, stream) ? 0 : MSG_CANT_SAVE_AUTHORITY_TABLE;
}

std::int32_t heading_tree_find_position(const HeadingNodes& nodes, std::string_view key)
{
    std::int32_t low = -1;
    auto high = static_cast<std::int32_t>(nodes.size());
    while (low + 1 != high) {
        const std::int32_t mid = (low + high) / 2;
        if (collate_compare(key, nodes[static_cast<std::size_t>(mid)]->key) >= 0)
            low = mid;
        else
            high = mid;
    }
    return high;
}

}  // namespace veldor
