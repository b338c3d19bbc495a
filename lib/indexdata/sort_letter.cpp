#include "indexdata/sort_letter.h"

#include "indexdata/entry_scan.h"
#include "indexdata/unicode_codes.h"
#include "sortmerge/collation_tables.h"

#include <cstdint>
#include <optional>

namespace veldor {

namespace {

using entry_scan::View;

template <typename Char>
std::ptrdiff_t skip_markup_prefix_in(View<Char> text)
{
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = at;
        at = entry_scan::skip_markup_chars(text, at);
        if (at == text.size())
            return NO_POSITION;
        if (text[at] == Char('{')) {
            const std::size_t close = text.find(Char('}'), at);
            if (close == View<Char>::npos)
                return NO_POSITION;
            at = close + 1;
        }
        if (at < text.size() && (text[at] == Char('`') || text[at] == Char('"')))
            ++at;
        if (at == text.size())
            return NO_POSITION;
        if (at == start)
            return static_cast<std::ptrdiff_t>(at);
    }
}

// The byte by which a wide character is filed: its byte in the code page when it has one, else
// the first character of its replacement code; none without either.
std::optional<std::uint8_t> filing_byte(char16_t c)
{
    if (c < 128)
        return static_cast<std::uint8_t>(c);
    if (const int byte = cp_byte_of_unicode(c))
        return static_cast<std::uint8_t>(byte);
    if (const char* code = unicode_code_text(-static_cast<int>(c)); code && *code)
        return static_cast<std::uint8_t>(*code);
    return std::nullopt;
}

// Whether the character at `at`, filed as `byte`, counts for sorting.
bool counts_for_sorting(std::uint8_t byte, std::size_t text_size)
{
    const std::uint8_t letter = FIRST_LETTER_TABLE[byte];
    if (letter < 'A' || letter > '[')
        return false;
    return letter != '[' || text_size != 1 || lone_query_has_batch;
}

}  // namespace

std::ptrdiff_t skip_markup_prefix(std::string_view text) { return skip_markup_prefix_in(text); }

std::ptrdiff_t skip_markup_prefix_wide(std::u16string_view text)
{
    return skip_markup_prefix_in(text);
}

std::ptrdiff_t first_sort_letter(std::string_view text)
{
    const std::ptrdiff_t at = skip_markup_prefix(text);
    if (at == NO_POSITION)
        return NO_POSITION;
    const auto byte = static_cast<std::uint8_t>(text[static_cast<std::size_t>(at)]);
    return counts_for_sorting(byte, text.size()) ? at : NO_POSITION;
}

std::ptrdiff_t first_sort_letter_wide(std::u16string_view text)
{
    const std::ptrdiff_t at = skip_markup_prefix_wide(text);
    if (at == NO_POSITION)
        return NO_POSITION;
    const std::optional<std::uint8_t> byte = filing_byte(text[static_cast<std::size_t>(at)]);
    return byte && counts_for_sorting(*byte, text.size()) ? at : NO_POSITION;
}

}  // namespace veldor
