#pragma once
// What a search compares, set from the search mode before every command of the inspect screen:
// how entry copies and search texts are folded (case, diacritics), how a text is found anywhere
// in an entry, and how one is matched at an entry's start. Plain text or a wildcard pattern, case
// ignored or respected; the group tests use the same functions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor {

// Folds a text in place and returns it.
using SearchFoldFn = std::string& (*)(std::string& text);
// The length of the first match of `search` in `text` (0 when none), its start in `start`.
using SearchFindFn = std::size_t (*)(std::string_view text, std::string_view search,
                                     std::size_t& start);
// The length of a match of `search` that begins at the start of `text`, else 0.
using SearchPrefixFn = std::size_t (*)(std::string_view text, std::string_view search);

// Upper-cased through the code page's case table (diacritics dropped first when
// IGNORE_DIACRITICS is on).
std::string& fold_ignore_case(std::string& text);
// Left alone (diacritics dropped when IGNORE_DIACRITICS is on).
std::string& fold_keep_case(std::string& text);
// Accented letters replaced by their base letters, through the console code page and its
// replacement codes; the text stays within one entry's length.
std::string& strip_diacritics(std::string& text);
std::size_t find_plain(std::string_view text, std::string_view search, std::size_t& start);
std::size_t match_plain_prefix(std::string_view text, std::string_view search);
std::size_t find_pattern(std::string_view text, std::string_view search, std::size_t& start);
std::size_t match_pattern_prefix(std::string_view text, std::string_view search);

// An entry folded as the search mode folds it, with where each folded byte came from in the
// entry as written, so that a match found in the folded text is shown and replaced where it
// stands: with diacritics dropped a letter with its accent code ("e{[']}") folds to one byte.
struct FoldedText {
    std::string text;
    // For each byte of `text`, the span of the entry's bytes it was folded from: a letter with
    // its code, a code alone, or one byte.
    std::vector<std::size_t> from;
    std::vector<std::size_t> to;
    // False when the entry holds codes that fold only together with what stands beside them
    // (a ligature after two letters, a code without braces): `text` then folds those bytes one
    // by one, which still places every match it holds, but differs from the entry's whole fold.
    bool traced = true;
    // The entry's span that folded bytes [start, start + length) came from.
    std::pair<std::size_t, std::size_t> entry_span(std::size_t start, std::size_t length) const;
    // The first folded byte that comes from the entry's byte `at` or later.
    std::size_t folded_position(std::size_t at) const;
};
FoldedText fold_with_origins(std::string_view text);

inline SearchFoldFn search_fold_fn = fold_ignore_case;
inline SearchFindFn search_find_fn = find_plain;
inline SearchPrefixFn search_prefix_fn = match_plain_prefix;
inline std::int16_t search_respects_case = 0;

// The folded text of the last "+" or "-" search, which "+" or "-" alone looks for again.
inline std::string last_find_text;
// The replace text of the last replace, as typed.
inline std::string last_replace_text;
// Where the next step of a search begins.
inline std::int32_t search_next_entry = 0;

// The functions of search mode `mode` (0 to 3; any other counts as 0).
void set_search_functions(int mode);

inline void reset_search_functions()
{
    set_search_functions(0);
    last_find_text.clear();
    last_replace_text.clear();
    search_next_entry = 0;
}

}  // namespace veldor
