#pragma once
// Capital letters for the words of one heading field of an entry being typed, as titles have
// them: the first word always, every other word unless it is one of the ignored words ("of",
// "the" ...), which stay as typed.

#include "console/key_codes.h"

#include <string>
#include <string_view>
#include <utility>

namespace veldor {

// The comma-separated field, outside braces, that holds `offset`: its start, and its end (the
// comma after it or the end of the text).
std::pair<int, int> field_bounds(std::u16string_view text, int offset);

// 0 when the word (its letters, and hyphens and apostrophes followed by a letter) equals an
// ignored word exactly, case kept; else 1.
int is_not_ignored_word(std::u16string_view word);

// In the field that holds `offset`, from its first sort letter word by word: a word's first
// character becomes upper case when the word is the first of the whole text or not an ignored
// word. KEY_ALT_CTRL_L stops after the first word so changed, KEY_ALT_CTRL_SHIFT_L goes on to
// the field's end. Words end at a space; text in braces belongs to its word. Returns the
// offset of the first character changed, -1 when none was.
int capitalise_words(std::u16string& text, int offset, KeyCode key);

}  // namespace veldor
