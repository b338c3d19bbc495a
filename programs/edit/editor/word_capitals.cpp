// Capital letters for the words of a heading field; see the header.
#include "editor/word_capitals.h"

#include "indexdata/sort_letter.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_properties.h"
#include "indexdata/word_lists.h"

namespace veldor {

namespace {

// Puts capitals on words within one comma-delimited field, changing the string in place.
// capitalise_words takes the field from field_bounds, moves to its first sort letter, then repeats
// word_end, the ignored-word test and a skip over blanks until the field ends or the key calls for
// a single change. Offsets stay valid throughout, because one UTF-16 unit replaces another.
constexpr int IGNORED_WORD_CODE_PAGE = 850;

int length_of(std::u16string_view text) { return static_cast<int>(text.size()); }

char16_t at(std::u16string_view text, int p) { return text[static_cast<std::size_t>(p)]; }

// A letter: a character with two cases, or one built on an ASCII letter.
bool is_letter(char16_t c)
{
    if (unicode_lower(c) != unicode_upper(c))
        return true;
    const std::uint32_t base = unicode_base_letter(c);
    return (base >= 'a' && base <= 'z') || (base >= 'A' && base <= 'Z');
}

// The end of a brace group opened at `p`: after its closing brace, or the text's end.
int past_braces(std::u16string_view text, int p, int end)
{
    // The caller stands on the opening brace, so depth reaches 1 before a closing brace can bring
    // it to 0. A group left open runs to `end`.
    int depth = 0;
    for (; p < end; ++p) {
        if (at(text, p) == u'{')
            ++depth;
        else if (at(text, p) == u'}' && --depth == 0)
            return p + 1;
    }
    return end;
}

int word_end(std::u16string_view text, int p, int end)
{
    // Blanks inside braces are jumped over: in "and{x y} more" the word ends at 8.
    while (p < end && at(text, p) != u' ')
        p = at(text, p) == u'{' ? past_braces(text, p, end) : p + 1;
    return p;
}

}  // namespace

std::pair<int, int> field_bounds(std::u16string_view text, int offset)
{
    int start = 0;
    int depth = 0;
    for (int p = 0; p < length_of(text); ++p) {
        const char16_t c = at(text, p);
        if (c == u'{')
            ++depth;
        else if (c == u'}' && depth > 0)
            --depth;
        else if (c == u',' && depth == 0) {
            // Commas before the offset only move the start. For "apple, pie, 5" and offset 8, the
            // comma at 5 sets start to 6 and the one at 10 gives {6, 10}.
            if (p >= offset)
                return {start, p};
            start = p + 1;
        }
    }
    return {start, length_of(text)};
}

int is_not_ignored_word(std::u16string_view word)
{
    std::size_t n = 0;
    while (n < word.size() &&
           (is_letter(word[n]) || ((word[n] == u'-' || word[n] == u'\'') &&
                                   n + 1 < word.size() && is_letter(word[n + 1]))))
        ++n;
    word = word.substr(0, n);
    for (int i = 1; i <= ignored_words_count(ignored_words); ++i) {
        std::string_view entry = ignored_words_get(ignored_words, i);
        // The leading blank must go before the cut at the first blank below, or " of " would
        // become an empty word.
        if (entry.starts_with(' '))
            entry.remove_prefix(1);
        std::u16string ignored = codes_to_unicode(entry, IGNORED_WORD_CODE_PAGE);
        // With no blank left, find returns npos and the minimum keeps the full length.
        ignored.resize(std::min(ignored.find(u' '), ignored.size()));
        if (ignored == word)
            return 0;
    }
    return 1;
}

int capitalise_words(std::u16string& text, int offset, KeyCode key)
{
    const auto [start, end] = field_bounds(text, offset);
    int p = start;
    while (p < end && (at(text, p) == u',' || at(text, p) == u' '))
        ++p;
    const std::ptrdiff_t letter =
        first_sort_letter_wide(std::u16string_view(text).substr(static_cast<std::size_t>(p),
                                                                 static_cast<std::size_t>(end - p)));
    if (letter == NO_POSITION)
        return -1;
    p += static_cast<int>(letter);
    // Measured on the whole text, not the field: in "roses, the war" it is 0, so "the" at 7 gets
    // no exemption from the ignored words.
    const std::ptrdiff_t text_first = first_sort_letter_wide(text);
    int first_changed = -1;
    while (p < end) {
        const int after = word_end(text, p, end);
        const std::u16string_view word =
            std::u16string_view(text).substr(static_cast<std::size_t>(p),
                                             static_cast<std::size_t>(after - p));
        char16_t& first = text[static_cast<std::size_t>(p)];
        const auto upper = static_cast<char16_t>(unicode_upper(first));
        if (upper != first && (p == text_first || is_not_ignored_word(word))) {
            first = upper;
            if (first_changed < 0)
                first_changed = p;
            if (key == KEY_ALT_CTRL_L)
                break;
        }
        p = after;
        while (p < end && at(text, p) == u' ')
            ++p;
    }
    return first_changed;
}

}  // namespace veldor
