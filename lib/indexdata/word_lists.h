#pragma once
// The word lists in memory: keyword lists (abbreviations expanded as entries are typed, kind
// 0, and changed words, which sort keys use in place of a text, kind 1) and the ignored words
// that sort keys leave out. Their files are in word_list_files.h, their screens in
// word_list_screens.h.

#include "console/string_list.h"
#include "indexdata/file_primitives.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr int KEYWORD_LIST_KEYWORDS = 0;
inline constexpr int KEYWORD_LIST_CHANGED_WORDS = 1;

// Pair n is key n with expansion n; only the pairs both lists hold count.
struct KeywordList {
    StringList keys;
    StringList expansions;
    int kind = KEYWORD_LIST_KEYWORDS;
};

struct IgnoredWordList {
    StringList words;
};

// The open index's keywords, the changed words of the sort, and the ignored words.
inline KeywordList keyword_table;
inline KeywordList changed_words{{}, {}, KEYWORD_LIST_CHANGED_WORDS};
inline IgnoredWordList ignored_words;

// What follows "; " on the first line of each kind's file, and of the ignored-word file.
inline constexpr std::size_t WORD_LIST_DESCRIPTION_SIZE = 256;
inline std::array<std::string, 2> keyword_list_description = {"; default", "; default"};
inline std::string ignored_words_description = "; Default";

void reset_word_lists();

void keyword_list_create(KeywordList& list, int kind);
void keyword_list_destroy(KeywordList& list);
// Appends the pair when no pair has this key yet (exact comparison). 1 added, 0 present.
int keyword_list_add(KeywordList& list, std::string_view key, std::string_view expansion);
int keyword_list_count(const KeywordList& list);
// Key n and expansion n (1-based); nullptr outside the pairs.
const std::string* keyword_list_key(const KeywordList& list, int n);
const std::string* keyword_list_expansion(const KeywordList& list, int n);
// Replaces, pair by pair in list order, every occurrence of the key in the `length`
// characters of `text` by its expansion (without allocating: sort keys are built so). 1, or
// -9 with the text as it was when a replacement would make it longer than RECSIZE.
int keyword_list_apply(const KeywordList& list, std::span<char, ENTRY_BUFFER_SIZE> text,
                       std::size_t& length);
// 1 when any key occurs in the text, else 0.
int keyword_list_any_in_text(const KeywordList& list, std::string_view text);

void ignored_words_create(IgnoredWordList& list);
void ignored_words_destroy(IgnoredWordList& list);
// Appends the word (duplicates too); 1.
int ignored_words_add(IgnoredWordList& list, std::string_view word);
int ignored_words_count(const IgnoredWordList& list);
// Word n (1-based); empty outside 1 to the count.
std::string_view ignored_words_get(const IgnoredWordList& list, int n);

}  // namespace veldor
