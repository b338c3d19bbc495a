#pragma once
// The changed-word list (pairs of a word and what it becomes in sort keys), the ignored-word
// list (words left out of sort keys) and the keyword list, in their simple form: plain lists in memory, filled by
// whoever loads them; the files and editors of the lists come with the lists' own work.

#include "indexdata/file_primitives.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor {

struct KeywordList {
    std::vector<std::pair<std::string, std::string>> pairs;
};

struct IgnoredWordList {
    std::vector<std::string> words;
};

inline KeywordList changed_words;
inline IgnoredWordList ignored_words;
// The index's keyword list: keywords and the texts they stand for.
inline KeywordList keywords;

inline void reset_word_lists()
{
    changed_words = {};
    ignored_words = {};
    keywords = {};
}

// Adds the pair unless the list holds it already. 1 added, 0 already present.
int keyword_list_add(KeywordList& list, std::string_view key, std::string_view replacement);

// Replaces, pair by pair in list order, every occurrence of the word in the `length`
// characters of `text` by its replacement (replace_all, without allocating). 0, or -1 with the
// text as it was when any replacement would make it longer than RECSIZE.
int keyword_list_apply(const KeywordList& list, std::span<char, ENTRY_BUFFER_SIZE> text,
                       std::size_t& length);

// The number of ignored words, and word n (1-based; empty outside 1 to the count).
int ignored_words_count();
std::string_view ignored_words_get(int n);

}  // namespace veldor
