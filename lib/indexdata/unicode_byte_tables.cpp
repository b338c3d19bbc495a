#include "indexdata/unicode_codes.h"

#include "console/screen.h"

// The byte tables of the conversions. They are this library's own data, not the console's: the
// console shows glyphs for the control bytes, while text keeps them as they are, and the 850
// table here gives a few bytes the characters that the entry texts use them for.

namespace veldor {

namespace {

using Upper = std::array<std::uint16_t, 128>;
using Table = std::array<std::uint16_t, 256>;

// The published mappings of the bytes 128 to 255.
constexpr Upper published_437{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

constexpr Upper published_850{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 176
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 200
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 208
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 216
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 224
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 232
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 240
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// Windows 1252 from 128 to 159 (0 where it defines nothing); from 160 up it is Latin-1.
constexpr std::array<std::uint16_t, 32> published_1252_controls{
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,  // 136
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 144
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,  // 152
};

// The box-drawing horizontal line stands for the en dash in entry texts.
constexpr std::uint8_t dash_byte = 196;
constexpr std::uint16_t en_dash = 0x2013;

constexpr Table whole_table(const Upper& upper)
{
    Table table{};
    for (int b = 0; b < 128; ++b)
        table[b] = static_cast<std::uint16_t>(b);
    for (int b = 128; b < 256; ++b)
        table[b] = upper[b - 128];
    return table;
}

constexpr Table make_1252()
{
    Table table{};
    for (int b = 0; b < 256; ++b)
        table[b] = b >= 128 && b < 160 ? published_1252_controls[b - 128]
                                       : static_cast<std::uint16_t>(b);
    return table;
}

constexpr Table make_850()
{
    Table table = whole_table(published_850);
    table[dash_byte] = en_dash;
    table[221] = 0x2502;
    table[247] = 61448;
    return table;
}

constexpr std::array<CodePagePair, 128> make_pairs(const Upper& upper)
{
    std::array<CodePagePair, 128> pairs{};
    for (int i = 0; i < 128; ++i)
        pairs[i] = {upper[i], static_cast<std::uint8_t>(128 + i)};
    pairs[dash_byte - 128].value = en_dash;
    return pairs;
}

// 0 when 1252 lacks the character.
constexpr int ansi_byte_of(std::uint16_t value)
{
    const Table ansi = make_1252();
    for (int b = 1; b < 256; ++b)
        if (ansi[b] == value)
            return b;
    return 0;
}

// The byte of `value` in the code page whose upper half is `upper`; the range dash stands for
// the en dash in both pages. 0 when the page lacks the character.
constexpr int page_byte_of(const Upper& upper, std::uint16_t value)
{
    if (value < 128)
        return value;
    if (value == en_dash)
        return dash_byte;
    for (int c = 0; c < 128; ++c)
        if (upper[c] == value)
            return 128 + c;
    return 0;
}

// Look-alikes in 1252 for three characters it lacks.
struct LookAlike {
    std::uint16_t value;
    std::uint8_t ansi;
};
constexpr std::array<LookAlike, 3> ansi_look_alikes = {{
    {0x2502, 166},  // box-drawing vertical line: broken bar
    {0x2510, 172},  // box-drawing corner: not sign
    {0x0131, 'i'},  // dotless i
}};

constexpr std::array<std::uint8_t, 256> make_cp_to_ansi(const Upper& upper)
{
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        if (b < 128) {
            table[b] = static_cast<std::uint8_t>(b);
            continue;
        }
        const std::uint16_t value = b == dash_byte ? en_dash : upper[b - 128];
        int ansi = ansi_byte_of(value);
        for (const LookAlike& look_alike : ansi_look_alikes)
            if (look_alike.value == value)
                ansi = look_alike.ansi;
        table[b] = static_cast<std::uint8_t>(ansi);
    }
    return table;
}

// The character each of 1252's punctuation marks from 128 to 159 is read as: itself or its
// nearest look-alike. The other bytes of that range stay as they are.
struct AnsiPunctuation {
    std::uint8_t ansi;
    std::uint16_t value;
};
constexpr std::array<AnsiPunctuation, 9> ansi_punctuation = {{
    {139, '<'}, {145, '`'}, {146, '\''}, {149, 0x00B7}, {150, en_dash},
    {151, en_dash}, {152, '~'}, {153, 0x00AE}, {155, '>'},
}};

constexpr std::array<std::uint8_t, 256> make_ansi_to_cp(const Upper& upper)
{
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const int byte = b < 160 ? b : page_byte_of(upper, static_cast<std::uint16_t>(b));
        table[b] = static_cast<std::uint8_t>(byte);
    }
    for (const AnsiPunctuation& mark : ansi_punctuation)
        table[mark.ansi] = static_cast<std::uint8_t>(page_byte_of(upper, mark.value));
    return table;
}

constexpr std::array<std::uint8_t, 256> cp850_to_ansi = make_cp_to_ansi(published_850);
constexpr std::array<std::uint8_t, 256> cp437_to_ansi = make_cp_to_ansi(published_437);
constexpr std::array<std::uint8_t, 256> ansi_to_cp850 = make_ansi_to_cp(published_850);
constexpr std::array<std::uint8_t, 256> ansi_to_cp437 = make_ansi_to_cp(published_437);

}  // namespace

constexpr std::array<std::uint16_t, 256> cp437_to_unicode = whole_table(published_437);
constexpr std::array<std::uint16_t, 256> cp850_to_unicode = make_850();
constexpr std::array<std::uint16_t, 256> cp1252_to_unicode = make_1252();

constexpr std::array<CodePagePair, 128> cp850_pairs = make_pairs(published_850);
constexpr std::array<CodePagePair, 128> cp437_pairs = make_pairs(published_437);

std::uint8_t cp_to_ansi(std::uint8_t byte)
{
    return (code_page == 437 ? cp437_to_ansi : cp850_to_ansi)[byte];
}

std::uint8_t ansi_to_cp(std::uint8_t byte)
{
    return (code_page == 437 ? ansi_to_cp437 : ansi_to_cp850)[byte];
}

}  // namespace veldor
