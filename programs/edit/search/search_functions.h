#pragma once
// What a search compares, set from the search mode before every command of the inspect screen:
// how entry copies and search texts are folded (case, diacritics), how a text is found anywhere
// in an entry, and how one is matched at an entry's start. Plain text or a wildcard pattern, case
// ignored or respected; the group tests use the same functions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
