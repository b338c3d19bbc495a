#include "indexdata/entry_structure.h"

namespace veldor {

namespace {

template <typename Char>
bool is_digit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

template <typename Char>
bool is_markup(Char c)
{
    return c == Char('^') || c == Char('\\') || c == Char('~');
}

// The end of the text before trailing markup characters and brace groups.
template <typename Char>
std::size_t skip_trailing_markup(std::basic_string_view<Char> text)
{
    std::size_t end = text.size();
    while (end > 0) {
        if (is_markup(text[end - 1])) {
            --end;
        } else if (text[end - 1] == Char('}')) {
            const auto open = text.rfind(Char('{'), end - 1);
            if (open == std::basic_string_view<Char>::npos)
                break;
            end = open;
        } else {
            break;
        }
    }
    return end;
}

template <typename Char>
std::ptrdiff_t find_page_refs_in(std::basic_string_view<Char> text, std::ptrdiff_t& last_comma,
                                 int& error)
{
    last_comma = NO_POSITION;
    error = 0;
    const std::size_t end = skip_trailing_markup(text);
    if (end == 0 || !is_digit(text[end - 1]))
        return NO_POSITION;
    std::size_t stop = end;
    while (stop > 0) {
        const Char c = text[stop - 1];
        if (c == Char('}')) {
            const auto open = text.rfind(Char('{'), stop - 1);
            if (open == std::basic_string_view<Char>::npos)
                break;
            stop = open;
            continue;
        }
        if (is_digit(c) || c == Char('-') || c == Char('|') || c == Char(' ') ||
            c == Char(',') || c == Char('.') || is_markup(c)) {
            --stop;
            continue;
        }
        break;
    }
    bool in_braces = false;
    for (std::size_t i = stop; i < text.size(); ++i) {
        const Char c = text[i];
        if (c == Char('{'))
            in_braces = true;
        else if (c == Char('}'))
            in_braces = false;
        else if (!in_braces && c == Char(','))
            last_comma = static_cast<std::ptrdiff_t>(i);
        else if (!in_braces && c == Char(' '))
            return static_cast<std::ptrdiff_t>(i);
    }
    last_comma = NO_POSITION;
    return NO_POSITION;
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

}  // namespace veldor
