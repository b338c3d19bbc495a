#include "authority/heading_tree.h"

#include "authority/authority_table.h"
#include "console_fixture.h"
#include "indexdata/authority_settings.h"
#include "indexdata/case_tables.h"
#include "indexdata/entry_structure.h"
#include "platform/files.h"
#include "platform/key_layout.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_comparison.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using Lines = std::vector<std::string>;

class HeadingTreeTest : public testing::ConsoleTest {
protected:
    HeadingTreeTest() { reset_authority_table(); }
    ~HeadingTreeTest() override { reset_authority_table(); }

    void insert(const Lines& entries, bool sorted = true)
    {
        for (const std::string& entry : entries)
            EXPECT_EQ(heading_tree_insert(tree, entry, sort_key_fn, sorted), 0) << entry;
        heading_tree_index_letters(tree);
    }

    // The tree as its file form, one line a heading.
    Lines written()
    {
        const std::string path = folder / "tree.toa";
        {
            plat::fs::Stream stream = plat::fs::fopen(path, "wb");
            EXPECT_EQ(heading_tree_write(tree, stream), 0);
            EXPECT_TRUE(stream.close());
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        Lines lines;
        std::string line;
        while (std::getline(bytes, line))
            lines.push_back(line);
        return lines;
    }

    testing::TempFolder folder;
    HeadingTree tree;
};

TEST_F(HeadingTreeTest, EntriesFileTheirHeadingsLevelByLevel)
{
    struct Case {
        const char* name;
        bool flat;
        Lines entries;
        Lines tree;
    };
    const Case cases[] = {
        {"same heading in another case", false, {"Smith, John 4", "smith, Mary 6"},
         {"Smith", "_, John", "_, Mary"}},
        {"sorted among the main headings", false, {"Smythe 3", "Jones 1", "Smith 2"},
         {"Jones", "Smith", "Smythe"}},
        {"subheadings sorted", false, {"Smith, Mary 1", "Smith, John 2"},
         {"Smith", "_, John", "_, Mary"}},
        {"third level", false, {"Smith, John, early life 2", "Smith, John, death 9"},
         {"Smith", "_, John", "_, _, death", "_, _, early life"}},
        {"ditto continues the last heading", false, {"Smith, John 2", "_, Mary 3", "_, _, youth 5"},
         {"Smith", "_, John", "_, Mary", "_, _, youth"}},
        {"ditto with nothing before it", false, {"_, Mary 3", "Smith 1", "Smith, _, x 2"},
         {"Smith"}},
        {"a query is no heading", false, {"?where is this 4", "Smith 1"}, {"Smith"}},
        {"flat: every field a heading", true, {"Smith, John 3", "John, Smith 4"},
         {"John", "Smith"}},
        {"flat: sorted whatever the order", true, {"Zebra 1", "apple, mango 2"},
         {"apple", "mango", "Zebra"}},
    };
    for (const Case& c : cases) {
        NON_HIERARCHICAL_LIST = c.flat ? 1 : 0;
        tree = HeadingTree{};
        insert(c.entries);
        EXPECT_EQ(written(), c.tree) << c.name;
        EXPECT_EQ(dev.row_text(screen_rows - 1), "") << c.name;  // no message on the way
    }
}

// The subheadings below one main heading as a scan of each level's children files them: the
// first child equal regardless of case takes the entry; else a new child goes at the end, or
// after the last child whose key sorts with it or before it.
struct ScannedHeading {
    std::string text;
    std::string key;
    std::vector<ScannedHeading> children;
};

void file_scanned(ScannedHeading& node, const Lines& fields, std::size_t at, bool sorted)
{
    if (at >= fields.size())
        return;
    for (ScannedHeading& child : node.children)
        if (compare_nocase(child.text, fields[at]) == 0)
            return file_scanned(child, fields, at + 1, sorted);
    ScannedHeading child{fields[at], heading_key(fields[at], sort_key_fn), {}};
    auto place = node.children.end();
    if (sorted)
        place = std::upper_bound(node.children.begin(), node.children.end(), child.key,
                                 [](const std::string& key, const ScannedHeading& other) {
                                     return collate_compare(key, other.key) < 0;
                                 });
    file_scanned(*node.children.insert(place, std::move(child)), fields, at + 1, sorted);
}

void write_scanned(const ScannedHeading& node, const std::string& indent, Lines& lines)
{
    lines.push_back(indent + node.text);
    for (const ScannedHeading& child : node.children)
        write_scanned(child, indent + "_, ", lines);
}

// Many subheadings below one heading (a page-order index files every entry under "a"): each is
// found as a scan of the children finds it, however many there are.
TEST_F(HeadingTreeTest, ManySubheadingsFileAsAScanFilesThem)
{
    struct Case {
        const char* name;
        bool sorted;
        // Changes the case table after that many entries: 'x' then equals 'y' regardless of
        // case. -1: never.
        int new_caps_after;
    };
    const Case cases[] = {
        {"appended", false, -1},
        {"sorted", true, -1},
        {"case table changed under the hash", false, 60},
        {"case table changed, sorted", true, 60},
    };
    // Subheadings in two cases and in an order that is not theirs, with third levels.
    Lines entries;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 40; ++i) {
            const int n = (i * 17 + round * 5) % 40;
            std::string entry = std::string("a, ") + (round == 1 ? "Item " : "item ") +
                                static_cast<char>('a' + n % 26) + (n % 3 == 0 ? "x" : "y") +
                                static_cast<char>('a' + n / 26);
            if (round == 2)
                entry += std::string(", detail ") + static_cast<char>('a' + i % 26);
            entries.push_back(entry + " " + std::to_string(i + 1));
        }
    for (const Case& c : cases) {
        reset_case_tables();
        tree = HeadingTree{};
        ScannedHeading scanned{"a", heading_key("a", sort_key_fn), {}};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (static_cast<int>(i) == c.new_caps_after)
                caps_table[static_cast<unsigned char>('x')] = 'Y';
            EXPECT_EQ(heading_tree_insert(tree, entries[i], sort_key_fn, c.sorted), 0);
            std::string text = entries[i].substr(3, entries[i].rfind(' ') - 3);
            Lines fields;
            for (std::size_t from = 0;;) {
                const std::size_t comma = text.find(", ", from);
                fields.push_back(text.substr(from, comma - from));
                if (comma == std::string::npos)
                    break;
                from = comma + 2;
            }
            file_scanned(scanned, fields, 0, c.sorted);
        }
        Lines expected;
        write_scanned(scanned, "", expected);
        EXPECT_GT(expected.size(), 60u) << c.name;
        EXPECT_EQ(written(), expected) << c.name;
    }
    reset_case_tables();
}

// After a sort the children are in another order: of children equal regardless of case (a
// new case table made them) the first in the new order takes the next entry.
TEST_F(HeadingTreeTest, SortedSubheadingsFileAsAScanFilesThem)
{
    Lines entries{"a, item yb 1", "a, item xb 2"};
    for (char c = 'c'; c <= 'z'; ++c)
        entries.push_back(std::string("a, item z") + c + " 3");
    insert(entries, false);
    caps_table[static_cast<unsigned char>('x')] = 'Y';
    insert({"a, item Yb, early 4"}, false);  // "item yb" is first
    heading_tree_sort(tree, sort_key_fn);
    insert({"a, item yb, late 5"}, false);  // "item xb" is first now
    reset_case_tables();
    const Lines lines = written();
    const auto xb = std::find(lines.begin(), lines.end(), "_, item xb");
    ASSERT_LT(xb + 3, lines.end());
    EXPECT_EQ(*(xb + 1), "_, _, late");
    EXPECT_EQ(*(xb + 2), "_, item yb");
    EXPECT_EQ(*(xb + 3), "_, _, early");
}

TEST_F(HeadingTreeTest, TypedTextFindsTheHeadingsItBegins)
{
    insert({"Smythe 1", "Smith, John 2", "Smith, Mary, youth 3", "Jones, Anne 4", "Zebra 5"});
    struct Case {
        const char* typed;
        std::int32_t found;
        const char* level_node;  // "" for the main headings
        const char* matched;     // the tree's text, or the level node's buffer
    };
    const Case cases[] = {
        {"smi", 1, "", "smi"},
        {"Sm", 1, "", "Sm"},
        {"Smy", 2, "", "Smy"},
        {"Jo", 0, "", "Jo"},
        {"Smith", -1, "", ""},  // an exact heading offers nothing
        {"Smith, J", 0, "Smith", "J"},
        {"Smith, M", 1, "Smith", "M"},
        {"Smith, Mary, y", 0, "Mary", "y"},
        {"Smith, Mary", -1, "Smith", ""},
        {"Smith, Q", -1, "Smith", ""},
        {"Sa", -1, "", ""},
        {"Q", -1, "", ""},  // no heading under the letter
        {"Zebras", -1, "", ""},
    };
    for (const Case& c : cases) {
        std::string typed = c.typed;
        HeadingNode* level_node = nullptr;
        EXPECT_EQ(heading_tree_complete(tree, typed, level_node, sort_key_fn), c.found) << c.typed;
        EXPECT_EQ(level_node ? level_node->text : "", c.level_node) << c.typed;
        EXPECT_EQ(level_node ? level_node->buffer : tree.text, c.matched) << c.typed;
    }
}

TEST_F(HeadingTreeTest, FlatListCompletesTheLastField)
{
    NON_HIERARCHICAL_LIST = 1;
    insert({"Smith, John 3", "Smythe 4"});
    struct Case {
        const char* typed;
        std::int32_t found;
        const char* matched;
    };
    const Case cases[] = {
        {"Jones, Sm", 1, "Sm"}, {"Jo", 0, "Jo"}, {"John", -1, ""}, {"Smz", -1, ""}};
    for (const Case& c : cases) {
        HeadingNode* level_node = nullptr;
        EXPECT_EQ(heading_tree_complete(tree, c.typed, level_node, sort_key_fn), c.found)
            << c.typed;
        EXPECT_EQ(level_node, nullptr);
        EXPECT_EQ(tree.text, c.matched) << c.typed;
    }
}

TEST_F(HeadingTreeTest, LetterIndexPointsAtEachLettersFirstHeading)
{
    insert({"apple 1", "Avocado 2", "cherry 3", "Cress 4"});
    EXPECT_EQ(tree.letters[0], 0);
    EXPECT_EQ(tree.letters[1], -1);
    EXPECT_EQ(tree.letters[2], 2);
    EXPECT_EQ(tree.letters[25], -1);
}

// Each insertion keeps the letter index as a rebuild finds it, wherever the heading goes: first
// or last of its letter, ahead of every heading, at the end of an unsorted table, or not at all.
TEST_F(HeadingTreeTest, InsertionKeepsTheLetterIndexAsARebuildFindsIt)
{
    struct Case {
        const char* name;
        bool flat;
        bool sorted;
    };
    const Case cases[] = {{"sorted", false, true}, {"unsorted", false, false}, {"flat", true, true}};
    const Lines entries = {"mango 1",        "apple, mango 2", "Zebra 3",     "melon, yew 4",
                           "Apple, red 5",   "banana 6",       "?check 7",    "aardvark 8",
                           "yew, banana 9",  "Mango, ripe 10", "Ant, Bee 11", "zebra 12"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NON_HIERARCHICAL_LIST = c.flat ? 1 : 0;
        tree = HeadingTree{};
        for (const std::string& entry : entries) {
            ASSERT_EQ(heading_tree_insert(tree, entry, sort_key_fn, c.sorted), 0) << entry;
            const auto kept = tree.letters;
            heading_tree_index_letters(tree);
            EXPECT_EQ(kept, tree.letters) << entry;
        }
    }
}

// Insertions taken out newest first leave the tree and its letter index as they were before
// each, and a subheading taken out from a heading with many is found no more.
TEST_F(HeadingTreeTest, AnInsertionTakenOutLeavesTheTreeAsBefore)
{
    const Lines entries = {"melon 4",          "apple, kind zz 5",    "Apple, red, dark 6",
                           "mango, ripe 7",    "aardvark, big 8",     "apple, kind c 9",
                           "zebra, stripes 9", "mango, ripe, sweet 10"};
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "nested");
        NON_HIERARCHICAL_LIST = flat ? 1 : 0;
        tree = HeadingTree{};
        insert({"mango, ripe 1", "apple 2", "Zebra 3"});
        for (char kind = 'a'; kind <= 't'; ++kind)
            insert({std::string("apple, kind ") + kind + " 2"});
        std::vector<HeadingInsertion> insertions(entries.size());
        std::vector<Lines> before;
        std::vector<LetterIndex> letters_before;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            before.push_back(written());
            letters_before.push_back(tree.letters);
            heading_tree_insert(tree, entries[i], sort_key_fn, true, &insertions[i]);
        }
        EXPECT_NE(written(), before.back());
        for (std::size_t i = entries.size(); i-- > 0;) {
            heading_tree_remove(tree, insertions[i]);
            EXPECT_EQ(written(), before[i]) << entries[i];
            EXPECT_EQ(tree.letters, letters_before[i]) << entries[i];
        }
        heading_tree_insert(tree, "apple, kind zz 5", sort_key_fn, true);
        const Lines lines = written();
        EXPECT_NE(std::find(lines.begin(), lines.end(), flat ? "kind zz" : "_, kind zz"),
                  lines.end());
    }
}

TEST_F(HeadingTreeTest, SortPutsLoadedHeadingsInOrderAtEveryLevel)
{
    insert({"Zebra, stripes 1", "_, diet 2", "apple 3"}, false);
    EXPECT_EQ(written(), (Lines{"Zebra", "_, stripes", "_, diet", "apple"}));
    heading_tree_sort(tree, sort_key_fn);
    EXPECT_EQ(written(), (Lines{"apple", "Zebra", "_, diet", "_, stripes"}));
}

TEST_F(HeadingTreeTest, FindPositionFallsAfterTheLastEqualKey)
{
    insert({"b 1", "d 2", "f 3"});
    struct Case {
        const char* key;
        std::int32_t position;
    };
    const Case cases[] = {{"a", 0}, {"b", 1}, {"c", 1}, {"d", 2}, {"f", 3}, {"g", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(heading_tree_find_position(tree.nodes, c.key), c.position) << c.key;
}

// A heading that ends in a number keeps it while a table loads; as an entry it is a page.
TEST_F(HeadingTreeTest, NumbersStayOnHeadingsOfALoadingTable)
{
    loading_authority_table = true;
    insert({"Act of 1990"});
    loading_authority_table = false;
    insert({"Act of Union 12"});
    EXPECT_EQ(written(), (Lines{"Act of 1990", "Act of Union"}));
}

TEST_F(HeadingTreeTest, HierarchicalLineAsksOnceWhetherToLoadItFlat)
{
    NON_HIERARCHICAL_LIST = 1;
    dev.idle(100).key(plat::con::VK_ESCAPE);
    EXPECT_EQ(heading_tree_insert(tree, "_, John", sort_key_fn, false), 0);
    EXPECT_EQ(heading_tree_insert(tree, "_, Mary", sort_key_fn, false), 0);  // not asked again
    EXPECT_EQ(written(), (Lines{"John", "Mary"}));

    reset_authority_table();
    tree = HeadingTree{};
    dev.idle(100).key(plat::con::VK_F1);
    EXPECT_EQ(heading_tree_insert(tree, "_, John", sort_key_fn, false), 1);
    EXPECT_EQ(tree.count(), 0);
}

// A text without a sort letter is left out and noted, for the table's maker to name once the
// table is made; a query is left out unnoted.
TEST_F(HeadingTreeTest, TextWithoutSortLetterIsNotedForTheTablesMakerToName)
{
    // Ørsted typed under 850, read under 437, which files its first byte under no letter.
    tables_follow_code_page(437);
    insert({"Smith 1", "123", "? to check", "\x9Drsted, 140"});
    EXPECT_EQ(written(), (Lines{"Smith"}));
    EXPECT_EQ(tree.unlettered.report("", 80, 5), "\n  123\n  \x9Drsted, 140");
}

}  // namespace
}  // namespace veldor
