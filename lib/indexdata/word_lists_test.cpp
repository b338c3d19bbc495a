#include "indexdata/word_lists.h"

#include "indexdata/index_definition.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace veldor {
namespace {

using WordListsTest = testing::LibraryTest;

std::string apply_to(const KeywordList& list, std::string_view text, int& result)
{
    std::array<char, ENTRY_BUFFER_SIZE> buffer{};
    std::copy(text.begin(), text.end(), buffer.begin());
    std::size_t length = text.size();
    result = keyword_list_apply(list, buffer, length);
    return std::string(buffer.data(), length);
}

TEST_F(WordListsTest, ChangedWordsReplacePairByPair)
{
    const KeywordList list{{{"Mc", "Mac"}, {"Mac", "M'"}, {"St ", "Saint "}}};
    int result = 1;
    // Each pair works on what the pairs before it left.
    EXPECT_EQ(apply_to(list, "McGee St Ives", result), "M'Gee Saint Ives");
    EXPECT_EQ(result, 0);
    RECSIZE = 15;  // the first two pairs fit, the third does not
    EXPECT_EQ(apply_to(list, "McGee St Ives", result), "McGee St Ives");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(apply_to(KeywordList{}, "McGee", result), "McGee");
    EXPECT_EQ(result, 0);
}

TEST_F(WordListsTest, IgnoredWordsCountFromOne)
{
    EXPECT_EQ(ignored_words_count(), 0);
    ignored_words.words = {" of ", " the "};
    EXPECT_EQ(ignored_words_count(), 2);
    EXPECT_EQ(ignored_words_get(1), " of ");
    EXPECT_EQ(ignored_words_get(2), " the ");
    EXPECT_EQ(ignored_words_get(0), "");
    EXPECT_EQ(ignored_words_get(3), "");
}

}  // namespace
}  // namespace veldor
