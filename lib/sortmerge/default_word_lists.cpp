#include "sortmerge/default_word_lists.h"

#include "indexdata/word_lists.h"

namespace veldor {

void use_default_changed_words()
{
    changed_words = {};
    for (const auto& [word, replacement] : default_changed_words)
        changed_words.pairs.emplace_back(word, replacement);
}

void use_default_ignored_words()
{
    ignored_words = {};
    for (std::string_view word : default_ignored_words)
        ignored_words.words.emplace_back(word);
}

}  // namespace veldor
