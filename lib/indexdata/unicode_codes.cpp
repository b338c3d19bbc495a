/*
 * Looks characters up among replacement codes, code-page bytes and Windows 1252 bytes. Each call
 * consults the shared settings again (the table switch, the build variant, code_page), so a change
 * takes effect at once. The text builders at the end try the tables in turn and fall back to a
 * hexadecimal code.
 */
#include "indexdata/unicode_codes.h"

#include "console/screen.h"
#include "indexdata/library_variant.h"
#include "indexdata/unicode_table.h"

#include <cstring>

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

bool code_stands_earlier(const UnicodeCode& record)
{
    for (const UnicodeCode& earlier : unicode_codes()) {
        // Rows are compared by address, so `record` must be the table's own element; a copy would
        // match its own row and give true.
        if (&earlier == &record || earlier.value == 0)
            return false;
        if (std::strcmp(earlier.code, record.code) == 0)
            return true;
    }
    return false;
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
    // The lowest byte wins: in the 850 table U+2502 stands at 179 and 221, and 179 is returned.
    for (int byte = 128; byte < 256; ++byte)
        if (table[byte] == value)
            return byte;
    return -1;
}

int cp_byte_of_unicode(std::uint32_t value)
{
    // Unlike the byte table, the 437 pairs hold U+2013, so it gives 196 here but -1 from
    // unicode_to_cp_byte.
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

std::string code_of_character(char16_t ch)
{
    if (const char* code = unicode_code_text(-static_cast<int>(ch)))
        return code;
    constexpr const char* digits = "0123456789abcdef";
    std::string hex;
    // The test for an empty string gives 0 one digit; U+4E00 is built from the right as 0, 00,
    // e00, 4e00.
    for (std::uint32_t value = ch; hex.empty() || value != 0; value >>= 4)
        hex.insert(hex.begin(), digits[value & 0xF]);
    return "{[x" + hex + "]}";
}

std::string ansi_char_text(std::uint8_t byte)
{
    if (byte < 128)
        return std::string(1, static_cast<char>(byte));
    if (const char* code = ansi_code_text(byte))
        return code;
    // A 0 means the page lacks the character, as with byte 169 under 437, which goes on to the
    // replacement code.
    if (const std::uint8_t page_byte = ansi_to_cp(byte))
        return std::string(1, static_cast<char>(page_byte));
    return code_of_character(static_cast<char16_t>(cp1252_to_unicode[byte]));
}

}  // namespace veldor
