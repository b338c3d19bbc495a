// The search mode's folding and matching; see the header.
#include "search/search_functions.h"

#include "indexdata/case_tables.h"
#include "console/screen.h"
#include "indexdata/pattern_matcher.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_properties.h"

#include <algorithm>
#include <array>
#include <optional>

namespace veldor {

namespace {

// An entry's buffer: the longest text plus its terminator.
constexpr int ENTRY_BUFFER = 3005;

// What one search mode uses, chosen together. find_plain and match_plain_prefix compare bytes
// exactly, so case is ignored only when entry and search text have both gone through `fold` first.
struct SearchFunctions {
    SearchFoldFn fold;
    SearchFindFn find;
    SearchPrefixFn prefix;
    std::int16_t respects_case;
};

// The row number is the search mode: odd rows keep case, rows 2 and 3 take patterns. The order
// must stay, since set_search_functions picks by position.
constexpr std::array<SearchFunctions, 4> mode_functions = {{
    {fold_ignore_case, find_plain, match_plain_prefix, 0},
    {fold_keep_case, find_plain, match_plain_prefix, 1},
    {fold_ignore_case, find_pattern, match_pattern_prefix, 0},
    {fold_keep_case, find_pattern, match_pattern_prefix, 1},
}};

}  // namespace

std::string& strip_diacritics(std::string& text)
{
    // The way through Unicode handles accents written as one code page byte and as a replacement
    // code alike. The result can be shorter than the text, so byte positions taken before the call
    // may no longer hold.
    std::u16string wide = codes_to_unicode(text, code_page);
    base_letters_wide(wide);
    std::string folded;
    int status = 0;
    unicode_to_codes(wide, folded, &status, ENTRY_BUFFER, nullptr);
    text = std::move(folded);
    return text;
}

std::string& fold_ignore_case(std::string& text)
{
    if (IGNORE_DIACRITICS)
        strip_diacritics(text);
    str_to_upper(text);
    return text;
}

std::string& fold_keep_case(std::string& text)
{
    if (IGNORE_DIACRITICS)
        strip_diacritics(text);
    return text;
}

std::size_t find_plain(std::string_view text, std::string_view search, std::size_t& start)
{
    // An empty search text counts as no match; without this test `find` would report position 0
    // and `start` would be overwritten. When nothing is found, `start` keeps the caller's value.
    const std::size_t at = search.empty() ? std::string_view::npos : text.find(search);
    if (at == std::string_view::npos)
        return 0;
    start = at;
    return search.size();
}

std::size_t match_plain_prefix(std::string_view text, std::string_view search)
{
    return !search.empty() && text.starts_with(search) ? search.size() : 0;
}

std::size_t find_pattern(std::string_view text, std::string_view search, std::size_t& start)
{
    std::optional<std::size_t> match_start;
    const std::size_t length = pattern_find(text, search, match_start);
    // `start` changes only for a match of some length whose place was reported.
    if (length > 0 && match_start)
        start = *match_start;
    return length;
}

std::size_t match_pattern_prefix(std::string_view text, std::string_view search)
{
    return pattern_match_prefix(text, search);
}

namespace {

// The end of the replacement code "{[...]}" that begins at `at`, or 0 when none does.
std::size_t code_end(std::string_view text, std::size_t at)
{
    if (text.substr(at, 2) != "{[")
        return 0;
    // The search begins behind the "{[". In "Dvor{[v]}ak" with `at` 4 the "]}" stands at 7 and the
    // end is 9. An unclosed code gives 0, so its bytes are folded singly.
    const std::size_t close = text.find("]}", at + 2);
    return close == std::string_view::npos ? 0 : close + 2;
}

std::string folded_copy(std::string_view text)
{
    std::string copy(text);
    search_fold_fn(copy);
    return copy;
}

// Every byte of a folded unit gets the span of the whole unit, which keeps `text`, `from` and `to`
// equally long. A unit that folds to nothing adds nothing.
void append_unit(FoldedText& folded, std::string_view unit_text, std::size_t from,
                 std::size_t to)
{
    folded.text += unit_text;
    folded.from.insert(folded.from.end(), unit_text.size(), from);
    folded.to.insert(folded.to.end(), unit_text.size(), to);
}

}  // namespace

std::pair<std::size_t, std::size_t> FoldedText::entry_span(std::size_t start,
                                                           std::size_t length) const
{
    if (text.empty())
        return {0, 0};
    // A start past the end is moved to the last folded byte, and a length of 0 counts as 1, so
    // both indexes below stay within the vectors.
    start = std::min(start, text.size() - 1);
    const std::size_t last = std::min(start + std::max<std::size_t>(length, 1), text.size()) - 1;
    return {from[start], to[last]};
}

std::size_t FoldedText::folded_position(std::size_t at) const
{
    // The binary search needs `from` in ascending order, which holds because units are appended
    // from left to right. A position inside a unit gives the next unit; one past the last gives
    // the size of `text`.
    return static_cast<std::size_t>(std::lower_bound(from.begin(), from.end(), at) - from.begin());
}

FoldedText fold_with_origins(std::string_view text)
{
    FoldedText folded;
    if (!IGNORE_DIACRITICS) {
        // Case folding keeps every byte where it is.
        folded.text = std::string(text);
        search_fold_fn(folded.text);
        for (std::size_t at = 0; at < folded.text.size(); ++at) {
            folded.from.push_back(at);
            folded.to.push_back(at + 1);
        }
        return folded;
    }
    // A code folds as one unit, and with the letter before it when it is that letter's accent
    // (the two fold differently together than apart); anything else byte by byte.
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t end = code_end(text, at)) {
            append_unit(folded, folded_copy(text.substr(at, end - at)), at, end);
            at = end;
            continue;
        }
        const std::string letter = folded_copy(text.substr(at, 1));
        // At the last byte `at + 1` equals the text's size, which substr still accepts, giving an
        // empty text and so no code.
        if (const std::size_t end = code_end(text, at + 1)) {
            const std::string together = folded_copy(text.substr(at, end - at));
            // If folding the pair gives the same as folding its parts, the code is no accent of
            // this letter: only the letter is added, and the next round takes the code as its own
            // unit.
            if (together != letter + folded_copy(text.substr(at + 1, end - at - 1))) {
                append_unit(folded, together, at, end);
                at = end;
                continue;
            }
        }
        append_unit(folded, letter, at, at + 1);
        ++at;
    }
    // Folding the whole entry once more shows whether the units missed a longer combination, as in
    // "ae{[ae]}", where the code belongs to two letters.
    folded.traced = folded.text == folded_copy(text);
    return folded;
}

void set_search_functions(int mode)
{
    const SearchFunctions& chosen =
        mode_functions[mode >= 0 && mode < 4 ? static_cast<std::size_t>(mode) : 0];
    search_fold_fn = chosen.fold;
    search_find_fn = chosen.find;
    search_prefix_fn = chosen.prefix;
    search_respects_case = chosen.respects_case;
}

}  // namespace veldor
