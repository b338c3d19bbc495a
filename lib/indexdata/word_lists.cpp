/*
 * Holds the keyword, changed-word and ignored-word lists in memory and applies key-to-expansion
 * replacements to text. A keyword list is two string lists paired by 1-based position:
 * keyword_list_add appends to both, and the readers go by keyword_list_count, so that half a pair
 * is not seen. keyword_list_apply and keyword_list_any_in_text walk the pairs in list order. The
 * lists in use are globals from the header, which reset_word_lists puts back to their starting
 * state.
 */
#include "indexdata/word_lists.h"

#include "console/string_helpers.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <array>

namespace veldor {

void reset_word_lists()
{
    keyword_list_create(keyword_table, KEYWORD_LIST_KEYWORDS);
    keyword_list_create(changed_words, KEYWORD_LIST_CHANGED_WORDS);
    ignored_words_create(ignored_words);
    // Indexed by kind: element 0 is for the keywords, element 1 for the changed words.
    keyword_list_description = {"; default", "; default"};
    ignored_words_description = "; Default";
}

void keyword_list_create(KeywordList& list, int kind) { list = KeywordList{{}, {}, kind}; }

void keyword_list_destroy(KeywordList& list)
{
    string_list_free(list.keys);
    string_list_free(list.expansions);
}

int keyword_list_add(KeywordList& list, std::string_view key, std::string_view expansion)
{
    // 0 means the key is not there yet. A key that comes again leaves the first expansion in
    // force.
    if (string_list_find(list.keys, key) != 0)
        return 0;
    string_list_append(list.keys, key);
    string_list_append(list.expansions, expansion);
    return 1;
}

int keyword_list_count(const KeywordList& list)
{
    // The shorter list decides: two keys and one expansion count as 1, so the loops below can
    // dereference both halves of a pair.
    return std::min(string_list_count(list.keys), string_list_count(list.expansions));
}

const std::string* keyword_list_key(const KeywordList& list, int n)
{
    return n <= keyword_list_count(list) ? string_list_get(list.keys, n) : nullptr;
}

const std::string* keyword_list_expansion(const KeywordList& list, int n)
{
    return n <= keyword_list_count(list) ? string_list_get(list.expansions, n) : nullptr;
}

int keyword_list_apply(const KeywordList& list, std::span<char, ENTRY_BUFFER_SIZE> text,
                       std::size_t& length)
{
    // Worked on a copy, so that a replacement that does not fit leaves the text whole.
    std::array<char, ENTRY_BUFFER_SIZE> copy;
    // A length equal to the buffer size is refused too, as the terminating null needs a place.
    if (length >= copy.size())
        return MSG_TOO_LONG_IF_KEYWORDS_REPLACED;
    std::copy_n(text.begin(), length, copy.begin());
    copy[length] = '\0';
    std::size_t copy_length = length;
    for (int n = 1; n <= keyword_list_count(list); ++n)
        if (replace_all(copy, copy_length, *keyword_list_key(list, n),
                        *keyword_list_expansion(list, n)) != 0)
            return MSG_TOO_LONG_IF_KEYWORDS_REPLACED;
    // The extra character is the place of the terminating null.
    std::copy_n(copy.begin(), copy_length + 1, text.begin());
    length = copy_length;
    return 1;
}

int keyword_list_any_in_text(const KeywordList& list, std::string_view text)
{
    for (int n = 1; n <= keyword_list_count(list); ++n)
        if (text.find(*keyword_list_key(list, n)) != std::string_view::npos)
            return 1;
    return 0;
}

void ignored_words_create(IgnoredWordList& list) { list = {}; }

void ignored_words_destroy(IgnoredWordList& list) { string_list_free(list.words); }

int ignored_words_add(IgnoredWordList& list, std::string_view word)
{
    string_list_append(list.words, word);
    return 1;
}

int ignored_words_count(const IgnoredWordList& list) { return string_list_count(list.words); }

std::string_view ignored_words_get(const IgnoredWordList& list, int n)
{
    const std::string* word = string_list_get(list.words, n);
    // The view points into the list's own string, so it holds only while that string is left
    // alone.
    return word ? std::string_view(*word) : std::string_view();
}

}  // namespace veldor
