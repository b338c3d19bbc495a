/*
 * Fills the changed and ignored word lists from the built-in arrays, calling create on each list
 * before adding its words in the order of the array.
 */
#include "sortmerge/default_word_lists.h"

#include "indexdata/word_lists.h"

namespace veldor {

void use_default_changed_words()
{
    keyword_list_create(changed_words, KEYWORD_LIST_CHANGED_WORDS);
    for (const auto& [word, replacement] : default_changed_words)
        keyword_list_add(changed_words, word, replacement);
}

void use_default_ignored_words()
{
    ignored_words_create(ignored_words);
    for (std::string_view word : default_ignored_words)
        ignored_words_add(ignored_words, word);
}

}  // namespace veldor
