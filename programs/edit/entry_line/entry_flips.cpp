// Flipping and rotating headings; see the header.
#include "entry_line/entry_flips.h"

#include "entry_line/entry_keys.h"

#include "indexdata/case_tables.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/sort_letter.h"
#include "indexdata/word_lists.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veldor {

namespace {

// What was taken out of the second heading, and the side of the first heading it is joined to. The
// text is empty when nothing was taken.
struct FlipPrefix {
    std::string text;
    bool trailing = false;
};

// The first ignored word (of those an intelligent flip tries) that begins or ends `heading`,
// moved out of it.
FlipPrefix take_ignored_word(std::string& heading)
{
    FlipPrefix prefix;
    // Bounded by the list as well as by the limit, as the words are fetched by number, counted
    // from 1. The first that matches ends the search.
    const int tries = std::min(intelligent_flip_limit, ignored_words_count(ignored_words));
    for (int n = 1; n <= tries; ++n) {
        const std::string_view word = ignored_words_get(ignored_words, n);
        if (word.empty())
            continue;
        // The words are kept with a space on each side: " of ".
        if (take_leading_word(heading, word.substr(1), prefix.text))
            break;
        // Only the space towards the heading is kept: " of " is looked for as "of " at the start
        // and as " of" at the end.
        const std::string_view tail = word.ends_with(' ') ? word.substr(0, word.size() - 1) : word;
        if (cut_trailing_word(heading, tail, prefix.text)) {
            prefix.trailing = true;
            break;
        }
    }
    return prefix;
}

FlipPrefix take_flip_prefix(std::string& heading)
{
    // The see-also text comes first; ignored words are tried only when it does not match.
    FlipPrefix prefix;
    std::string_view see_also = SEE_TEXT;
    if (see_also.starts_with(' '))
        see_also.remove_prefix(1);
    if (take_leading_word(heading, see_also, prefix.text))
        return prefix;
    if (INTELIFLIP)
        return take_ignored_word(heading);
    return prefix;
}

// A capital first letter of the first heading makes the second's a capital, and the first's
// goes lower case when the second's was.
void carry_capital(std::string& h1, std::string& h2, std::size_t h2_letter)
{
    const std::ptrdiff_t h1_letter = first_sort_letter(h1);
    if (h1_letter == NO_POSITION)
        return;
    const auto byte = [](char c) { return static_cast<std::uint8_t>(c); };
    char& first = h1[static_cast<std::size_t>(h1_letter)];
    char& second = h2[h2_letter];
    // Read before the second letter is overwritten. "Apple" and "banana" become "apple" and
    // "Banana"; asked afterwards, the second would already be a capital and the first would keep
    // its own.
    const bool second_was_lower = is_lower_case(byte(second)) != 0;
    if (is_upper_case(byte(first)))
        second = static_cast<char>(to_upper(byte(second)));
    if (second_was_lower)
        first = static_cast<char>(to_lower(byte(first)));
}

}  // namespace

bool take_leading_word(std::string& heading, std::string_view word, std::string& prefix)
{
    if (word.empty() || word.size() > FLIP_PREFIX_LIMIT || !heading.starts_with(word))
        return false;
    prefix.assign(word);
    heading.erase(0, word.size());
    return true;
}

bool cut_trailing_word(std::string& heading, std::string_view word, std::string& prefix)
{
    if (word.empty() || word.size() > FLIP_PREFIX_LIMIT || !heading.ends_with(word))
        return false;
    prefix.assign(word);
    heading.resize(heading.size() - word.size());
    return true;
}

int flip_headings(const EntryHeadings& entry, bool half, std::string& text)
{
    // at() throws when the entry has fewer than two headings, so callers must have both.
    std::string h1 = entry.headings.at(0);
    std::string h2 = entry.headings.at(1);
    const FlipPrefix prefix = take_flip_prefix(h2);
    // Looked up after the prefix is gone, so the position fits the shortened heading.
    const std::ptrdiff_t h2_letter = first_sort_letter(h2);
    if (h2_letter == NO_POSITION)
        return MSG_UNFLIPPABLE_ENTRY;
    if (FLIP_CAP)
        carry_capital(h1, h2, static_cast<std::size_t>(h2_letter));
    if (half) {
        text = h2;
        return 1;
    }
    // With "of" as an ignored word and FLIP_CAP off, "Battles" and "of Rome" give "Rome, of
    // Battles", while "Cooking" and "history of" give "history, Cooking of".
    text = h2 + ", " + (prefix.trailing ? h1 + prefix.text : prefix.text + h1);
    return 1;
}

std::vector<std::string> rotate_headings(std::vector<std::string> headings, int start, int stop)
{
    const auto first = headings.begin() + (start - 1);
    // With A, B, C, D, start 2 and stop 4, the range B, C, D turns by one place and the result is
    // A, C, D, B.
    std::rotate(first, first + 1, headings.begin() + stop);
    return headings;
}

}  // namespace veldor
