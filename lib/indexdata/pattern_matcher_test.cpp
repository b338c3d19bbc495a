#include "indexdata/pattern_matcher.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

struct Found {
    std::size_t length;
    std::optional<std::size_t> start;
    bool operator==(const Found&) const = default;
};

Found find(std::string_view text, std::string_view pattern)
{
    std::optional<std::size_t> start = 99;
    const std::size_t length = pattern_find(text, pattern, start);
    return {length, start};
}

std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return out << "{" << f.length << ", " << (f.start ? std::to_string(*f.start) : "none") << "}";
}

TEST(PatternMatcher, FindsTheFirstLongestMatch)
{
    const std::string links = "see <a  href = \"x\">one</a> and <a href=\"y\">two</a>.";
    struct Case {
        std::string_view text;
        std::string_view pattern;
        Found found;
    };
    const Case cases[] = {
        // A link with any spacing; with two links the closure runs to the last "</a>".
        {"go <a  href =\"p.htm\">there</a> now", "<a *href *=?*</a>", {27, 3}},
        {links, "<a *href *=?*</a>", {46, 4}},
        {"abcabc", "bc", {2, 1}},
        {"abc", "x", {0, std::nullopt}},
        {"", "a*", {0, std::nullopt}},              // the end of the text is never tried
        {"xyz", "a*", {0, 0}},                      // an empty match: 0 with the start set
        {"abcabc", "^abc", {3, 0}},
        {"xabc", "^abc", {0, std::nullopt}},
        {"abcab", "ab$", {2, 3}},
        {"abcabx", "ab$", {0, std::nullopt}},
        {"colour", "colou-r", {6, 0}},             // x- with or without the x
        {"color", "colou-r", {5, 0}},
        {"aaab", "a+b", {4, 0}},
        {"b", "a+b", {0, std::nullopt}},
        {"b", "a*b", {1, 0}},
        {"x9 y", ":d", {1, 1}},
        {"9Q", ":a", {1, 1}},
        {"-_z", ":n", {1, 2}},
        {"a\tb", "a: b", {3, 0}},
        {"a\tb", "a\\tb", {3, 0}},
        {"ABC", "\\101", {1, 0}},                   // octal
        {"\x11", "\\19", {1, 0}},                   // 1 x 8 + 9 = 17
        {"a*b", "a\\*b", {3, 0}},
        {"a\\", "a\\", {2, 0}},                     // a backslash at the end stands for itself
        {"Zebra", "[A-Z]", {1, 0}},
        {"zebra", "[A-Z]", {1, 0}},                 // the upper bound is taken in lower case
        {"_", "[A-Z]", {1, 0}},                     // and so are the characters between
        {"ZEBRA", "[a-z]", {0, std::nullopt}},
        {"a-b", "[-x]", {1, 1}},
        {"a-b", "[x-]", {1, 1}},
        {"abc", "[^ab]", {1, 2}},
        {"abc", "[]", {0, std::nullopt}},           // an empty class matches nothing
        {"x\ty", "[\\T]", {1, 1}},
        {"QqQ", "[\\Q]", {1, 1}},                   // an escaped member is taken in lower case
        {"aXb", "a?b", {3, 0}},
        {"ab", "a?b", {0, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + std::string(c.text));
        EXPECT_EQ(find(c.text, c.pattern), c.found);
    }
}

TEST(PatternMatcher, InvalidPatternsFindNothing)
{
    for (std::string_view pattern : {"*a", "+a", "-a", "^*a", "a$*", "a**", "a:", "a:x", "[abc",
                                     "[a\\", "a[^"}) {
        SCOPED_TRACE(pattern);
        CompiledPattern compiled;
        EXPECT_EQ(pattern_compile(pattern, compiled), 0);
        EXPECT_EQ(find("a*a+a-abc:x", pattern), (Found{0, std::nullopt}));
    }
}

TEST(PatternMatcher, TheCompiledFormHasItsLimits)
{
    CompiledPattern compiled;
    // 255 words in a class are fine, 256 are not.
    EXPECT_EQ(pattern_compile("[" + std::string(253, 'a') + "]", compiled), 1);
    EXPECT_EQ(pattern_compile("[" + std::string(254, 'a') + "]", compiled), 0);
    // 512 words in all: 255 literals (510 words) and the two end words.
    EXPECT_EQ(pattern_compile(std::string(255, 'a'), compiled), 1);
    EXPECT_EQ(compiled.size(), PATTERN_WORDS);
    EXPECT_EQ(pattern_compile(std::string(256, 'a'), compiled), 0);
}

TEST(PatternMatcher, ThePrefixMatchTriesTheFirstPositionOnly)
{
    EXPECT_EQ(pattern_match_prefix("abcabc", "abc"), 3u);
    EXPECT_EQ(pattern_match_prefix("xabc", "abc"), 0u);
    EXPECT_EQ(pattern_match_prefix("abc", "[a-c]+"), 3u);
}

TEST(PatternMatcher, BacktrackingThatWouldNeverEndGivesUp)
{
    const std::string text(3000, 'a');
    EXPECT_EQ(find(text, "?*?*?*?*?*?*b"), (Found{0, std::nullopt}));
    EXPECT_EQ(find(text + "b", "a*a*b"), (Found{3001, 0}));
    // One closure over a full-length entry is well within the budget, also when the match comes
    // late and every earlier start has run the closure to the end.
    EXPECT_EQ(find(text.substr(1) + "z", "?*z"), (Found{3000, 0}));
    EXPECT_EQ(find(std::string(3002, 'a') + "cab", "a*b"), (Found{2, 3003}));
    EXPECT_EQ(find(text, "?*a?*z"), (Found{0, std::nullopt}));
}

}  // namespace
}  // namespace veldor
