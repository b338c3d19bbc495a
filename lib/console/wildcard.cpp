/*
 * Matches a whole name against a pattern of stars, single-character wildcards, sets, escapes and
 * negations, ignoring the case of ASCII letters. The checked entry points first reject malformed
 * patterns and settle empty names, then hand over to a recursive matcher that remembers each pair
 * of positions it has decided. Validation and matching read sets through the same function, so
 * they agree on where a set ends.
 */
#include "console/wildcard.h"

#include <vector>

namespace veldor {

namespace {

constexpr char ANY_RUN = '*';
constexpr char ANY_ONE = '?';
constexpr char SET_OPEN = '[';
constexpr char SET_CLOSE = ']';
constexpr char RANGE = '-';
constexpr char ESCAPE = '`';
constexpr char NEGATE = '!';

// Bytes other than ASCII letters come back unchanged, so they match only themselves.
unsigned char other_case(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - ('a' - 'A'));
    return c;
}

bool same_letter(char a, char b)
{
    const auto x = static_cast<unsigned char>(a);
    return x == static_cast<unsigned char>(b) || other_case(x) == static_cast<unsigned char>(b);
}

// Either case of the character may fall in the range, so a-f accepts D. Comparing as unsigned
// keeps bytes above 127 after ASCII, and a reversed range such as z-a accepts nothing.
bool in_range(char c, char low, char high)
{
    const auto lo = static_cast<unsigned char>(low);
    const auto hi = static_cast<unsigned char>(high);
    const auto x = static_cast<unsigned char>(c);
    const auto y = other_case(x);
    return (x >= lo && x <= hi) || (y >= lo && y <= hi);
}

// A set read from the pattern: whether it was closed, whether `c` is one of its characters
// (after its negation), and where the pattern goes on after it.
struct SetMatch {
    bool closed = false;
    bool hit = false;
    std::size_t next = 0;
};

// One set character at `i`, escaped or not; false when the pattern ends first.
bool set_character(std::string_view pattern, std::size_t& i, char& c)
{
    if (i < pattern.size() && pattern[i] == ESCAPE)
        ++i;
    if (i >= pattern.size())
        return false;
    c = pattern[i++];
    return true;
}

// The set whose '[' is at `open`, tried against `c`.
SetMatch match_set(std::string_view pattern, std::size_t open, char c)
{
    std::size_t i = open + 1;
    bool negated = false;
    // Only a first '!' negates; a later one is an ordinary member.
    if (i < pattern.size() && pattern[i] == NEGATE) {
        negated = true;
        ++i;
    }
    bool hit = false;
    while (i < pattern.size() && pattern[i] != SET_CLOSE) {
        char low;
        if (!set_character(pattern, i, low))
            return {};
        char high = low;
        if (i < pattern.size() && pattern[i] == RANGE) {
            ++i;
            // The character after '-' is taken as the range's end even when it is ']', so "[a-]"
            // still needs another bracket to close.
            if (!set_character(pattern, i, high))
                return {};
        }
        hit = hit || in_range(c, low, high);
    }
    if (i >= pattern.size())
        return {};
    // Negation flips the result, so "[]" accepts no character and "[!]" accepts any one.
    return {true, hit != negated, i + 1};
}

// The recursive match with a table of the (pattern, name) positions already decided, so that
// runs of stars cost at most pattern length x name length steps.
class Matcher {
public:
    Matcher(std::string_view pattern, std::string_view name)
        : pattern_(pattern), name_(name),
          known_((pattern.size() + 1) * (name.size() + 1), UNKNOWN)
    {
    }

    bool match_from(std::size_t p, std::size_t n)
    {
        // The table has a row for each pattern position and a column for each name position, both
        // ends included. It is never resized, so this reference survives the recursion. Every step
        // moves forward in the pattern, so no entry is asked for while it is still being decided.
        signed char& known = known_[p * (name_.size() + 1) + n];
        if (known == UNKNOWN)
            known = decide(p, n) ? 1 : 0;
        return known == 1;
    }

private:
    static constexpr signed char UNKNOWN = -1;

    // The longest run first, as the patterns are documented; the answer does not depend on it.
    bool any_run(std::size_t p, std::size_t n, std::size_t longest)
    {
        // Tries the ends from longest down to n, both included: with n 1 and longest 3 these are
        // 3, 2 and 1. Comparing before the decrement lets n be 0 with an unsigned counter.
        for (std::size_t end = longest + 1; end-- > n;)
            if (match_from(p + 1, end))
                return true;
        return false;
    }

    bool decide(std::size_t p, std::size_t n)
    {
        if (p == pattern_.size())
            return n == name_.size();
        const bool more = n < name_.size();
        switch (pattern_[p]) {
        case ANY_RUN:
            return any_run(p, n, name_.size());
        case WILDCARD_RUN_TO_DOT: {
            // The run may stop at the next dot but not take it in; without a dot it may reach the
            // end of the name.
            const std::size_t dot = name_.find('.', n);
            return any_run(p, n, dot == std::string_view::npos ? name_.size() : dot);
        }
        case ANY_ONE:
            return more && match_from(p + 1, n + 1);
        case SET_OPEN: {
            if (!more)
                return false;
            const SetMatch set = match_set(pattern_, p, name_[n]);
            return set.closed && set.hit && match_from(set.next, n + 1);
        }
        case ESCAPE:
            return p + 1 < pattern_.size() && more && same_letter(pattern_[p + 1], name_[n]) &&
                   match_from(p + 2, n + 1);
        case NEGATE:
            // Inverts the match of all the remaining pattern against all the remaining name: "a!b"
            // accepts "a" and "abc" but not "ab".
            return !match_from(p + 1, n);
        default:
            return more && same_letter(pattern_[p], name_[n]) && match_from(p + 1, n + 1);
        }
    }

    std::string_view pattern_;
    std::string_view name_;
    std::vector<signed char> known_;
};

}  // namespace

// A pattern is malformed when a '!' outside a set or an escape ends it, or when a set is not
// closed.
int wildcard_valid(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size();) {
        switch (pattern[i]) {
        case NEGATE:
        case ESCAPE:
            if (i + 1 >= pattern.size())
                return 0;
            i += pattern[i] == ESCAPE ? 2 : 1;
            break;
        case SET_OPEN: {
            // Only the closing and the next position are used, so the character tried here does
            // not matter.
            const SetMatch set = match_set(pattern, i, '\0');
            if (!set.closed)
                return 0;
            i = set.next;
            break;
        }
        default:
            ++i;
        }
    }
    return 1;
}

// An unclosed set simply fails to match at its position here, as nothing has rejected the pattern
// beforehand.
int wildcard_match_unchecked(std::string_view pattern, std::string_view name)
{
    return Matcher(pattern, name).match_from(0, 0) ? 1 : 0;
}

int wildcard_match(std::string_view pattern, std::string_view name)
{
    if (!wildcard_valid(pattern))
        return 0;
    // An empty name matches only an empty pattern, so "*" fails here although the unchecked match
    // would accept it.
    if (name.empty())
        return pattern.empty() ? 1 : 0;
    return wildcard_match_unchecked(pattern, name);
}

int wildcard_match(const char* pattern, const char* name)
{
    // Tested before the views are built, since a string_view cannot be made from a null pointer.
    if (!pattern || !name)
        return 0;
    return wildcard_match(std::string_view(pattern), std::string_view(name));
}

}  // namespace veldor
