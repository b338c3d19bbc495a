#include "select_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

struct FindCase {
    std::string pattern;
    std::string line;
    int length;  // 0: no match
    int start;   // where the match begins, when there is one
};

// Case-sensitive, as vdselect calls the matcher.
TEST(SelectPatternTest, FindsTheFirstMatchOfEachKindOfItem)
{
    const FindCase cases[] = {
        {"cows?*cheese", "cows, and cheese 12", 16, 0},
        {"query$", "dogs query", 5, 5},
        {"query$", "query 5", 0, 0},
        {"(:n*)", "sheep (12) 4", 4, 6},
        {"[^0-9]", "123", 0, 0},
        {"[^0-9]", "12a", 1, 2},
        {"[a-c]", "xyb", 1, 2},
        {"[a-]", "x-", 1, 1},          // '-' before ']' is an ordinary item
        {"[a-c-e]", "x-", 1, 1},        // and so is one after a range
        {"[\\t]", "a\tb", 1, 1},
        {"[\\T]", "a\tb", 1, 1},        // escapes in a class are lower-cased first
        {"[\\101]", "xA", 1, 1},
        {"\\t", "a\tb", 1, 1},
        {"\\T", "aTb", 1, 1},
        {"\\ua", "xaA", 1, 2},
        {"\\101", "xA", 1, 1},          // octal
        {"\\1012", "A2", 2, 0},         // at most three octal digits
        {"\\$", "a$b", 1, 1},
        {"a\\", "xa\\", 2, 1},          // a backslash at the very end stands for itself
        {":a+", "12ab3", 2, 2},
        {":d", "ab3", 1, 2},
        {":N", "--7", 1, 2},            // the class letter is lower-cased first
        {": ", "a b", 1, 1},
        {"x+", "axxb", 2, 1},
        {"colou-r", "color", 5, 0},
        {"colou-r", "colour", 6, 0},
        {"a*b", "caaab", 4, 1},
        {"?*", "abc", 3, 0},
        {"^cows", "cows, 12", 4, 0},
        {"^cows", "brown cows", 0, 0},
        {"s^", "cows", 0, 0},           // ^ anywhere matches only at the line's start
        {"$", "abc", 0, 0},             // empty matches never count
        {"^", "abc", 0, 0},
        {"x*", "axb", 0, 0},            // the first match, at 0, is empty
        {"?", "", 0, 0},
    };
    for (const FindCase& c : cases) {
        int start = -1;
        EXPECT_EQ(select_pattern_find(c.line, c.pattern, start, 1), c.length)
            << c.pattern << " in " << c.line;
        if (c.length > 0) {
            EXPECT_EQ(start, c.start) << c.pattern << " in " << c.line;
        }
    }
}

TEST(SelectPatternTest, InvalidPatternsMatchNothing)
{
    const std::string invalid[] = {
        "a**", "a*+", "*a", "^*", "$+", ":x", ":", "[abc", "[]", "[^]", "[a\\", "\\u",
        "[\\u",
        "[" + std::string(300, 'a') + "]",  // a class of 256 words or more
        std::string(300, 'a'),              // more than 512 words
    };
    SelectPatternWords compiled;
    for (const std::string& pattern : invalid) {
        EXPECT_FALSE(select_pattern_compile(pattern, compiled, 1)) << pattern;
        int start = -1;
        EXPECT_EQ(select_pattern_find("aaaa[]x:**", pattern, start, 1), 0) << pattern;
        EXPECT_EQ(pattern_match_at_start("aaaa", pattern, 1), 0) << pattern;
    }
    // The longest class that fits: 254 items and the count.
    EXPECT_TRUE(select_pattern_compile("[" + std::string(254, 'a') + "]", compiled, 1));
    EXPECT_FALSE(select_pattern_compile("[" + std::string(255, 'a') + "]", compiled, 1));
}

TEST(SelectPatternTest, CompiledWordsFollowTheLayout)
{
    struct Case {
        std::string pattern;
        std::vector<std::int32_t> words;
    };
    const Case cases[] = {
        {"a*", {SEL_STAR, SEL_CHAR, 'a', SEL_END, SEL_END}},
        {"^?$", {SEL_BOL, SEL_ANY, SEL_EOL, SEL_END}},
        {"[^a-c]", {SEL_NCLASS, 4, SEL_RANGE, 'a', 'c', SEL_END}},
        {"[xy]-", {SEL_MINUS, SEL_CLASS, 3, 'x', 'y', SEL_END, SEL_END}},
        {"[A-Z]", {SEL_CLASS, 4, SEL_RANGE, 'A', 'z', SEL_END}},  // the high end lower-cased
        {":a:d:n: ", {SEL_ALPHA, SEL_DIGIT, SEL_ALNUM, SEL_SPACE, SEL_END}},
        {"\\7777", {SEL_CHAR, 0777, SEL_CHAR, '7', SEL_END}},
    };
    for (const Case& c : cases) {
        SelectPatternWords compiled;
        ASSERT_TRUE(select_pattern_compile(c.pattern, compiled, 1)) << c.pattern;
        EXPECT_EQ(std::vector<std::int32_t>(compiled.begin(), compiled.begin() + c.words.size()),
                  c.words)
            << c.pattern;
    }
}

// "\0" compiles to the character 0, which would be the line's terminator: it never matches,
// so it cannot match past a line's end.
TEST(SelectPatternTest, TheCharacterZeroNeverMatches)
{
    const FindCase cases[] = {
        {"\\0", "a", 0, 0},
        {"a\\0", "a", 0, 0},    // not "a" and the terminator behind it
        {"a\\000", "a", 0, 0},
        {"\\0*a", "xa", 1, 1},  // repeated none times
        {"a\\0-", "ab", 1, 0},  // optional, so left out
    };
    for (const FindCase& c : cases) {
        int start = -1;
        EXPECT_EQ(select_pattern_find(c.line, c.pattern, start, 1), c.length) << c.pattern;
        if (c.length > 0) {
            EXPECT_EQ(start, c.start) << c.pattern;
        }
        EXPECT_EQ(pattern_match_at_start(c.line.substr(static_cast<std::size_t>(c.start)),
                                         c.pattern, 1),
                  c.length)
            << c.pattern;
    }
}

TEST(SelectPatternTest, MatchingAtTheStartTriesOnlyTheFirstCharacter)
{
    EXPECT_EQ(pattern_match_at_start("cows, 12", "cows", 1), 4);
    EXPECT_EQ(pattern_match_at_start("brown cows, 12", "cows", 1), 0);
    EXPECT_EQ(pattern_match_at_start("cows", "x*", 1), 0);
    EXPECT_EQ(pattern_match_at_start("", "x*", 1), 0);
    // The line ends at its first NUL.
    EXPECT_EQ(pattern_match_at_start(std::string("ab\0cd", 5), "ab$", 1), 2);
    int start = -1;
    EXPECT_EQ(select_pattern_find(std::string("ab\0cd", 5), "cd", start, 1), 0);
}

TEST(SelectPatternTest, WithoutCaseSensitivityCharactersCompareInLowerCase)
{
    int start = -1;
    EXPECT_EQ(select_pattern_find("xABc", "abC", start, 0), 3);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(select_pattern_find("x\xC9t\xE9", "\xE9T\xC9", start, 0), 3);  // 1252 accents
    EXPECT_EQ(select_pattern_find("xua", "\\ua", start, 0), 2);  // "\u" is the letter u
    EXPECT_EQ(start, 1);
    EXPECT_EQ(select_pattern_find("xB", "[a-c]", start, 0), 1);
}

TEST(SelectPatternTest, CaseMappingFollowsTheWindowsCodePage)
{
    struct Case {
        unsigned char upper;
        unsigned char lower;
    };
    const Case pairs[] = {{'A', 'a'}, {'Z', 'z'}, {0xC0, 0xE0}, {0xDE, 0xFE},
                          {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (const Case& c : pairs) {
        EXPECT_EQ(static_cast<unsigned char>(to_lower_char(static_cast<char>(c.upper))), c.lower);
        EXPECT_EQ(static_cast<unsigned char>(to_upper_char(static_cast<char>(c.lower))), c.upper);
    }
    for (int same : {0x31, 0x5B, 0xD7, 0xF7, 0xDF, 0xB5}) {  // '1', '[', multiply, divide, sharp s, micro
        EXPECT_EQ(static_cast<unsigned char>(to_upper_char(static_cast<char>(same))), same);
        EXPECT_EQ(static_cast<unsigned char>(to_lower_char(static_cast<char>(same))), same);
    }
}

// Repetitions backtracking over a long line give up instead of hanging the program.
TEST(SelectPatternTest, BacktrackingIsBounded)
{
    int start = -1;
    EXPECT_EQ(select_pattern_find(std::string(3004, 'a'), "?*?*?*?*?*?*?*?*x", start, 1), 0);
    // A match found only after many costly failures is still found within the budget ...
    const std::string late = std::string(3000, 'a') + "bx";
    EXPECT_EQ(select_pattern_find(late, "a*x", start, 1), 1);
    EXPECT_EQ(start, 3001);
    // ... and missed when the budget runs out first.
    EXPECT_EQ(select_pattern_find(late, "a*x", start, 1, 100'000), 0);
    EXPECT_EQ(pattern_match_at_start(late, "a*bx", 1, 100), 0);
    EXPECT_EQ(pattern_match_at_start(late, "a*bx", 1), 3002);
}

}  // namespace
}  // namespace veldor
