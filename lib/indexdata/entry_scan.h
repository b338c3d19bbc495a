#pragma once
// The small scans over an entry's text, written once for 8-bit text and for the 16-bit text of
// the wide editors. The named functions (skip_brace_group and skip_brace_group_wide, ...) are
// their entry points; the code that has both widths itself calls these templates.

#include "indexdata/message_codes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace veldor {

// A position that is not there: no such character, part or field.
inline constexpr std::ptrdiff_t NO_POSITION = -1;

}  // namespace veldor

namespace veldor::entry_scan {

template <typename Char>
using View = std::basic_string_view<Char>;

// The character's code: a byte 0 to 255, or a 16-bit value.
template <typename Char>
constexpr std::uint32_t code_of(Char c)
{
    return static_cast<std::make_unsigned_t<Char>>(c);
}

template <typename Char>
constexpr bool is_markup(Char c)
{
    return c == Char('^') || c == Char('\\') || c == Char('~');
}

template <typename Char>
constexpr bool is_digit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// From the '{' at `open`: the position of the group's '}', or the message of a malformed group
// (MSG_UNMATCHED_OPEN_BRACE, MSG_NESTED_BRACES, MSG_UNMATCHED_..._IN_BRACES). Braces do not
// nest, and a group must close the markup it opens (\ is tested first, then ^, then ~).
template <typename Char>
std::ptrdiff_t skip_brace_group(View<Char> text, std::size_t open)
{
    bool caret = false;
    bool backslash = false;
    bool tilde = false;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const Char c = text[i];
        if (c == Char('{'))
            return MSG_NESTED_BRACES;
        if (c == Char('}')) {
            if (backslash)
                return MSG_UNMATCHED_BACKSLASH_IN_BRACES;
            if (caret)
                return MSG_UNMATCHED_CARET_IN_BRACES;
            if (tilde)
                return MSG_UNMATCHED_TILDE_IN_BRACES;
            return static_cast<std::ptrdiff_t>(i);
        }
        caret ^= c == Char('^');
        backslash ^= c == Char('\\');
        tilde ^= c == Char('~');
    }
    return MSG_UNMATCHED_OPEN_BRACE;
}

// From the '}' at `close`: the position of the '{' that opens its group (the text before the
// group ends there), or NO_POSITION when no '{' stands before it.
template <typename Char>
std::ptrdiff_t skip_brace_back(View<Char> text, std::size_t close)
{
    const std::size_t open = text.rfind(Char('{'), close);
    return open == View<Char>::npos ? NO_POSITION : static_cast<std::ptrdiff_t>(open);
}

// The end of the text before its trailing markup characters and brace groups.
template <typename Char>
std::size_t skip_trailing_markup(View<Char> text)
{
    std::size_t end = text.size();
    while (end > 0) {
        if (is_markup(text[end - 1])) {
            --end;
        } else if (text[end - 1] == Char('}')) {
            const std::ptrdiff_t open = skip_brace_back(text, end - 1);
            if (open == NO_POSITION)
                break;
            end = static_cast<std::size_t>(open);
        } else {
            break;
        }
    }
    return end;
}

// The first position from `from` that is not ^, \ or ~.
template <typename Char>
std::size_t skip_markup_chars(View<Char> text, std::size_t from)
{
    while (from < text.size() && is_markup(text[from]))
        ++from;
    return from;
}

}  // namespace veldor::entry_scan
