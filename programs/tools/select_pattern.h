#pragma once
// vdselect's own pattern language, a small regular-expression matcher over one line:
//   \c  the character c (\t tab, \uc c in upper case, \ooo an octal code)
//   ^ $ the start and the end of the line       ?  any character
//   :a :d :n ":<space>"  a letter, a digit, a letter or digit, a space or control character
//   [..] [^..]  a class, with ranges a-z     x* x+ x-  zero or more, one or more, optional
// A pattern is compiled into signed 32-bit words, at most SELECT_PATTERN_WORDS of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veldor {

inline constexpr std::size_t SELECT_PATTERN_WORDS = 512;
using SelectPatternWords = std::array<std::int32_t, SELECT_PATTERN_WORDS>;

// Operation words.
enum SelectOp : std::int32_t {
    SEL_CHAR = -1,    // -1, c
    SEL_BOL = -2,
    SEL_EOL = -3,
    SEL_ANY = -4,
    SEL_CLASS = -5,   // -5, n, items (n counts the words from itself to the last item)
    SEL_NCLASS = -6,  // -6, n, items
    SEL_STAR = -7,    // -7, sub-pattern, END
    SEL_PLUS = -8,
    SEL_MINUS = -9,
    SEL_ALPHA = -10,
    SEL_DIGIT = -11,
    SEL_ALNUM = -12,
    SEL_SPACE = -13,
    SEL_RANGE = -14,  // inside a class: -14, low, high
    SEL_END = -15,
};

// One character through the case mapping of the Windows (ANSI) code page 1252, whatever the
// console code page: ASCII letters and the accented letters of 1252.
char to_lower_char(char c);
char to_upper_char(char c);

// Compiles `pattern` into `compiled`; false when it is invalid. With `case_sensitive` 0 "\u"
// stands for the letter u.
bool select_pattern_compile(std::string_view pattern, SelectPatternWords& compiled,
                            int case_sensitive);

// Backtracking through several repetitions grows as a power of the line's length, so a search
// gives up (finds nothing) after this many steps and no pattern can hang the program. One
// repetition tried at every position of a whole line of 3,004 characters takes about
// 1.5 x 3004 x 3004 steps, within it.
inline constexpr std::int64_t SELECT_MATCH_STEPS = 20'000'000;

// The position behind a match of the words from `ops` at `pos` of `text`, or -1 (also when the
// step budget ran out). With `case_sensitive` 0 characters are compared in lower case.
std::ptrdiff_t select_pattern_match(std::string_view text, std::size_t pos,
                                    const std::int32_t* ops, int case_sensitive,
                                    std::int64_t step_budget = SELECT_MATCH_STEPS);

// The length of the first match of `pattern` in `text`, tried at every character (not at the
// end), with its start in `start_out`; 0 when there is none, when it would be empty, or when
// the pattern is invalid. The text ends at its first NUL, if any.
int select_pattern_find(std::string_view text, std::string_view pattern, int& start_out,
                        int case_sensitive, std::int64_t step_budget = SELECT_MATCH_STEPS);
// The same, trying the first character only.
int pattern_match_at_start(std::string_view text, std::string_view pattern, int case_sensitive,
                           std::int64_t step_budget = SELECT_MATCH_STEPS);

}  // namespace veldor
