/*
 * Compiles a pattern into a flat list of words and matches one line of text against it by
 * backtracking. Compiler reads the pattern once from left to right and puts a repetition in front
 * of the item it belongs to; Matcher then walks the words, calling itself for repeated items and
 * for what follows them. The two functions that take a pattern text compile it again on every call
 * and turn the end position into a length, so an invalid pattern and a failed match both give 0. A
 * Matcher counts its steps over its whole life, so a search over many starts shares one budget.
 */
#include "select_pattern.h"

namespace veldor {

namespace {

constexpr std::size_t CLASS_WORD_LIMIT = 256;
constexpr int TAB = 9;

// As a signed char, codes from 0x80 up would be negative and could pass for operations in the word
// list: 0xFF would become -1, which is SEL_CHAR.
unsigned char byte(char c) { return static_cast<unsigned char>(c); }

bool is_lower_1252(unsigned char c)
{
    // 0xF7, the division sign, lies among the lower-case letters and is left out. The sharp s at
    // 0xDF stays outside the range, as it has no capital in this code page.
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c != 0xF7 && c != 0xFF) || c == 0x9A ||
           c == 0x9C || c == 0x9E || c == 0xFF;
}
bool is_upper_1252(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
           c == 0x8C || c == 0x8E || c == 0x9F;
}

// Compiles one pattern text into words.
class Compiler {
public:
    // The words go straight into the caller's array. Those behind the final END keep what they
    // held before, and after a failure the array may hold part of a pattern.
    Compiler(std::string_view pattern, SelectPatternWords& words, int case_sensitive)
        : text_(pattern), words_(words), case_sensitive_(case_sensitive != 0)
    {
    }

    bool run()
    {
        std::ptrdiff_t item = -1;  // where the item just compiled starts
        bool item_repeated = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '*' || c == '+' || c == '-') {
                // A repetition needs an item in front of it that takes a character, so "*a" and
                // "^*" are refused. "a**" is refused as well: item_size counts a repetition as a
                // single word, so the matcher could not step over a nested one.
                if (item < 0 || item_repeated || words_[static_cast<std::size_t>(item)] == SEL_BOL ||
                    words_[static_cast<std::size_t>(item)] == SEL_EOL)
                    return false;
                if (!wrap(static_cast<std::size_t>(item),
                          c == '*' ? SEL_STAR : c == '+' ? SEL_PLUS : SEL_MINUS))
                    return false;
                item_repeated = true;
                continue;
            }
            item = static_cast<std::ptrdiff_t>(count_);
            item_repeated = false;
            if (!compile_item(c))
                return false;
        }
        // A repetition has an END of its own; this one closes the whole pattern and keeps match()
        // from running on into unset words.
        return append(SEL_END);
    }

private:
    bool append(std::int32_t word)
    {
        // A plain character takes two words, so 255 of them fit together with the last END (511
        // words) and 256 do not.
        if (count_ >= words_.size())
            return false;
        words_[count_++] = word;
        return true;
    }

    // Moves the item one word right, puts the repetition in front of it and END behind it.
    bool wrap(std::size_t item, std::int32_t op)
    {
        // Room for both new words is checked before anything moves: "a*" grows from CHAR a to STAR
        // CHAR a END.
        if (count_ + 2 > words_.size())
            return false;
        // Runs from the top down, so that no word is overwritten before it has been moved.
        for (std::size_t i = count_; i > item; --i)
            words_[i] = words_[i - 1];
        words_[item] = op;
        ++count_;
        return append(SEL_END);
    }

    bool at_end() const { return pos_ >= text_.size(); }
    char next() { return text_[pos_++]; }

    // The value of the escape "\e", `e` read already: a tab for t; after u the next character
    // upper-cased (in a case-sensitive search); an octal code; else the character itself.
    // False when the pattern ends after \u.
    bool escape_value(char e, std::int32_t& value)
    {
        value = byte(e);
        if (e == 't') {
            value = TAB;
        } else if (e == 'u' && case_sensitive_) {
            if (at_end())
                return false;
            value = byte(to_upper_char(next()));
        } else if (e >= '0' && e <= '7') {
            value = octal(e);
        }
        return true;
    }

    // An octal code of one to three digits, the first already taken.
    std::int32_t octal(char first)
    {
        std::int32_t value = first - '0';
        // "\1012" gives octal 101, which is 65 or 'A', and leaves the 2 as the next item. The
        // largest code, "\777", is 511 and needs more than a byte.
        for (int digits = 1; digits < 3 && !at_end() && text_[pos_] >= '0' && text_[pos_] <= '7';
             ++digits)
            value = value * 8 + (next() - '0');
        return value;
    }

    bool compile_item(char c)
    {
        switch (c) {
        case '^':
            return append(SEL_BOL);
        case '$':
            return append(SEL_EOL);
        case '?':
            return append(SEL_ANY);
        case '[':
            return compile_class();
        case ':': {
            if (at_end())
                return false;
            switch (to_lower_char(next())) {
            case 'a':
                return append(SEL_ALPHA);
            case 'd':
                return append(SEL_DIGIT);
            case 'n':
                return append(SEL_ALNUM);
            case ' ':
                return append(SEL_SPACE);
            default:
                return false;
            }
        }
        case '\\': {
            if (at_end())
                return append(SEL_CHAR) && append(byte('\\'));
            std::int32_t value = 0;
            return escape_value(next(), value) && append(SEL_CHAR) && append(value);
        }
        default:
            return append(SEL_CHAR) && append(byte(c));
        }
    }

    // After '[': the class's items up to ']'.
    bool compile_class()
    {
        std::int32_t op = SEL_CLASS;
        if (!at_end() && text_[pos_] == '^') {
            op = SEL_NCLASS;
            ++pos_;
        }
        if (!append(op))
            return false;
        // The size is known only at ']', so a 0 keeps its place until then.
        const std::size_t count_word = count_;
        if (!append(0))
            return false;
        std::ptrdiff_t last_char = -1;  // the word of the last single-character item
        for (;;) {
            if (at_end())
                return false;
            const char c = next();
            if (c == ']')
                break;
            // For "[a-c]" the word holding a becomes RANGE, then a and c are appended: CLASS 4
            // RANGE a c. The high end is taken as it stands, so a backslash there starts no
            // escape. Before ']' or after a range the '-' is an ordinary item.
            if (c == '-' && last_char >= 0 && !at_end() && text_[pos_] != ']') {
                const auto low = static_cast<std::size_t>(last_char);
                const std::int32_t low_value = words_[low];
                words_[low] = SEL_RANGE;
                if (!append(low_value) || !append(byte(to_lower_char(next()))))
                    return false;
                last_char = -1;
                continue;
            }
            std::int32_t value = byte(c);
            if (c == '\\') {
                if (at_end())
                    return false;
                // Lower-casing the letter makes "[\T]" a tab, while "\T" outside a class is the
                // letter T.
                if (!escape_value(to_lower_char(next()), value))
                    return false;
            }
            last_char = static_cast<std::ptrdiff_t>(count_);
            if (!append(value))
                return false;
        }
        const std::size_t n = count_ - count_word;
        // The count includes its own word, so a value below 2 means an empty class. 254 single
        // characters give 255, the largest count accepted.
        if (n < 2 || n >= CLASS_WORD_LIMIT)
            return false;
        words_[count_word] = static_cast<std::int32_t>(n);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    SelectPatternWords& words_;
    std::size_t count_ = 0;
    bool case_sensitive_;
};

// The number of words of the item at `ops` (a repetition's sub-pattern is one item).
std::size_t item_size(const std::int32_t* ops)
{
    switch (ops[0]) {
    case SEL_CHAR:
        return 2;
    case SEL_CLASS:
    case SEL_NCLASS:
        // The count leaves out the operation word, hence the 1: "[xy]" is CLASS 3 x y, four words.
        return 1 + static_cast<std::size_t>(ops[1]);
    default:
        return 1;
    }
}

// Positions are indexes into the whole line. A search therefore passes a start position and not a
// shortened text, because ^ tests for position 0.
class Matcher {
public:
    Matcher(std::string_view text, bool case_sensitive, std::int64_t step_budget)
        : text_(text), case_sensitive_(case_sensitive), budget_(step_budget)
    {
    }

    std::ptrdiff_t match(std::size_t pos, const std::int32_t* ops);

private:
    // The character at `pos`; 0 at the end of the line.
    int at(std::size_t pos) const { return pos < text_.size() ? byte(text_[pos]) : 0; }
    int folded(int c) const
    {
        return case_sensitive_ ? c : byte(to_lower_char(static_cast<char>(c)));
    }
    // A pattern's character (an octal code may lie beyond a byte and then matches nothing).
    std::int32_t folded_word(std::int32_t w) const
    {
        // Without the range test the cast would cut octal 777 down to 0xFF and let it match that
        // character.
        return w >= 0 && w <= 0xFF ? folded(w) : w;
    }
    bool in_class(int c, const std::int32_t* ops) const;

    std::string_view text_;
    bool case_sensitive_;
    std::int64_t budget_;
    std::int64_t steps_ = 0;
};

bool Matcher::in_class(int c, const std::int32_t* ops) const
{
    const auto n = static_cast<std::size_t>(ops[1]);
    // Compiled characters are never negative, so SEL_RANGE cannot be mistaken for one. With a
    // count of 4 the items are words 2 to 4.
    for (std::size_t i = 2; i < n + 1;) {
        if (ops[i] == SEL_RANGE) {
            if (ops[i + 1] <= c && c <= ops[i + 2])
                return true;
            i += 3;
        } else {
            if (ops[i] == c)
                return true;
            ++i;
        }
    }
    return false;
}

// Plain items are handled one after another in the loop; only repetitions call match() again, for
// their sub-pattern and for the words behind it. The words must end with SEL_END, which returns
// the position reached for a sub-pattern and a whole pattern alike.
std::ptrdiff_t Matcher::match(std::size_t pos, const std::int32_t* ops)
{
    for (;;) {
        // Nested calls add to the same count. Once it is over the budget, every later call on this
        // Matcher fails here at its first step.
        if (++steps_ > budget_)
            return -1;
        const int c = at(pos);
        switch (ops[0]) {
        case SEL_CHAR:
            // A character of code 0 would be the line's end: it never matches.
            if (c == 0 || folded(c) != folded_word(ops[1]))
                return -1;
            ++pos;
            ops += 2;
            break;
        case SEL_BOL:
            if (pos != 0)
                return -1;
            ++ops;
            break;
        case SEL_EOL:
            if (c != 0)
                return -1;
            ++ops;
            break;
        case SEL_ANY:
        case SEL_ALPHA:
        case SEL_DIGIT:
        case SEL_ALNUM:
        case SEL_SPACE: {
            const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            const bool digit = c >= '0' && c <= '9';
            // Each of these tests fails on 0, so none of the items steps over the line's end.
            // Letters are the ASCII ones only: an accented letter does not match ":a".
            const bool ok = ops[0] == SEL_ANY     ? c != 0
                            : ops[0] == SEL_ALPHA ? alpha
                            : ops[0] == SEL_DIGIT ? digit
                            : ops[0] == SEL_ALNUM ? alpha || digit
                                                  : c >= 1 && c <= 32;
            if (!ok)
                return -1;
            ++pos;
            ++ops;
            break;
        }
        case SEL_CLASS:
        case SEL_NCLASS:
            // The test for the line's end is needed for the negated class, since "[^0-9]" would
            // otherwise accept the end as something that is not a digit.
            if (c == 0 || in_class(folded(c), ops) != (ops[0] == SEL_CLASS))
                return -1;
            ++pos;
            ops += item_size(ops);
            break;
        case SEL_MINUS:
        case SEL_PLUS:
        case SEL_STAR: {
            const std::int32_t* sub = ops + 1;
            // The 1 skips the sub-pattern's own END: for STAR CHAR a END the rest starts four
            // words behind STAR.
            const std::int32_t* rest = sub + item_size(sub) + 1;
            std::size_t from = pos;
            if (ops[0] == SEL_MINUS) {
                const std::ptrdiff_t once = match(pos, sub);
                // With "colou-r" on "color" the u fails, so the position stays at the r and
                // matching goes on behind the item.
                pos = once >= 0 ? static_cast<std::size_t>(once) : pos;
                ops = rest;
                break;
            }
            if (ops[0] == SEL_PLUS) {
                const std::ptrdiff_t once = match(pos, sub);
                if (once < 0)
                    return -1;
                // Backing up stops at `from`, so the one occurrence that + requires is never given
                // back.
                from = pos = static_cast<std::size_t>(once);
            }
            while (at(pos) != 0) {
                const std::ptrdiff_t more = match(pos, sub);
                // Ends on a failure (-1) and also on a match that takes no character, which would
                // repeat for ever.
                if (more <= static_cast<std::ptrdiff_t>(pos))
                    break;
                pos = static_cast<std::size_t>(more);
            }
            // Tries the longest run first and gives back one character at a time. Comparing before
            // the decrement keeps the unsigned counter from wrapping: with `from` 0 and `pos` 2 it
            // tries 2, 1 and 0.
            for (std::size_t back = pos + 1; back-- > from;) {
                const std::ptrdiff_t end = match(back, rest);
                if (end >= 0)
                    return end;
                if (steps_ > budget_)
                    return -1;
            }
            return -1;
        }
        case SEL_END:
            return static_cast<std::ptrdiff_t>(pos);
        default:
            return -1;
        }
    }
}

// The text up to its first NUL: the line as the matcher sees it.
std::string_view line_of(std::string_view text)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

}  // namespace

char to_lower_char(char c)
{
    const unsigned char u = byte(c);
    if (!is_upper_1252(u))
        return c;
    // This pair lies 0x60 apart and fits neither offset below, which turn 0x8A into 0x9A and 0xC0
    // into 0xE0.
    if (u == 0x9F)
        return static_cast<char>(0xFF);
    return static_cast<char>(u >= 0x8A && u <= 0x8E ? u + 0x10 : u + 0x20);
}

char to_upper_char(char c)
{
    const unsigned char u = byte(c);
    if (!is_lower_1252(u))
        return c;
    if (u == 0xFF)
        return static_cast<char>(0x9F);
    return static_cast<char>(u >= 0x9A && u <= 0x9E ? u - 0x10 : u - 0x20);
}

bool select_pattern_compile(std::string_view pattern, SelectPatternWords& compiled,
                            int case_sensitive)
{
    return Compiler(pattern, compiled, case_sensitive).run();
}

std::ptrdiff_t select_pattern_match(std::string_view text, std::size_t pos,
                                    const std::int32_t* ops, int case_sensitive,
                                    std::int64_t step_budget)
{
    return Matcher(line_of(text), case_sensitive != 0, step_budget).match(pos, ops);
}

int select_pattern_find(std::string_view text, std::string_view pattern, int& start_out,
                        int case_sensitive, std::int64_t step_budget)
{
    SelectPatternWords compiled;
    if (!select_pattern_compile(pattern, compiled, case_sensitive))
        return 0;
    const std::string_view line = line_of(text);
    Matcher matcher(line, case_sensitive != 0, step_budget);
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
        const std::ptrdiff_t end = matcher.match(pos, compiled.data());
        // An empty match ends the search too: "x*" on "axb" matches nothing at 0, so the result is
        // 0 although an x follows. `start_out` is written only when some match was found, empty or
        // not.
        if (end >= 0) {
            start_out = static_cast<int>(pos);
            return static_cast<int>(end - static_cast<std::ptrdiff_t>(pos));
        }
    }
    return 0;
}

int pattern_match_at_start(std::string_view text, std::string_view pattern, int case_sensitive,
                           std::int64_t step_budget)
{
    SelectPatternWords compiled;
    if (!select_pattern_compile(pattern, compiled, case_sensitive))
        return 0;
    const std::string_view line = line_of(text);
    if (line.empty())
        return 0;
    const std::ptrdiff_t end =
        Matcher(line, case_sensitive != 0, step_budget).match(0, compiled.data());
    // The match began at 0, so its end is also its length; a failure and an empty match both
    // become 0.
    return end > 0 ? static_cast<int>(end) : 0;
}

}  // namespace veldor
