#pragma once
// The files of the word lists. Each is a text file (CR LF on disk):
//   "; " and the list's description
//   the number of items, in decimal
//   one item a line: keyword lists "key<TAB>expansion", code pairs "start<TAB>end", ignored
//   words the word alone.
// Keyword and ignored-word files are in the Windows (ANSI) code page: their texts are turned
// into it when written and back into console text (with replacement codes) when read. Code
// pairs are written as they are.
//
// Reading adds to the list what it does not hold yet (by key, start code or word) and stops at
// the first line that is not an item; what was read so far stays. Saving writes a new file
// that replaces the old one only when all of it was written.

#include "indexdata/code_pairs.h"
#include "indexdata/file_primitives.h"
#include "indexdata/word_lists.h"
#include "platform/files.h"

#include <string_view>

namespace veldor {

// The longest line each reader takes, without its line end. A keyword line holds a key and an
// expansion of up to an entry's length each; a code-pair line the longest pair the pair editor
// lets through (a start code of 48 and an end code of 39 characters); a description 254
// characters; an ignored word 79.
inline constexpr std::size_t KEYWORD_LINE_CHARS = 2 * ENTRY_BUFFER_SIZE - 1;
inline constexpr std::size_t CODE_PAIR_LINE_CHARS = 48 + 1 + 39;
inline constexpr std::size_t DESCRIPTION_LINE_CHARS = 254;
inline constexpr std::size_t IGNORED_WORD_LINE_CHARS = 79;

// Loading: 0 when read whole or when the file does not exist (the list unchanged); -1 when it
// could not be opened or ended early, a line had no TAB or the count was not a number.
int keyword_list_load(KeywordList& list, std::string_view path);
int ignored_words_load(IgnoredWordList& list, std::string_view path);
int code_pairs_load(CodePairList& list, std::string_view path);

// Reading an open file, which is closed afterwards: 0 or -1 as above.
int keyword_list_read(KeywordList& list, plat::fs::Stream& stream);
int ignored_words_read(IgnoredWordList& list, plat::fs::Stream& stream);
int code_pairs_read(CodePairList& list, plat::fs::Stream& stream);

// Saving: 0, or -1 (the old file stays) when the file could not be written whole or a text
// has no ANSI form of an entry's length.
int keyword_list_save(const KeywordList& list, std::string_view path);
int ignored_words_save(const IgnoredWordList& list, std::string_view path);
int code_pairs_save(const CodePairList& list, std::string_view path);

}  // namespace veldor
