// Finding an entry's page references: the input (its first byte chooses roman numerals and
// hypertext on or off) is an entry. The 8-bit and the 16-bit forms must find the same part,
// which starts at a space inside the text, with the last comma before it.

#include "fuzz_support.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    if (size == 0)
        return 0;
    NO_ROMAN = static_cast<std::int16_t>(data[0] & 1);
    HTML_INDEX = static_cast<std::int16_t>((data[0] >> 1) & 1);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1,
                                std::min<std::size_t>(size - 1, 3004));
    std::u16string wide;
    for (char c : text)
        wide.push_back(static_cast<unsigned char>(c));

    std::ptrdiff_t comma = 0;
    std::ptrdiff_t wide_comma = 0;
    int error = 0;
    int wide_error = 0;
    const std::ptrdiff_t refs = find_page_refs(text, comma, error);
    fuzz::expect(find_page_refs_wide(wide, wide_comma, wide_error) == refs);
    fuzz::expect(comma == wide_comma && error == wide_error);
    if (refs != NO_POSITION) {
        fuzz::expect(refs < static_cast<std::ptrdiff_t>(text.size()));
        fuzz::expect(HTML_INDEX || text[static_cast<std::size_t>(refs)] == ' ');
        fuzz::expect(comma == NO_POSITION ||
                     (comma < refs && text[static_cast<std::size_t>(comma)] == ','));
    }
    return 0;
}
