// The search mode's folding and matching; see the header.
#include "search/search_functions.h"

#include "indexdata/case_tables.h"
#include "console/screen.h"
#include "indexdata/pattern_matcher.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_properties.h"

#include <array>
#include <optional>

namespace veldor {

namespace {

// An entry's buffer: the longest text plus its terminator.
constexpr int ENTRY_BUFFER = 3005;

struct SearchFunctions {
    SearchFoldFn fold;
    SearchFindFn find;
    SearchPrefixFn prefix;
    std::int16_t respects_case;
};

constexpr std::array<SearchFunctions, 4> mode_functions = {{
    {fold_ignore_case, find_plain, match_plain_prefix, 0},
    {fold_keep_case, find_plain, match_plain_prefix, 1},
    {fold_ignore_case, find_pattern, match_pattern_prefix, 0},
    {fold_keep_case, find_pattern, match_pattern_prefix, 1},
}};

}  // namespace

std::string& strip_diacritics(std::string& text)
{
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
    if (length > 0 && match_start)
        start = *match_start;
    return length;
}

std::size_t match_pattern_prefix(std::string_view text, std::string_view search)
{
    return pattern_match_prefix(text, search);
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
