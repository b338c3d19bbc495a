#include "indexdata/word_lists.h"

#include "console/string_helpers.h"

#include <algorithm>
#include <array>

namespace veldor {

int keyword_list_apply(const KeywordList& list, std::span<char, ENTRY_BUFFER_SIZE> text,
                       std::size_t& length)
{
    // Worked on a copy, so that a replacement that does not fit leaves the text whole.
    std::array<char, ENTRY_BUFFER_SIZE> copy;
    if (length >= copy.size())
        return -1;
    std::copy_n(text.begin(), length, copy.begin());
    copy[length] = '\0';
    std::size_t copy_length = length;
    for (const auto& [word, replacement] : list.pairs)
        if (replace_all(copy, copy_length, word, replacement) != 0)
            return -1;
    std::copy_n(copy.begin(), copy_length + 1, text.begin());
    length = copy_length;
    return 0;
}

int ignored_words_count() { return static_cast<int>(ignored_words.words.size()); }

std::string_view ignored_words_get(int n)
{
    if (n < 1 || n > ignored_words_count())
        return {};
    return ignored_words.words[static_cast<std::size_t>(n - 1)];
}

int keyword_list_add(KeywordList& list, std::string_view key, std::string_view replacement)
{
    for (const auto& [k, r] : list.pairs)
        if (k == key && r == replacement)
            return 0;
    list.pairs.emplace_back(key, replacement);
    return 1;
}

}  // namespace veldor
