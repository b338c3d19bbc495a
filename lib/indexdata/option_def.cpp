/*
 * Finds option rows by key, moves numbers through each row's typed pointer, and turns texts into
 * and out of the quoted and hexadecimal forms. option_number and set_option_number check the type
 * code against the pointer the variant holds, so a row whose two halves disagree reads as 0 and
 * refuses a store. unquote_string undoes quote_string, and hex_to_wide undoes wide_to_hex where
 * the text fits. No state is kept between calls.
 */
#include "indexdata/option_def.h"

#include <algorithm>
#include <cstdio>

namespace veldor {

int find_option(std::string_view word, OptionTable table)
{
    // The scan starts at the front, so of two rows with the same key the later one is never found.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (word == table[i].mnemonic)
            return static_cast<int>(i);
    return -1;
}

std::int64_t option_number(const OptionDef& row)
{
    switch (row.type) {
    case OPTION_BYTE:
        if (auto* p = std::get_if<std::uint8_t*>(&row.target))
            return **p;
        break;
    case OPTION_SHORT:
        if (auto* p = std::get_if<std::int16_t*>(&row.target))
            return **p;
        // An unsigned variable is read as signed too: 40000 comes back as -25536.
        if (auto* p = std::get_if<std::uint16_t*>(&row.target))
            return static_cast<std::int16_t>(**p);
        break;
    case OPTION_INT:
    case OPTION_LONG:
        if (auto* p = std::get_if<std::int32_t*>(&row.target))
            return **p;
        break;
    case OPTION_INT64:
        if (auto* p = std::get_if<std::int64_t*>(&row.target))
            return **p;
        break;
    }
    return 0;
}

// Cuts without a range check: 300 sent to a byte row stores 44 and still returns true. A caller
// that cares reads the number back with option_number.
bool set_option_number(const OptionDef& row, std::int64_t value)
{
    switch (row.type) {
    case OPTION_BYTE:
        if (auto* p = std::get_if<std::uint8_t*>(&row.target)) {
            **p = static_cast<std::uint8_t>(value);
            return true;
        }
        break;
    case OPTION_SHORT:
        if (auto* p = std::get_if<std::int16_t*>(&row.target)) {
            **p = static_cast<std::int16_t>(value);
            return true;
        }
        if (auto* p = std::get_if<std::uint16_t*>(&row.target)) {
            **p = static_cast<std::uint16_t>(value);
            return true;
        }
        break;
    case OPTION_INT:
    case OPTION_LONG:
        if (auto* p = std::get_if<std::int32_t*>(&row.target)) {
            **p = static_cast<std::int32_t>(value);
            return true;
        }
        break;
    case OPTION_INT64:
        if (auto* p = std::get_if<std::int64_t*>(&row.target)) {
            **p = value;
            return true;
        }
        break;
    }
    return false;
}

std::string quote_string(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where plain char is signed, bytes from 128 up are negative and would be escaped as if
        // below 32.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte == 127) {
            // Room for the backslash, three digits and the terminator; the byte is at most 127
            // here.
            char code[5];
            std::snprintf(code, sizeof code, "\\%03d", byte);
            out += code;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

int unquote_string(std::string_view text, std::string& out)
{
    out.clear();
    if (text.empty() || text[0] != '"')
        return -1;
    std::size_t i = 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"')
            return static_cast<int>(out.size());
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            return -1;
        if (!is_digit(text[i + 1])) {
            out += text[i + 1];
            i += 2;
            continue;
        }
        // The code is the number the three characters after the backslash begin with.
        int code = 0;
        std::size_t j = i + 1;
        for (; j < text.size() && j < i + 4 && is_digit(text[j]); ++j)
            code = code * 10 + (text[j] - '0');
        out += static_cast<char>(code & 0xFF);
        // Moves past the backslash and three characters even when fewer were digits: \7ab gives
        // code 7 and drops a and b. The minimum keeps the index inside a text that ends early.
        i = std::min(i + 4, text.size());
    }
    return -1;
}

std::string wide_to_hex(const std::uint16_t* text, int maximum)
{
    std::string out;
    for (int i = 0; i < maximum && text[i] != 0; ++i) {
        char group[8];
        std::snprintf(group, sizeof group, "%4.4x", static_cast<unsigned>(text[i]));
        out += group;
    }
    // An empty value would leave the column blank, and a reader splitting at blanks would take the
    // row's minimum for the value.
    return out.empty() ? "0000" : out;
}

int hex_to_wide(std::string_view hex, std::uint16_t* out, int maximum)
{
    if (maximum <= 0)
        return -1;
    int stored = 0;
    for (std::size_t pos = 0; pos < hex.size(); pos += 4) {
        // Tested before the store so that the last element stays free for the terminator: with
        // maximum 3, two groups are stored and a third gives -1.
        if (stored == maximum - 1) {
            out[stored] = 0;
            return -1;
        }
        // Each group is the number its leading hexadecimal digits make.
        unsigned value = 0;
        for (std::size_t j = pos; j < hex.size() && j < pos + 4; ++j) {
            const int digit = hex_digit(hex[j]);
            if (digit < 0)
                break;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        out[stored++] = static_cast<std::uint16_t>(value);
    }
    out[stored] = 0;
    return 0;
}

}  // namespace veldor
