#include "console/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

TEST(Wildcard, MatchTable)
{
    struct Case {
        const char* pattern;
        const char* name;
        int want;
    };
    // Outlives the table that points into it.
    const std::string many_a(200, 'a');
    const Case cases[] = {
        {"*.vd9", "INDEX.VD9", 1},
        {"*.vd9", "index.vd9", 1},
        {"*.vd9", "index.vd8", 0},
        {"*.*", "noextension", 0},
        {"*", "anything.at.all", 1},
        {"*", "", 0},   // an empty name matches only an empty pattern
        {"", "", 1},
        {"", "a", 0},
        {"?ook", "Book", 1},
        {"?ook", "ook", 0},
        {"[a-c]*", "Book", 1},
        {"[a-c]*", "dook", 0},
        {"[!a-c]*", "dook", 1},
        {"[!a-c]*", "book", 0},
        {"[xyz]", "Y", 1},
        {"[x`]]", "]", 1},  // an escaped bracket inside a set
        {"a[bc]", "a", 0},   // a set never matches the end of the name
        {"!*.bak", "notes.bak", 0},
        {"!*.bak", "notes.txt", 1},
        {"!*.bak", "BAK", 1},
        {"a!b*", "ac", 1},
        {"a!b*", "ab", 0},
        {"`*", "*", 1},
        {"`*", "x", 0},
        {"`?x", "?X", 1},
        {"\x1a.vd9", "book.vd9", 1},
        {"\x1a.vd9", "book.old.vd9", 0},
        {"\x1a", "", 0},
        {"*a*a*a*a*a*a*a*a*b", many_a.c_str(), 0},
        {"[a-", "a", 0},  // malformed: nothing matches
        {"[abc", "a", 0},
        {"x`", "x", 0},
        {"x!", "x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.want)
            << "'" << c.pattern << "' on '" << c.name << "'";
}

TEST(Wildcard, NullPatternOrNameMatchesNothing)
{
    EXPECT_EQ(wildcard_match(nullptr, "a"), 0);
    EXPECT_EQ(wildcard_match("*", nullptr), 0);
}

TEST(Wildcard, ValidityTable)
{
    struct Case {
        const char* pattern;
        int want;
    };
    const Case cases[] = {
        {"*.vd9", 1}, {"[a-z]*", 1}, {"[!a]", 1}, {"[]", 1},     {"`!", 1},
        {"!x", 1},    {"[a-", 0},    {"[a-]", 0}, {"[abc", 0},   {"`", 0},
        {"!", 0},     {"[`]", 0},    {"[a-`]]", 1}, {"ab[", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcard_valid(c.pattern), c.want) << c.pattern;
}

TEST(Wildcard, UncheckedMatchSkipsTheSyntaxCheck)
{
    // The exclamation mark at the end negates the match of nothing against the rest.
    EXPECT_EQ(wildcard_match_unchecked("a!", "ab"), 1);
    EXPECT_EQ(wildcard_match("a!", "ab"), 0);
    EXPECT_EQ(wildcard_match_unchecked("[a-", "a"), 0);
    EXPECT_EQ(wildcard_match_unchecked("*", ""), 1);
}

}  // namespace
}  // namespace veldor
