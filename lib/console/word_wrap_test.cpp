#include "console/word_wrap.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using WrappedLines = std::vector<std::string>;

TEST(WordWrapTest, BreaksBetweenWords)
{
    struct Case {
        const char* text;
        std::size_t width;
        WrappedLines lines;
    };
    const Case cases[] = {
        {"short", 10, {"short"}},
        {"", 10, {}},
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        // A blank exactly at the width ends the line there; two blanks vanish at a break.
        {"abcd efgh ij", 4, {"abcd", "efgh", "ij"}},
        {"above.  You can", 7, {"above.", "You can"}},
        // A word longer than a line is cut.
        {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_words(c.text, c.width), c.lines) << c.text << " / " << c.width;
    EXPECT_TRUE(wrap_words("any", 0).empty());
}

}  // namespace
}  // namespace veldor
