#pragma once
// The pattern language of searches "with wild", of the hypertext-link protection and of the
// coloured display of hypertext entries. A pattern is compiled into a list of operation words
// and matched by a matcher that backtracks over closures. Matching is on 8-bit text exactly as
// the characters stand; a search that ignores case folds text and pattern first.
//
//   c        the character c             ^  start of the searched text   $  end of the text
//   ?        any one character           [..] [^..]  one character of (not of) the class
//   x* x+ x- zero or more, one or more, zero or one of the item x
//   :a :d :n a letter, a digit, a letter or digit (either case of the letter); ": " white space
//            or a control character (1 to 32)
//   \t TAB;  \ and an octal digit: that digit, then up to two more digits, each taken as
//            value x 8 + digit;  \ and any other character: that character;  a lone \ at the
//            end: a backslash
//
// In a class, c-d is a range; a '-' first or last is a member; \ escapes as outside and \T is
// TAB too; an escaped member and the upper bound of a range are taken in lower case.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace veldor {

// A compiled pattern: at most PATTERN_WORDS operation words, ending with the end codes.
inline constexpr std::size_t PATTERN_WORDS = 512;
using CompiledPattern = std::vector<std::int32_t>;

// 1 and the compiled form in `compiled`, or 0 when the pattern is invalid (or too long).
int pattern_compile(std::string_view pattern, CompiledPattern& compiled);

// The position after a match of `compiled` at `p` in `text`, where `start` is the start of the
// text being searched (for '^'); none when it does not match there. A match that would take
// more than some twenty million steps (several closures backtracking over a long text) counts
// as none, so that no pattern can hang a search.
std::optional<std::size_t> pattern_match(std::string_view text, std::size_t start, std::size_t p,
                                         const std::int32_t* ops);

// The length of the first match of `pattern` in `text`, with its position in `match_start`; 0
// when there is none or the pattern is invalid (`match_start` is then none). A match of length 0
// gives 0 with `match_start` set. The end of the text is never tried, so an empty text never
// matches.
std::size_t pattern_find(std::string_view text, std::string_view pattern,
                         std::optional<std::size_t>& match_start);
// The length of a match that begins at the text's first character, else 0.
std::size_t pattern_match_prefix(std::string_view text, std::string_view pattern);

}  // namespace veldor
