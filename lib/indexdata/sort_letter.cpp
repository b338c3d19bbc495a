#include "indexdata/sort_letter.h"

#include "indexdata/entry_structure.h"
#include "sortmerge/collation_tables.h"

#include <cstdint>

namespace veldor {

std::ptrdiff_t skip_markup_prefix(std::string_view text)
{
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = at;
        while (at < text.size() && (text[at] == '^' || text[at] == '\\' || text[at] == '~'))
            ++at;
        if (at == text.size())
            return NO_POSITION;
        if (text[at] == '{') {
            const std::size_t close = text.find('}', at);
            if (close == std::string_view::npos)
                return NO_POSITION;
            at = close + 1;
        }
        if (at < text.size() && (text[at] == '`' || text[at] == '"'))
            ++at;
        if (at == text.size())
            return NO_POSITION;
        if (at == start)
            return static_cast<std::ptrdiff_t>(at);
    }
}

std::ptrdiff_t first_sort_letter(std::string_view text)
{
    const std::ptrdiff_t at = skip_markup_prefix(text);
    if (at == NO_POSITION)
        return NO_POSITION;
    const auto c = static_cast<std::uint8_t>(text[static_cast<std::size_t>(at)]);
    const std::uint8_t letter = FIRST_LETTER_TABLE[c];
    if (letter < 'A' || letter > '[')
        return NO_POSITION;
    if (letter == '[' && text.size() == 1 && !lone_query_has_batch)
        return NO_POSITION;
    return at;
}

}  // namespace veldor
