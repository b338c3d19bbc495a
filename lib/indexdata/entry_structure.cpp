#include "indexdata/entry_structure.h"

namespace veldor {

namespace {

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool is_markup(char16_t c) { return c == u'^' || c == u'\\' || c == u'~'; }

// The end of the text before trailing markup characters and brace groups.
std::size_t skip_trailing_markup(std::u16string_view text)
{
    std::size_t end = text.size();
    while (end > 0) {
        if (is_markup(text[end - 1])) {
            --end;
        } else if (text[end - 1] == u'}') {
            const auto open = text.rfind(u'{', end - 1);
            if (open == std::u16string_view::npos)
                break;
            end = open;
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

// Roman page numbers are off unless the index asks for them; until they are supported here the
// scan knows arabic numbers, ranges and their punctuation.
std::ptrdiff_t find_page_refs_wide(std::u16string_view text, std::ptrdiff_t& last_comma,
                                   int& error)
{
    last_comma = NO_POSITION;
    error = 0;
    const std::size_t end = skip_trailing_markup(text);
    if (end == 0 || !is_digit(text[end - 1]))
        return NO_POSITION;
    std::size_t stop = end;
    while (stop > 0) {
        const char16_t c = text[stop - 1];
        if (c == u'}') {
            const auto open = text.rfind(u'{', stop - 1);
            if (open == std::u16string_view::npos)
                break;
            stop = open;
            continue;
        }
        if (is_digit(c) || c == u'-' || c == u'|' || c == u' ' || c == u',' || c == u'.' ||
            is_markup(c)) {
            --stop;
            continue;
        }
        break;
    }
    bool in_braces = false;
    for (std::size_t i = stop; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'{')
            in_braces = true;
        else if (c == u'}')
            in_braces = false;
        else if (!in_braces && c == u',')
            last_comma = static_cast<std::ptrdiff_t>(i);
        else if (!in_braces && c == u' ')
            return static_cast<std::ptrdiff_t>(i);
    }
    last_comma = NO_POSITION;
    return NO_POSITION;
}

}  // namespace veldor
