#include "indexdata/entry_structure.h"

#include "indexdata/case_tables.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_refs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

namespace veldor {

namespace {

// Where a hypertext entry's page references begin.
constexpr std::string_view link_opener = "<a href=\"";

using entry_scan::code_of;
using entry_scan::is_digit;
using entry_scan::is_markup;
using entry_scan::View;

// The byte of a character; characters beyond the 8-bit range have none that matters here.
template <typename Char>
std::uint8_t byte_of(Char c)
{
    const std::uint32_t code = code_of(c);
    return code <= 0xFF ? static_cast<std::uint8_t>(code) : std::uint8_t{0x01};
}

template <typename Char>
bool is_roman_digit(Char c)
{
    return NO_ROMAN == 0 && code_of(c) <= 0xFF && roman_digit_value(to_upper(byte_of(c))) != 0;
}

// Whether the run of roman digits text[first..last] is a valid roman page. The rule reads the
// numeral and at most the two characters after it, so a wide text is narrowed that far only.
template <typename Char>
bool is_roman_page_at(View<Char> text, std::size_t first, std::size_t last)
{
    const std::size_t end = std::min(text.size(), last + 3);
    if constexpr (std::is_same_v<Char, char>) {
        return is_roman_page(text.substr(first, end - first)) != 0;
    } else {
        std::string narrow;
        for (std::size_t i = first; i < end; ++i)
            narrow.push_back(static_cast<char>(byte_of(text[i])));
        return is_roman_page(narrow) != 0;
    }
}

// The first character of the run of roman digits that ends at `last`.
template <typename Char>
std::size_t roman_run_start(View<Char> text, std::size_t last)
{
    std::size_t first = last;
    while (first > 0 && is_roman_digit(text[first - 1]))
        --first;
    return first;
}

// What scanning back over a roman digit run decides.
enum class RunVerdict { abbreviation, word, invalid, page };

template <typename Char>
RunVerdict examine_roman_run(View<Char> text, std::size_t last, std::size_t& first)
{
    // A numeral followed by '.' and then something a page reference would not have is an
    // abbreviation ("vol."), which ends the search.
    if (last + 2 <= text.size() && text[last + 1] == Char('.')) {
        const Char next = last + 2 < text.size() ? text[last + 2] : Char(0);
        if (!(next == Char('\\') || next == Char('^') || next == Char('{') ||
              is_roman_digit(next) || is_digit(next)))
            return RunVerdict::abbreviation;
    }
    first = roman_run_start(text, last);
    if (first > 0 && is_alnum_char(byte_of(text[first - 1])))
        return RunVerdict::word;
    return is_roman_page_at(text, first, last) ? RunVerdict::page : RunVerdict::invalid;
}

// Whether the brace group text[open..close] is the replacement code of a character the code
// page lacks ("{[x4e2d]}", "{[;;]}").
template <typename Char>
bool is_replacement_code(View<Char> text, std::size_t open, std::size_t close)
{
    return close >= open + 3 && text[open + 1] == Char('[') && text[close - 1] == Char(']');
}

// Whether a digit stands next to the brace group text[open..close], markup and other brace
// groups between them left aside.
template <typename Char>
bool next_to_a_digit(View<Char> text, std::size_t open, std::size_t close)
{
    std::size_t before = open;
    while (before > 0) {
        const Char c = text[before - 1];
        if (is_markup(c)) {
            --before;
        } else if (c == Char('}')) {
            const std::ptrdiff_t group = entry_scan::skip_brace_back(text, before - 1);
            if (group == NO_POSITION)
                break;
            before = static_cast<std::size_t>(group);
        } else {
            break;
        }
    }
    if (before > 0 && is_digit(text[before - 1]))
        return true;
    std::size_t after = close + 1;
    while (after < text.size()) {
        if (is_markup(text[after])) {
            ++after;
        } else if (text[after] == Char('{')) {
            const std::size_t group = text.find(Char('}'), after);
            if (group == View<Char>::npos)
                break;
            after = group + 1;
        } else {
            break;
        }
    }
    return after < text.size() && is_digit(text[after]);
}

// A character the code page lacks, typed at the end of a heading, is stored as its replacement
// code: the code is a word of the heading ("Wok {[x4e2d]}, 5"), unless it is attached to a page
// number, as a note on it ("12{[x2020]}").
template <typename Char>
bool ends_the_page_scan(View<Char> text, std::size_t open, std::size_t close)
{
    return is_replacement_code(text, open, close) && !next_to_a_digit(text, open, close);
}

template <typename Char>
std::ptrdiff_t hypertext_page_refs(View<Char> text, std::ptrdiff_t& last_comma)
{
    std::basic_string<Char> opener;
    for (char c : link_opener)
        opener.push_back(static_cast<Char>(c));
    const std::size_t at = text.find(opener);
    if (at == View<Char>::npos)
        return NO_POSITION;
    const std::size_t start = at > 0 && text[at - 1] == Char(' ') ? at - 1 : at;
    if (start > 0 && text[start - 1] == Char(','))
        last_comma = static_cast<std::ptrdiff_t>(start - 1);
    return static_cast<std::ptrdiff_t>(start);
}

template <typename Char>
std::ptrdiff_t find_page_refs_in(View<Char> text, std::ptrdiff_t& last_comma, int& error)
{
    last_comma = NO_POSITION;
    error = 0;
    if (HTML_INDEX != 0)
        return hypertext_page_refs(text, last_comma);

    const std::size_t end = entry_scan::skip_trailing_markup(text);
    if (end == 0)
        return NO_POSITION;
    const Char final = text[end - 1];
    if (!is_digit(final)) {
        if (!is_roman_digit(final) ||
            !is_roman_page_at(text, roman_run_start(text, end - 1), end - 1))
            return NO_POSITION;
    }

    // Back over the page references; `stop` ends as the position the scan stopped at, or -1
    // when it ran to the start of the text.
    std::ptrdiff_t stop = static_cast<std::ptrdiff_t>(end) - 1;
    while (stop >= 0) {
        const auto i = static_cast<std::size_t>(stop);
        const Char c = text[i];
        if (c == Char('}')) {
            const std::ptrdiff_t open = entry_scan::skip_brace_back(text, i);
            if (open == NO_POSITION || ends_the_page_scan(text, static_cast<std::size_t>(open), i))
                break;
            stop = open - 1;
            continue;
        }
        if (is_roman_digit(c)) {
            if (i == 0) {
                error = MSG_ONLY_PAGE_NUMBERS;
                return NO_POSITION;
            }
            std::size_t first = i;
            const RunVerdict verdict = examine_roman_run(text, i, first);
            if (verdict == RunVerdict::abbreviation)
                break;
            if (verdict == RunVerdict::invalid) {
                error = MSG_INVALID_ROMAN_NUMERAL;
                break;
            }
            if (verdict == RunVerdict::page) {
                // A numeral that opens the text leaves nothing before it but page numbers.
                if (first == 0) {
                    error = MSG_ONLY_PAGE_NUMBERS;
                    return NO_POSITION;
                }
                error = MSG_ROMAN_NUMERAL_FOUND;
            }
            stop = static_cast<std::ptrdiff_t>(first) - 1;
            continue;
        }
        if (is_digit(c) || c == Char('-') || c == Char('|') || c == Char(' ') ||
            c == Char(',') || c == Char('.') || is_markup(c)) {
            --stop;
            continue;
        }
        break;
    }

    // Forward from the character after the stop to the first space outside brace groups.
    bool in_braces = false;
    std::ptrdiff_t comma = NO_POSITION;
    for (auto i = static_cast<std::size_t>(stop + 1); i < text.size(); ++i) {
        const Char c = text[i];
        if (c == Char('{')) {
            in_braces = true;
        } else if (c == Char('}')) {
            in_braces = false;
        } else if (!in_braces && c == Char(',')) {
            comma = static_cast<std::ptrdiff_t>(i);
        } else if (!in_braces && c == Char(' ')) {
            last_comma = comma;
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return NO_POSITION;
}

template <typename Char>
int split_fields(std::basic_string<Char>& text, std::ptrdiff_t& page_part, bool& comma_cut,
                 Char delimiter)
{
    page_part = NO_POSITION;
    comma_cut = false;
    if (!loading_authority_table) {
        std::ptrdiff_t last_comma = NO_POSITION;
        int error = 0;
        page_part = find_page_refs_in(View<Char>(text), last_comma, error);
        if (page_part != NO_POSITION) {
            comma_cut = last_comma != NO_POSITION;
            text.resize(static_cast<std::size_t>(comma_cut ? last_comma : page_part));
        }
    }
    int delimiters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == Char('{')) {
            const std::ptrdiff_t close = entry_scan::skip_brace_group(View<Char>(text), i);
            if (close < 0)
                break;
            i = static_cast<std::size_t>(close);
        } else if (text[i] == delimiter) {
            text[i] = Char(0);
            ++delimiters;
        }
    }
    return delimiters + 1;
}

}  // namespace

std::ptrdiff_t find_page_refs(std::string_view text, std::ptrdiff_t& last_comma, int& error)
{
    return find_page_refs_in(text, last_comma, error);
}

std::ptrdiff_t find_page_refs_wide(std::u16string_view text, std::ptrdiff_t& last_comma,
                                   int& error)
{
    return find_page_refs_in(text, last_comma, error);
}

int split_entry_fields(std::string& text, std::ptrdiff_t& page_part, bool& comma_cut,
                       char delimiter)
{
    return split_fields(text, page_part, comma_cut, delimiter);
}

int split_entry_fields_wide(std::u16string& text, std::ptrdiff_t& page_part, bool& comma_cut,
                            char16_t delimiter)
{
    return split_fields(text, page_part, comma_cut, delimiter);
}

std::ptrdiff_t skip_brace_group(std::string_view text, std::size_t open)
{
    return entry_scan::skip_brace_group(text, open);
}

std::ptrdiff_t skip_brace_group_wide(std::u16string_view text, std::size_t open)
{
    return entry_scan::skip_brace_group(text, open);
}

std::ptrdiff_t skip_brace_back(std::string_view text, std::size_t close)
{
    return entry_scan::skip_brace_back(text, close);
}

std::ptrdiff_t skip_brace_back_wide(std::u16string_view text, std::size_t close)
{
    return entry_scan::skip_brace_back(text, close);
}

std::size_t skip_trailing_markup(std::string_view text)
{
    return entry_scan::skip_trailing_markup(text);
}

std::size_t skip_trailing_markup_wide(std::u16string_view text)
{
    return entry_scan::skip_trailing_markup(text);
}

bool is_markup_char(char c) { return is_markup(c); }

std::size_t skip_markup_chars(std::string_view text, std::size_t from)
{
    return entry_scan::skip_markup_chars(text, from);
}

std::size_t skip_markup_chars_wide(std::u16string_view text, std::size_t from)
{
    return entry_scan::skip_markup_chars(text, from);
}

std::ptrdiff_t find_outside_braces(std::string_view text, char c, int* error)
{
    if (error)
        *error = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            i = text.find('}', i);
            if (i == std::string_view::npos) {
                if (error)
                    *error = MSG_UNMATCHED_OPEN_BRACE;
                return NO_POSITION;
            }
        } else if (text[i] == c) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return NO_POSITION;
}

std::ptrdiff_t find_text_outside_braces(std::string_view text, std::string_view searched)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            i = text.find('}', i);
            if (i == std::string_view::npos)
                return -1;
        } else if (text.substr(i).starts_with(searched)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

void append_markup(std::string& text, std::string_view markup)
{
    if (!markup.empty() && (text.empty() || text.back() != markup.front()))
        text.append(markup);
}

void prepend_markup(std::string& text, std::string_view markup)
{
    if (!markup.empty() && (text.empty() || text.front() != markup.front()))
        text.insert(0, markup);
}

}  // namespace veldor
