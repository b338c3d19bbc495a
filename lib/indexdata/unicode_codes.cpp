#include "indexdata/unicode_codes.h"

#include "console/screen.h"
#include "indexdata/library_variant.h"
#include "indexdata/unicode_table.h"

namespace veldor {

std::span<const UnicodeCode> default_unicode_codes()
{
    if (library_variant == LibraryVariant::tools)
        return tools_unicode_codes;
    return standard_unicode_codes;
}

std::span<const UnicodeCode> unicode_codes()
{
    if (unicode_codes_in_table)
        return unicode_table.records;
    return default_unicode_codes();
}

const char* unicode_code_text(int negative_value)
{
    const int value = -negative_value;
    if (value <= 0 || value > 0xFFFF)
        return nullptr;
    for (const UnicodeCode& record : unicode_codes()) {
        if (record.value == 0)
            break;
        // An empty code would make the character vanish from the text.
        if (record.value == value && record.code[0] != '\0')
            return record.code;
    }
    return nullptr;
}

int unicode_to_cp_byte(int negative_value)
{
    const auto& table = code_page == 437 ? cp437_to_unicode : cp850_to_unicode;
    const int value = -negative_value;
    for (int byte = 128; byte < 256; ++byte)
        if (table[byte] == value)
            return byte;
    return -1;
}

int cp_byte_of_unicode(std::uint32_t value)
{
    const auto& pairs = code_page == 437 ? cp437_pairs : cp850_pairs;
    for (const CodePagePair& pair : pairs)
        if (pair.value == value)
            return pair.byte;
    return 0;
}

const char* ansi_code_text(std::uint8_t byte)
{
    for (const AnsiCode& entry : ansi_code_table)
        if (entry.byte == byte)
            return entry.code;
    return nullptr;
}

}  // namespace veldor
