#include "indexdata/unicode_codes.h"

#include "platform/code_pages.h"

namespace veldor {

const std::array<AnsiCode, 10> ansi_code_table{{
    {"e{[$]}", 128},
    {"S{[v]}", 138},
    {"O{[E]}", 140},
    {"Z{[v]}", 142},
    {"s{[v]}", 154},
    {"o{[e]}", 156},
    {"z{[v]}", 158},
    {"Y{[\"]}", 159},
    {"{[;;]}", 147},
    {"{[::]}", 148},
}};

const char* ansi_code_text(std::uint8_t byte)
{
    for (const AnsiCode& entry : ansi_code_table)
        if (entry.byte == byte)
            return entry.code;
    return nullptr;
}

std::uint8_t ansi_to_cp(std::uint8_t byte)
{
    // Punctuation of the 1252 upper control range that 850 lacks, by its nearest look-alike.
    switch (byte) {
    case 139: return '<';
    case 145: return '`';
    case 146: return '\'';
    case 149: return 250;
    case 150:
    case 151: return 196;
    case 152: return '~';
    case 153: return 169;
    case 155: return '>';
    default: break;
    }
    if (byte >= 128 && byte < 160)
        return byte;
    const auto converted = plat::cp::from_unicode(850, plat::cp::to_unicode(1252, byte));
    return converted ? *converted : byte;
}

std::u16string codes_to_unicode(std::string_view ansi_text)
{
    std::u16string out;
    out.reserve(ansi_text.size());
    for (char c : ansi_text) {
        const auto byte = static_cast<std::uint8_t>(c);
        out.push_back(byte < 32 ? static_cast<char16_t>(byte) : plat::cp::to_unicode(1252, byte));
    }
    return out;
}

}  // namespace veldor
