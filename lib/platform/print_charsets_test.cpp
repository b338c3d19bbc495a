/*
 * Checks charset_char() and charset_supported() on sample bytes: one letter or more from each of
 * many sets, bytes that show nothing, the OEM set under different code pages, and the sets that
 * are read as ANSI instead.
 */
#include "platform/print_charsets.h"

#include <gtest/gtest.h>

namespace veldor::plat::print {
namespace {

TEST(PrintCharsets, EachSetShowsItsOwnLetters)
{
    struct Case {
        int charset;
        std::uint8_t byte;
        char32_t expected;
    };
    // An expected 0 means that the byte shows nothing: in the ANSI set 0x09 is a control byte and
    // 0x81 is undefined, while the OEM set draws a glyph even for 0x01. Shift-JIS 0x80 gives the
    // euro sign, just as the ANSI row does, because that set falls back to ANSI.
    const Case cases[] = {
        {OEM_CHARSET, 0x82, U'\u00E9'},        {OEM_CHARSET, 0x01, U'\u263A'},
        {ANSI_CHARSET, 0x80, U'\u20AC'},       {ANSI_CHARSET, 0xE9, U'\u00E9'},
        {ANSI_CHARSET, 0x81, 0},               {ANSI_CHARSET, 0x09, 0},
        {GREEK_CHARSET, 0xE1, U'\u03B1'},      {RUSSIAN_CHARSET, 0xC0, U'\u0410'},
        {EASTEUROPE_CHARSET, 0x8A, U'\u0160'}, {TURKISH_CHARSET, 0xF0, U'\u011F'},
        {HEBREW_CHARSET, 0xE0, U'\u05D0'},     {ARABIC_CHARSET, 0xC7, U'\u0627'},
        {BALTIC_CHARSET, 0xE0, U'\u0105'},     {THAI_CHARSET, 0xA1, U'\u0E01'},
        {MAC_CHARSET, 0x80, U'\u00C4'},        {GREEK_CHARSET, 0xAA, 0},
        {GREEK_CHARSET, 'A', U'A'},            {SHIFTJIS_CHARSET, 0x80, U'\u20AC'},
        {SYMBOL_CHARSET, 'a', U'a'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(charset_char(c.charset, c.byte, 850), c.expected)
            << c.charset << " byte " << int(c.byte);
}

TEST(PrintCharsets, TheOemSetFollowsTheConsolesOemPage)
{
    // The same byte is a cent sign in page 437 and an "ø" in page 850, so it tells which page was
    // read.
    EXPECT_EQ(charset_char(OEM_CHARSET, 0x9B, 437), U'\u00A2');
    EXPECT_EQ(charset_char(OEM_CHARSET, 0x9B, 850), U'\u00F8');
    EXPECT_EQ(charset_char(OEM_CHARSET, 0x9B, 1252), U'\u00F8');  // not an OEM page: 850
}

TEST(PrintCharsets, DoubleByteAndSymbolSetsAreNotSupported)
{
    for (const int charset : {SHIFTJIS_CHARSET, HANGEUL_CHARSET, CHINESEBIG5_CHARSET, 134,
                              SYMBOL_CHARSET})
        EXPECT_FALSE(charset_supported(charset)) << charset;
    for (const int charset : {ANSI_CHARSET, OEM_CHARSET, GREEK_CHARSET, THAI_CHARSET,
                              VIETNAMESE_CHARSET, MAC_CHARSET})
        EXPECT_TRUE(charset_supported(charset)) << charset;
}

}  // namespace
}  // namespace veldor::plat::print
