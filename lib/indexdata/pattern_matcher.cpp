/*
 * Compiles a pattern into a flat list of 32-bit words and runs that list against 8-bit text.
 * Compiler reads the pattern once from left to right, appends each item's code and operands, and
 * wraps the item just written when a closure sign follows it. Matcher walks the list alongside a
 * text position and calls itself for a closure's item and for whatever follows the closure.
 * pattern_find and pattern_match_prefix compile first and match only if that succeeded, while
 * pattern_match takes words already compiled. Codes are negative and characters and counts are
 * not, which is how a class tells a range marker from a member.
 */
#include "indexdata/pattern_matcher.h"

namespace veldor {

namespace {

// Operation words.
enum : std::int32_t {
    OP_CHAR = -1,
    OP_START = -2,
    OP_END_OF_TEXT = -3,
    OP_ANY = -4,
    OP_CLASS = -5,
    OP_NOT_CLASS = -6,
    OP_STAR = -7,
    OP_PLUS = -8,
    OP_OPTIONAL = -9,
    OP_LETTER = -10,
    OP_DIGIT = -11,
    OP_LETTER_OR_DIGIT = -12,
    OP_WHITE = -13,
    OP_RANGE = -14,
    OP_END = -15,
    OP_STOP = -16,
};

// A class may hold at most this many words, its code and count word included.
constexpr std::size_t CLASS_WORDS_LIMIT = 256;
constexpr char TAB = 9;

bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Folds A to Z only; accented letters and other bytes above 127 come back unchanged.
std::int32_t lower(std::int32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// i_ is the index of the next unread pattern character. A failure anywhere returns false up
// through run() and leaves out_ partly written.
class Compiler {
public:
    explicit Compiler(std::string_view pattern, CompiledPattern& out) : pattern_(pattern), out_(out)
    {
    }

    bool run()
    {
        out_.clear();
        std::size_t item_start = 0;
        // False at the start, after another closure and after ^ or $, so "*a", "a**" and "^*a" are
        // refused. A closure therefore wraps exactly one item that consumes one character, which
        // the matcher relies on when it backs up.
        bool closure_allowed = false;
        while (i_ < pattern_.size()) {
            const char c = pattern_[i_++];
            if (c == '*' || c == '+' || c == '-') {
                if (!closure_allowed)
                    return false;
                const std::int32_t code = c == '*' ? OP_STAR : c == '+' ? OP_PLUS : OP_OPTIONAL;
                if (!emit(0))
                    return false;
                // The sign comes after its item but its code must stand before it, so the item
                // moves up one word into the room just made. For "a*", [CHAR, 97] becomes [STAR,
                // CHAR, 97], and the OP_END below closes the item.
                for (std::size_t k = out_.size() - 1; k > item_start; --k)
                    out_[k] = out_[k - 1];
                out_[item_start] = code;
                if (!emit(OP_END))
                    return false;
                closure_allowed = false;
                continue;
            }
            item_start = out_.size();
            closure_allowed = c != '^' && c != '$';
            if (!compile_item(c))
                return false;
        }
        return emit(OP_END) && emit(OP_STOP);
    }

private:
    // Checking before each append keeps the list within PATTERN_WORDS; a pattern of 255 plain
    // characters takes 510 words and the two end words fill it exactly.
    bool emit(std::int32_t word)
    {
        if (out_.size() >= PATTERN_WORDS)
            return false;
        out_.push_back(word);
        return true;
    }

    // The character of an escape whose backslash has been read; the pattern's end gives a
    // backslash. `in_class` adds \T for TAB.
    std::int32_t escaped(bool in_class)
    {
        if (i_ >= pattern_.size())
            return '\\';
        const char c = pattern_[i_++];
        if (c == 't' || (in_class && c == 'T'))
            return TAB;
        if (!is_octal(c))
            return static_cast<unsigned char>(c);
        // The first digit must be octal but the next two may be 8 or 9, so \19 gives 1 x 8 + 9 =
        // 17. A result above 255 equals no text character.
        std::int32_t value = c - '0';
        for (int more = 0; more < 2 && i_ < pattern_.size() && is_digit(pattern_[i_]); ++more)
            value = value * 8 + (pattern_[i_++] - '0');
        return value;
    }

    bool compile_item(char c)
    {
        switch (c) {
        case '^': return emit(OP_START);
        case '$': return emit(OP_END_OF_TEXT);
        case '?': return emit(OP_ANY);
        case ':': return compile_colon();
        case '[': return compile_class();
        case '\\': return emit(OP_CHAR) && emit(escaped(false));
        default: return emit(OP_CHAR) && emit(static_cast<unsigned char>(c));
        }
    }

    bool compile_colon()
    {
        if (i_ >= pattern_.size())
            return false;
        switch (pattern_[i_++]) {
        case 'a': case 'A': return emit(OP_LETTER);
        case 'd': case 'D': return emit(OP_DIGIT);
        case 'n': case 'N': return emit(OP_LETTER_OR_DIGIT);
        case ' ': return emit(OP_WHITE);
        default: return false;
        }
    }

    // A member of a class: an escape (in lower case) or a plain character.
    std::optional<std::int32_t> class_member(bool lower_case)
    {
        const char c = pattern_[i_++];
        if (c != '\\')
            return lower_case ? lower(static_cast<unsigned char>(c))
                              : static_cast<unsigned char>(c);
        // A backslash just before the end of the pattern leaves the class open.
        if (i_ >= pattern_.size())
            return std::nullopt;
        return lower(escaped(true));
    }

    // Writes the class code, a count word and then the members, a range taking three words:
    // OP_RANGE, low, high. The opening [ has already been read. A pattern that ends before the
    // closing ] is refused.
    bool compile_class()
    {
        const bool negated = i_ < pattern_.size() && pattern_[i_] == '^';
        if (negated)
            ++i_;
        if (!emit(negated ? OP_NOT_CLASS : OP_CLASS))
            return false;
        const std::size_t count_at = out_.size();
        if (!emit(0))
            return false;
        for (;;) {
            if (i_ >= pattern_.size())
                return false;
            // An unescaped ] closes the class even as its first character, so [] is an empty class
            // and a ] member has to be written \].
            if (pattern_[i_] == ']') {
                ++i_;
                break;
            }
            const auto member = class_member(false);
            if (!member)
                return false;
            // c-d between two members is a range; a '-' last in the class is a member.
            if (i_ + 1 < pattern_.size() && pattern_[i_] == '-' && pattern_[i_ + 1] != ']') {
                // Only the upper bound is folded: [A-Z] is stored as 65 to 122, which takes in
                // both cases and the characters between them, such as '_'.
                ++i_;
                const auto high = class_member(true);
                if (!high || !emit(OP_RANGE) || !emit(*member) || !emit(lower(*high)))
                    return false;
            } else if (!emit(*member)) {
                return false;
            }
            // The sum includes the class code, so 253 plain members make 255 words and pass, while
            // a 254th makes 256 and fails the pattern.
            if (out_.size() - count_at + 1 >= CLASS_WORDS_LIMIT)
                return false;
        }
        // The count includes its own word: [abc] is stored as CLASS, 4, a, b, c. item_words() and
        // in_class() both depend on this to find the end of the class.
        out_[count_at] = static_cast<std::int32_t>(out_.size() - count_at);
        return true;
    }

    std::string_view pattern_;
    CompiledPattern& out_;
    std::size_t i_ = 0;
};

// The number of words of the item at `ops` (a closure's item ends before its OP_END).
std::size_t item_words(const std::int32_t* ops)
{
    switch (ops[0]) {
    case OP_CHAR: return 2;
    case OP_CLASS:
    case OP_NOT_CLASS: return 1 + static_cast<std::size_t>(ops[1]);
    default: return 1;
    }
}

// Tells whether c is among the members; the caller applies the negation. For an empty class the
// end equals the first member, so the loop does not run and the answer is false.
bool in_class(const std::int32_t* ops, int c)
{
    const std::int32_t* member = ops + 2;
    const std::int32_t* end = ops + 1 + ops[1];
    while (member < end) {
        if (*member == OP_RANGE) {
            if (c >= member[1] && c <= member[2])
                return true;
            member += 3;
        } else {
            if (c == *member)
                return true;
            ++member;
        }
    }
    return false;
}

}  // namespace

// Clears whatever `compiled` held. After a 0 it may hold the beginning of a pattern without its
// end words, so it must not be passed to the matcher.
int pattern_compile(std::string_view pattern, CompiledPattern& compiled)
{
    return Compiler(pattern, compiled).run() ? 1 : 0;
}

namespace {

// Patterns with several closures backtrack through every way of sharing the text between them,
// which grows as a power of the text's length. A search gives up (finds nothing) after this
// many steps, so that no pattern can hang the program. One closure over a whole entry of 3,005
// characters takes at most about 1.5 x 3005 x 3005 steps, well within it.
constexpr std::int64_t MATCH_STEP_BUDGET = 20'000'000;

// One text with one step budget. The count runs on through nested calls and through successive
// calls of match(), and once it is spent each further call fails at its first step.
class Matcher {
public:
    Matcher(std::string_view text, std::size_t start) : text_(text), start_(start) {}

    std::optional<std::size_t> match(std::size_t p, const std::int32_t* ops);
    bool gave_up() const { return steps_ > MATCH_STEP_BUDGET; }

private:
    std::string_view text_;
    std::size_t start_;
    std::int64_t steps_ = 0;
};

// Returns the position after the match, or none. It loops over consecutive items and recurses only
// for closures; reaching OP_END ends either a closure's single item or the whole pattern, so the
// same code serves both.
std::optional<std::size_t> Matcher::match(std::size_t p, const std::int32_t* ops)
{
    const std::string_view text = text_;
    for (;;) {
        if (++steps_ > MATCH_STEP_BUDGET)
            return std::nullopt;
        const bool at_end = p >= text.size();
        // The 0 used at the end could also be a real character of the text, so the cases below
        // test at_end as well. The unsigned value agrees with the way the compiler stored
        // characters above 127.
        const int c = at_end ? 0 : static_cast<unsigned char>(text[p]);
        switch (ops[0]) {
        case OP_END:
            return p;
        case OP_WHITE:
            if (at_end || c < 1 || c > 32)
                return std::nullopt;
            break;
        case OP_LETTER_OR_DIGIT:
            if (at_end || !(is_letter(c) || is_digit(c)))
                return std::nullopt;
            break;
        case OP_DIGIT:
            if (at_end || !is_digit(c))
                return std::nullopt;
            break;
        case OP_LETTER:
            if (at_end || !is_letter(c))
                return std::nullopt;
            break;
        case OP_OPTIONAL: {
            const std::int32_t* item = ops + 1;
            // An item that matches here is consumed for good; only * and + give characters back.
            // At the end of the text no item can match, so the attempt is left out.
            if (!at_end) {
                if (const auto after = match(p, item))
                    p = *after;
            }
            ops = item + item_words(item) + 1;
            continue;
        }
        case OP_PLUS:
        case OP_STAR: {
            const std::int32_t* item = ops + 1;
            const std::int32_t* rest = item + item_words(item) + 1;
            // The required first occurrence is taken before closure_start is set, so backing up
            // can never give it away.
            if (ops[0] == OP_PLUS) {
                const auto first = at_end ? std::nullopt : match(p, item);
                if (!first)
                    return std::nullopt;
                p = *first;
            }
            const std::size_t closure_start = p;
            std::size_t q = p;
            // Takes as many occurrences as possible first, which makes the longest run the
            // preferred one. For "a+b" on "aaab", p is 1 after the first a, q runs to 3, and the
            // rest matches b there, ending at 4.
            while (q < text.size()) {
                const auto after = match(q, item);
                if (!after)
                    break;
                q = *after;
            }
            for (;;) {
                // The rest runs to the end of the pattern, so its result is the result of the
                // whole match.
                if (const auto end = match(q, rest))
                    return end;
                if (q == closure_start)
                    return std::nullopt;
                // One step back drops exactly one occurrence, because every item a closure can
                // hold consumes one character.
                --q;
            }
        }
        case OP_CLASS:
        case OP_NOT_CLASS:
            if (at_end || in_class(ops, c) != (ops[0] == OP_CLASS))
                return std::nullopt;
            ops += item_words(ops);
            ++p;
            continue;
        case OP_ANY:
            if (at_end)
                return std::nullopt;
            break;
        case OP_END_OF_TEXT:
            if (!at_end)
                return std::nullopt;
            ++ops;
            continue;
        // Tests a position and consumes nothing, so only the operation pointer advances.
        case OP_START:
            if (p != start_)
                return std::nullopt;
            ++ops;
            continue;
        case OP_CHAR:
            if (at_end || c != ops[1])
                return std::nullopt;
            ops += 2;
            ++p;
            continue;
        default:
            return std::nullopt;
        }
        // The one-character kinds that fall through the switch.
        ++ops;
        ++p;
    }
}

}  // namespace

// Each call has a full step budget of its own; a caller that tries many positions this way is
// limited per position and not in total.
std::optional<std::size_t> pattern_match(std::string_view text, std::size_t start, std::size_t p,
                                         const std::int32_t* ops)
{
    return Matcher(text, start).match(p, ops);
}

std::size_t pattern_find(std::string_view text, std::string_view pattern,
                         std::optional<std::size_t>& match_start)
{
    match_start.reset();
    CompiledPattern compiled;
    if (!pattern_compile(pattern, compiled))
        return 0;
    // A single matcher serves all starting positions, so the budget covers the whole search. The
    // leftmost position that matches wins, even if a later one would give a longer match.
    Matcher matcher(text, 0);
    for (std::size_t p = 0; p < text.size() && !matcher.gave_up(); ++p) {
        if (const auto end = matcher.match(p, compiled.data())) {
            match_start = p;
            return *end - p;
        }
    }
    return 0;
}

// A pattern that matches without consuming anything, such as "a*" on "xyz", also gives 0, the same
// as no match or an invalid pattern.
std::size_t pattern_match_prefix(std::string_view text, std::string_view pattern)
{
    CompiledPattern compiled;
    if (!pattern_compile(pattern, compiled))
        return 0;
    const auto end = pattern_match(text, 0, 0, compiled.data());
    return end ? *end : 0;
}

}  // namespace veldor
