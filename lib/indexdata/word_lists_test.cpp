/*
 * Checks the word lists through their functions: replacement in list order with its all-or-nothing
 * limit, unique keys, whole pairs, substring search, starting state and 1-based access. list_of
 * builds a keyword list and apply_to runs keyword_list_apply on a full-size buffer, so the tests
 * can compare plain strings. The tests that use the global lists rely on finding them in their
 * starting state.
 */
#include "indexdata/word_lists.h"

#include "indexdata/index_definition.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace veldor {
namespace {

using WordListsTest = testing::LibraryTest;

// The pairs go through keyword_list_add, so a repeated key would be dropped here without notice.
KeywordList list_of(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs)
{
    KeywordList list;
    for (const auto& [key, expansion] : pairs)
        keyword_list_add(list, key, expansion);
    return list;
}

// Returns the text cut to the length the call left, with the call's own return value in result.
// The text must fit the buffer, as std::copy does not check.
std::string apply_to(const KeywordList& list, std::string_view text, int& result)
{
    std::array<char, ENTRY_BUFFER_SIZE> buffer{};
    std::copy(text.begin(), text.end(), buffer.begin());
    std::size_t length = text.size();
    result = keyword_list_apply(list, buffer, length);
    return std::string(buffer.data(), length);
}

TEST_F(WordListsTest, KeywordsReplacePairByPair)
{
    // The 13 characters become "MacGee St Ives" (14), then "M'Gee St Ives" (13), then "M'Gee Saint
    // Ives" (16).
    const KeywordList list = list_of({{"Mc", "Mac"}, {"Mac", "M'"}, {"St ", "Saint "}});
    int result = 0;
    // Each pair works on what the pairs before it left.
    EXPECT_EQ(apply_to(list, "McGee St Ives", result), "M'Gee Saint Ives");
    EXPECT_EQ(result, 1);
    // The last step's 16 is one over this limit, and the two replacements already made must not
    // show in the result.
    RECSIZE = 15;  // the first two pairs fit, the third does not
    EXPECT_EQ(apply_to(list, "McGee St Ives", result), "McGee St Ives");
    EXPECT_EQ(result, -9);
    EXPECT_EQ(apply_to(KeywordList{}, "McGee", result), "McGee");
    EXPECT_EQ(result, 1);
}

TEST_F(WordListsTest, AKeyIsAddedOnce)
{
    KeywordList list;
    EXPECT_EQ(keyword_list_add(list, "ibid", "ibidem"), 1);
    EXPECT_EQ(keyword_list_add(list, "ibid", "something else"), 0);
    EXPECT_EQ(keyword_list_add(list, "Ibid", "Ibidem"), 1);  // exact comparison
    EXPECT_EQ(keyword_list_count(list), 2);
    // The refused add must not have changed the expansion stored first.
    EXPECT_EQ(*keyword_list_expansion(list, 1), "ibidem");
    EXPECT_EQ(keyword_list_key(list, 3), nullptr);
}

TEST_F(WordListsTest, OnlyWholePairsCount)
{
    KeywordList list = list_of({{"a", "b"}});
    // Appended straight to the keys, since keyword_list_add would fill both lists.
    string_list_append(list.keys, "c");  // a key without its expansion
    EXPECT_EQ(keyword_list_count(list), 1);
    EXPECT_EQ(keyword_list_key(list, 2), nullptr);
    EXPECT_EQ(keyword_list_any_in_text(list, "xcx"), 0);
}

TEST_F(WordListsTest, AnyKeyInTheTextIsFound)
{
    const KeywordList list = list_of({{"ibid", "ibidem"}, {"op cit", "opere citato"}});
    struct Case {
        std::string_view text;
        int found;
    };
    // Keys match as exact substrings: "op. cit" fails on its full stop and "IBID" on its case.
    for (const Case& c : {Case{"see ibid.", 1}, Case{"op cit, 3", 1}, Case{"op. cit", 0},
                          Case{"", 0}, Case{"IBID", 0}})
        EXPECT_EQ(keyword_list_any_in_text(list, c.text), c.found) << c.text;
}

TEST_F(WordListsTest, TheListsStartEmptyWithTheirKindsAndDescriptions)
{
    EXPECT_EQ(keyword_table.kind, KEYWORD_LIST_KEYWORDS);
    EXPECT_EQ(changed_words.kind, KEYWORD_LIST_CHANGED_WORDS);
    EXPECT_EQ(keyword_list_count(changed_words), 0);
    EXPECT_EQ(keyword_list_description[1], "; default");
    EXPECT_EQ(ignored_words_description, "; Default");
}

TEST_F(WordListsTest, IgnoredWordsCountFromOneAndKeepDuplicates)
{
    EXPECT_EQ(ignored_words_count(ignored_words), 0);
    ignored_words_add(ignored_words, " of ");
    EXPECT_EQ(ignored_words_add(ignored_words, " the "), 1);
    EXPECT_EQ(ignored_words_add(ignored_words, " the "), 1);
    EXPECT_EQ(ignored_words_count(ignored_words), 3);
    EXPECT_EQ(ignored_words_get(ignored_words, 1), " of ");
    EXPECT_EQ(ignored_words_get(ignored_words, 3), " the ");
    // 0 and 4 lie just outside the valid positions 1 to 3.
    EXPECT_EQ(ignored_words_get(ignored_words, 0), "");
    EXPECT_EQ(ignored_words_get(ignored_words, 4), "");
}

}  // namespace
}  // namespace veldor
