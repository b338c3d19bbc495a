/*
 * Puts a new number in place of the digits after each code-page control word of an RTF header. The
 * search walks from match to match while `from` marks where uncopied text starts, so the rest
 * passes through unchanged.
 */
#include "output/rtf_code_page.h"

#include <cctype>

namespace veldor {
namespace {

constexpr std::string_view CODE_PAGE_WORD = "\\ansicpg";

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the backslash at `at` begins a control word: an even number of backslashes stands
// before it.
bool begins_control_word(std::string_view text, std::size_t at)
{
    std::size_t before = 0;
    // In `\\ansicpg850` the second backslash has one before it, an odd count, so it is text.
    while (before < at && text[at - before - 1] == '\\')
        ++before;
    return before % 2 == 0;
}

}  // namespace

std::string naming_code_page(std::string_view header, int code_page)
{
    std::string named;
    named.reserve(header.size());
    std::size_t from = 0;
    for (std::size_t at = header.find(CODE_PAGE_WORD); at != std::string_view::npos;
         at = header.find(CODE_PAGE_WORD, at + 1)) {
        std::size_t digits = at + CODE_PAGE_WORD.size();
        if (!begins_control_word(header, at) || digits >= header.size() ||
            !is_digit(header[digits]))
            continue;
        named.append(header.substr(from, digits - from));
        named.append(std::to_string(code_page));
        while (digits < header.size() && is_digit(header[digits]))
            ++digits;
        from = digits;
    }
    named.append(header.substr(from));
    return named;
}

}  // namespace veldor
