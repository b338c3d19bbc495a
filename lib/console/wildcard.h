#pragma once
// The wildcard patterns of the file lists. Letters are compared without regard to case.
//   *        any run of characters
//   ?        any one character
//   [set]    one character of the set: single characters and ranges such as a-z
//   [!set]   one character not in the set
//   `c       the character c itself (in a set too)
//   !rest    a name whose rest does not match the rest of the pattern
//   \x1a     any run that does not take in a full stop (so "\x1a.vd9" matches "book.vd9" and
//            not "book.old.vd9")
// A '-' after a set character always opens a range, whose end is the next character.

#include <string_view>

namespace veldor {

// The character that matches a run within one part of a dotted name.
inline constexpr char WILDCARD_RUN_TO_DOT = '\x1a';

// 1 when the pattern is well formed: '!' and '`' are followed by a character, every set is
// closed by ']', and every range has an end character.
int wildcard_valid(std::string_view pattern);
// 1 when `name` matches `pattern`. A null pattern or name, or a malformed pattern, gives 0; an
// empty name matches only an empty pattern.
int wildcard_match(const char* pattern, const char* name);
int wildcard_match(std::string_view pattern, std::string_view name);
// The match without the syntax check and the empty-name rule; a malformed set or a backquote
// at the end matches nothing.
int wildcard_match_unchecked(std::string_view pattern, std::string_view name);

}  // namespace veldor
