/*
 * Checks the lists and sets in memory and then their file forms, with each file test working in a
 * temporary folder of its own. Expected file contents are compared as raw bytes, which shows the
 * CR LF line ends, and loaded content is compared as nested vectors of texts. Several loads start
 * from a list or set that already holds something, to show that loading adds behind it and that a
 * damaged file adds nothing.
 */
#include "console/string_list.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using Items = std::vector<std::string>;
using Lists = std::vector<Items>;

// Builds the list through string_list_append, so the tests that use it also depend on init and
// append working.
StringList make_list(const Items& items)
{
    StringList list;
    string_list_init(list);
    for (const auto& item : items)
        string_list_append(list, item);
    return list;
}

// Walks the set through its own count and get functions, numbers 1 to count, so every list must be
// reachable; a null pointer here would crash the test.
Lists lists_of(const StringListSet& set)
{
    Lists lists;
    for (int n = 1; n <= string_list_set_count(set); ++n)
        lists.push_back(string_list_set_get(set, n)->items);
    return lists;
}

TEST(StringList, FindsExactlyByContentAndByPrefix)
{
    // "xabcx" stands before "abc" so that the search for a contained text (2) and the one for an
    // equal text (5) give different answers. "be" has a different case from "Beta", so only it can
    // be a prefix of "bet".
    const StringList list = make_list({"alpha", "xabcx", "Beta", "be", "abc"});
    struct Case {
        // The three searches share one signature, so a single table can drive them all.
        int (*find)(const StringList&, std::string_view);
        const char* text;
        int want;
    };
    const Case cases[] = {
        {string_list_find, "Beta", 3},
        {string_list_find, "beta", 0},      // case counts
        {string_list_find, "abc", 5},       // equal, not merely contained
        {string_list_find_match, "abc", 2}, // the first item containing it
        {string_list_find_match, "ETA", -1},
        {string_list_find_match, "alpha", 1},
        {string_list_find_prefix, "bet", 4},       // "bet" begins with the item "be"
        {string_list_find_prefix, "alphabet", 1},
        {string_list_find_prefix, "xab", 0},       // the item is longer than the text
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.find(list, c.text), c.want) << c.text;
}

TEST(StringList, OutOfRangeIndexesChangeNothing)
{
    // With two items these are a negative number, the 0 just below the first, and the number just
    // past the last.
    for (int n : {-1, 0, 3}) {
        StringList list = make_list({"one", "two"});
        EXPECT_EQ(string_list_get(list, n), nullptr) << n;
        EXPECT_EQ(string_list_replace(list, n, "x"), nullptr) << n;
        EXPECT_EQ(string_list_append_to_item(list, n, "x"), nullptr) << n;
        string_list_delete(list, n);
        EXPECT_EQ(list.items, (Items{"one", "two"})) << n;
    }
}

TEST(StringList, ChangesItemsInPlace)
{
    StringList list = make_list({"one", "two", "three"});
    EXPECT_EQ(*string_list_replace(list, 2, "2"), "2");
    EXPECT_EQ(*string_list_append_to_item(list, 1, "+1"), "one+1");
    // An item may be extended or replaced by a piece of itself.
    EXPECT_EQ(*string_list_append_to_item(list, 3, *string_list_get(list, 3)), "threethree");
    // The item is "threethree" at this point, and the replacement is a view of its own second
    // half, starting at offset 5.
    EXPECT_EQ(*string_list_replace(list, 3, std::string_view(list.items[2]).substr(5)),
              "three");
    // The appended text is an item of the same list, which may move when the vector grows to take
    // it.
    string_list_append(list, list.items[0]);
    EXPECT_EQ(list.items, (Items{"one+1", "2", "three", "one+1"}));
    string_list_delete(list, 1);
    EXPECT_EQ(list.items, (Items{"2", "three", "one+1"}));
    EXPECT_EQ(string_list_count(list), 3);
    // "three" and "one+1" are both 5 characters long.
    EXPECT_EQ(string_list_longest(list), 5);
    string_list_free(list);
    EXPECT_EQ(string_list_count(list), 0);
    // An empty list has a longest length of 0, so callers need no special case for it.
    EXPECT_EQ(string_list_longest(list), 0);
}

TEST(StringListFile, SavedCountComesBackAsAnItemWhenLoadedAsLines)
{
    testing::TempFolder folder;
    const std::string path = folder / "history.lst";
    ASSERT_EQ(string_list_save(make_list({"abc", "def"}), path), 0);
    EXPECT_EQ(folder.read("history.lst"), "2\r\nabc\r\ndef\r\n");

    // The item already present shows that loading appends. The saved count "2" follows it as an
    // ordinary item, because the loader treats every line alike.
    StringList loaded = make_list({"kept"});
    ASSERT_EQ(string_list_load(loaded, path), 0);
    EXPECT_EQ(loaded.items, (Items{"kept", "2", "abc", "def"}));
}

TEST(StringListFile, LoadsEachLineWithoutItsLineEnd)
{
    struct Case {
        const char* bytes;
        Items want;
    };
    // The rows cover a last line without a line end, empty lines in the middle, bare line feeds, a
    // doubled carriage return, and an empty file, which gives no item at all rather than an empty
    // one.
    const Case cases[] = {
        {"abc\r\n", {"abc"}},
        {"abc\r\n\r\ndef", {"abc", "", "def"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"x\r\r\n", {"x"}},
        {"", {}},
        {"one\r\ntwo\x1aignored\r\n", {"one", "two"}},  // Ctrl-Z ends a text file
    };
    testing::TempFolder folder;
    for (const auto& c : cases) {
        folder.write("lines.txt", c.bytes);
        StringList list;
        ASSERT_EQ(string_list_load(list, folder / "lines.txt"), 0);
        EXPECT_EQ(list.items, c.want) << c.bytes;
    }
}

TEST(StringListFile, LongItemsSurviveSavingAndLoadingWhole)
{
    testing::TempFolder folder;
    // Long enough to show a reader that stops at a fixed line length: the item would come back in
    // pieces, and "after" would no longer be the third.
    const std::string long_item(5000, 'w');
    const std::string path = folder / "long.lst";
    ASSERT_EQ(string_list_save(make_list({long_item, "after"}), path), 0);
    StringList list;
    ASSERT_EQ(string_list_load(list, path), 0);
    EXPECT_EQ(list.items, (Items{"2", long_item, "after"}));
}

TEST(StringListFile, FailuresGiveMinusOneAndLeaveTheOldFile)
{
    testing::TempFolder folder;
    StringList list;
    EXPECT_EQ(string_list_load(list, folder / "missing.txt"), -1);
    EXPECT_EQ(string_list_count(list), 0);
    // The folder in the path does not exist, so the new file cannot be created.
    EXPECT_EQ(string_list_save(make_list({"a"}), folder / "no/such/folder.lst"), -1);
    StringListSet set;
    EXPECT_EQ(string_list_set_load(set, folder / "missing.strings"), -1);
    EXPECT_EQ(string_list_set_save(set, folder / "no/such/folder.strings"), -1);

    // Saving replaces the old file only once the new one is complete.
    folder.write("kept.lst", "1\r\nold\r\n");
    ASSERT_EQ(string_list_save(make_list({"new"}), folder / "kept.lst"), 0);
    EXPECT_EQ(folder.read("kept.lst"), "1\r\nnew\r\n");
    // The folder must hold exactly one entry, so the file that saving writes through may not be
    // left beside the finished one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(StringListSet, AddingToAListGrowsTheSetWithEmptyLists)
{
    StringListSet set;
    string_list_set_init(set);
    // Adding to list 3 of an empty set has to create lists 1 and 2 as empty ones.
    string_list_set_add(set, "third", 3);
    EXPECT_EQ(lists_of(set), (Lists{{}, {}, {"third"}}));
    string_list_set_add(set, "first", 1);
    // List numbers start at 1, so 0 is ignored without growing the set.
    string_list_set_add(set, "ignored", 0);
    EXPECT_EQ(lists_of(set), (Lists{{"first"}, {}, {"third"}}));
    EXPECT_EQ(string_list_set_get(set, 0), nullptr);
    EXPECT_EQ(string_list_set_get(set, 4), nullptr);
    string_list_set_free(set);
    EXPECT_EQ(string_list_set_count(set), 0);
}

TEST(StringListSetFile, LoadsListsUntilTheLastNonEmptyOne)
{
    struct Case {
        const char* bytes;
        Lists want;
    };
    // In the first row the empty list 2 is kept because list 3 has an item after it; in the second
    // the empty list 3 is last and does not come back. The third row promises 3 items and holds
    // one, which is kept. In the fourth an empty line in an item's place is a valid empty item.
    const Case cases[] = {
        {"3\r\n2\r\na\r\nb\r\n0\r\n1\r\nc\r\n", {{"a", "b"}, {}, {"c"}}},
        {"3\r\n2\r\na\r\nb\r\n1\r\nc\r\n0\r\n", {{"a", "b"}, {"c"}}},
        {"2\r\n3\r\na\r\n", {{"a"}}},       // shorter than its counts
        {"2\r\n1\r\n\r\n1\r\nx", {{""}, {"x"}}},
        {" 1 \r\n\t1\r\nz\r\n", {{"z"}}},  // blanks around a count
        {"", {}},
    };
    testing::TempFolder folder;
    for (const auto& c : cases) {
        folder.write("set.strings", c.bytes);
        StringListSet set;
        ASSERT_EQ(string_list_set_load(set, folder / "set.strings"), 0) << c.bytes;
        EXPECT_EQ(lists_of(set), c.want) << c.bytes;
    }
}

TEST(StringListSetFile, ACountLineThatIsNoCountIsADamagedFile)
{
    // In the second row "a" is read properly before "many" turns up as the count of list 2, so it
    // must be dropped again. The last row has an empty line where the count belongs and is
    // damaged, whereas a file of no bytes loads as an empty set.
    const char* const cases[] = {
        "x\r\n1\r\na\r\n",
        "2\r\n1\r\na\r\nmany\r\nb\r\n",  // a later list's count
        "1\r\n-4\r\n",
        "1\r\n\r\na\r\n",
        "1\r\n3x\r\na\r\n",
        "1\r\n+1\r\na\r\n",
        "1\r\n99999999999\r\na\r\n",
        "\r\n",
    };
    testing::TempFolder folder;
    for (const char* bytes : cases) {
        folder.write("set.strings", bytes);
        StringListSet set;
        // Gives the set some content beforehand, so that a load that cleared or extended it would
        // show.
        string_list_set_add(set, "earlier", 1);
        EXPECT_EQ(string_list_set_load(set, folder / "set.strings"), STRING_LIST_FILE_DAMAGED)
            << bytes;
        EXPECT_EQ(lists_of(set), (Lists{{"earlier"}})) << bytes;  // nothing was added
        // A refused load must leave the bytes on disk as they were.
        EXPECT_EQ(folder.read("set.strings"), bytes);
    }
}

TEST(StringListSetFile, LineFeedsAndCtrlZInItemsAreSavedAsBlanks)
{
    testing::TempFolder folder;
    const std::string path = folder / "index.strings";
    StringListSet set;
    // Only the line feed becomes a blank in the file; the carriage return before it is kept.
    string_list_set_add(set, "pasted\r\ntext", 1);
    // The literal is split because 'b' is a hexadecimal digit and would otherwise be read as part
    // of the \x1a escape.
    string_list_set_add(set, "a\x1a" "b\n", 1);
    string_list_set_add(set, "after", 2);
    ASSERT_EQ(string_list_set_save(set, path), 0);
    EXPECT_EQ(folder.read("index.strings"),
              "2\r\n2\r\npasted\r text\r\na b \r\n1\r\nafter\r\n");
    StringListSet loaded;
    ASSERT_EQ(string_list_set_load(loaded, path), 0);
    EXPECT_EQ(lists_of(loaded), (Lists{{"pasted\r text", "a b "}, {"after"}}));
    // The blanks are made for the file alone: the set in memory still has its line feeds and its
    // Ctrl-Z.
    EXPECT_EQ(lists_of(set), (Lists{{"pasted\r\ntext", "a\x1a" "b\n"}, {"after"}}));

    ASSERT_EQ(string_list_save(make_list({"two\nlines", "z"}), folder / "list.lst"), 0);
    EXPECT_EQ(folder.read("list.lst"), "2\r\ntwo lines\r\nz\r\n");
}

TEST(StringListSetFile, SavesEveryListAndLoadsOntoWhatIsThere)
{
    testing::TempFolder folder;
    const std::string path = folder / "index.strings";
    const std::string long_item(5000, 'L');
    StringListSet set;
    // List 2 is filled before list 1, yet the file must hold the lists in the order of their
    // numbers.
    string_list_set_add(set, "find me", 2);
    string_list_set_add(set, long_item, 2);
    string_list_set_add(set, std::string(300, 's'), 1);
    ASSERT_EQ(string_list_set_save(set, path), 0);
    EXPECT_EQ(folder.read("index.strings"),
              "2\r\n1\r\n" + std::string(300, 's') + "\r\n2\r\nfind me\r\n" + long_item + "\r\n");

    StringListSet loaded;
    // The loaded list 1 must go behind this item, while list 2 does not exist yet and has to be
    // created by the load.
    string_list_set_add(loaded, "earlier", 1);
    ASSERT_EQ(string_list_set_load(loaded, path), 0);
    EXPECT_EQ(lists_of(loaded),
              (Lists{{"earlier", std::string(300, 's')}, {"find me", long_item}}));
}

}  // namespace
}  // namespace veldor
