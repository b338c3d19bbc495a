#include "editor/word_capitals.h"

#include "console_fixture.h"
#include "indexdata/word_lists.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class WordCapitalsTest : public testing::ConsoleTest {
protected:
    WordCapitalsTest()
    {
        for (const char* word : {" of ", " the ", " and ", "de la"})
            ignored_words_add(ignored_words, word);
    }
};

TEST_F(WordCapitalsTest, FieldBoundsAreTheCommasOutsideBraces)
{
    const struct {
        std::u16string text;
        int offset;
        std::pair<int, int> bounds;
    } cases[] = {
        {u"apple, pie, 5", 0, {0, 5}},
        {u"apple, pie, 5", 8, {6, 10}},
        {u"apple, pie, 5", 5, {0, 5}},  // on the comma: the field before it
        {u"apple, pie, 5", 13, {11, 13}},
        {u"a{b,c}d, e", 3, {0, 7}},
        {u"", 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(field_bounds(c.text, c.offset), c.bounds)
            << std::string(c.text.begin(), c.text.end()) << " at " << c.offset;
}

TEST_F(WordCapitalsTest, AWordIsIgnoredWhenItsLettersAreAnIgnoredWordExactly)
{
    const struct {
        std::u16string word;
        int result;
    } cases[] = {
        {u"of", 0},
        {u"of,", 0},       // the word is its letters
        {u"Of", 1},        // case kept
        {u"often", 1},
        {u"the's", 1},     // an apostrophe before a letter belongs to the word
        {u"the-", 0},      // a hyphen at the end does not
        {u"de", 0},        // an entry is cut at its first blank
        {u"la", 1},
        {u"", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_not_ignored_word(c.word), c.result)
            << std::string(c.word.begin(), c.word.end());
}

TEST_F(WordCapitalsTest, CapitalsGoToTheWordsOfTheFieldAtTheOffset)
{
    const struct {
        const char* label;
        std::u16string text;
        int offset;
        KeyCode key;
        std::u16string result;
        int first_changed;
    } cases[] = {
        {"the whole field", u"war of the roses, 5", 3, KEY_ALT_CTRL_SHIFT_L,
         u"War of the Roses, 5", 0},
        {"the first word changed only", u"war of the roses, 5", 3, KEY_ALT_CTRL_L,
         u"War of the roses, 5", 0},
        // A word already capital is passed over on the way to the first one that changes.
        {"the next word", u"War of the roses, 5", 3, KEY_ALT_CTRL_L, u"War of the Roses, 5", 11},
        // The first word of the whole text is capitalised, ignored or not.
        {"an ignored first word", u"the end", 0, KEY_ALT_CTRL_SHIFT_L, u"The End", 0},
        // Another field: only its words, from its first sort letter.
        {"a subheading", u"roses, war of the roses, 5", 9, KEY_ALT_CTRL_SHIFT_L,
         u"roses, War of the Roses, 5", 7},
        {"leading markup", u"roses, ^the war", 9, KEY_ALT_CTRL_SHIFT_L, u"roses, ^the War",
         12},
        // A brace group is part of its word.
        {"braces", u"s{[v]}ok and{x y} more", 0, KEY_ALT_CTRL_SHIFT_L,
         u"S{[v]}ok and{x y} More", 0},
        {"accented letters", u"élan vital", 0, KEY_ALT_CTRL_SHIFT_L, u"Élan Vital", 0},
        {"nothing to change", u"Apple", 0, KEY_ALT_CTRL_SHIFT_L, u"Apple", -1},
        {"no sort letter", u"{x}, 5", 0, KEY_ALT_CTRL_SHIFT_L, u"{x}, 5", -1},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(capitalise_words(text, c.offset, c.key), c.first_changed) << c.label;
        EXPECT_EQ(text, c.result) << c.label;
    }
}

}  // namespace
}  // namespace veldor
