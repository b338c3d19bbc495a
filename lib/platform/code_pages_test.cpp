/*
 * Checks the code-page tables and the UTF-8 helpers against outside references and against each
 * other. Printable bytes are compared with iconv, while control glyphs, 1252's undefined bytes and
 * the range dash are compared with fixed values. Bytes are then taken to characters and back,
 * first singly and then as whole strings, including strings that must fail. The last two tests
 * feed `take_utf8` malformed and boundary sequences, since `from_utf8` promises to refuse invalid
 * text.
 */
#include "platform/code_pages.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor::plat::cp {
namespace {

constexpr int code_pages[] = {437, 850, 1252};

// The C library's converter as an independent reference for the printable range. It maps the
// control bytes to themselves and refuses 1252's undefined bytes, which is why the tables are
// checked in rather than taken from it.
class IconvReference {
public:
    explicit IconvReference(int code_page)
        : cd_(iconv_open("UCS-4LE", ("CP" + std::to_string(code_page)).c_str()))
    {
    }
    ~IconvReference()
    {
        // A failed `iconv_open` returns -1 rather than a descriptor, so there is nothing to close
        // then.
        if (ok())
            iconv_close(cd_);
    }
    // The descriptor is closed by the destructor, so a copy would close it a second time.
    IconvReference(const IconvReference&) = delete;
    IconvReference& operator=(const IconvReference&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Gives the character for one byte, or none when iconv refuses it, as it does for 1252's
    // undefined bytes.
    std::optional<char32_t> convert(std::uint8_t byte)
    {
        char in[1] = {static_cast<char>(byte)};
        unsigned char out[8] = {};
        char* in_ptr = in;
        char* out_ptr = reinterpret_cast<char*>(out);
        std::size_t in_left = 1;
        std::size_t out_left = sizeof out;
        // Null buffers put the descriptor back in its initial state, so an earlier refused byte
        // cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1))
            return std::nullopt;
        // One UCS-4 character is exactly four bytes; the eight-byte buffer leaves room to notice a
        // longer result.
        if (sizeof out - out_left != 4)
            return std::nullopt;
        // The low byte comes first: 0xC9 in 437 gives 54 25 00 00, and 0x54 | 0x25 << 8 is U+2554.
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

private:
    iconv_t cd_;
};

TEST(CodePages, PrintableBytesAgreeWithTheCLibrary)
{
    for (int code_page : code_pages) {
        IconvReference reference(code_page);
        // An assertion rather than an expectation, because `convert` must not run on a descriptor
        // that failed to open.
        ASSERT_TRUE(reference.ok()) << code_page;
        int compared = 0;
        for (int b = 0x20; b <= 0xFF; ++b) {
            // iconv gives U+007F here, while the tables give the glyph U+2302.
            if (b == 0x7F)
                continue;
            const auto expected = reference.convert(static_cast<std::uint8_t>(b));
            if (!expected)
                continue;
            // 0x20 to 0xFF is 224 bytes, 223 without 0x7F; with five refusals 218 remain, which is
            // 0xFF - 0x20 - 5. Without this count a converter that refused everything would pass.
            ++compared;
            EXPECT_EQ(static_cast<char32_t>(to_unicode(code_page, static_cast<std::uint8_t>(b))),
                      *expected)
                << code_page << " byte " << b;
        }
        // Only 1252's five undefined bytes may be skipped.
        EXPECT_GE(compared, 0xFF - 0x20 - 5) << code_page;
    }
}

TEST(CodePages, ControlBytesShowAsConsoleGlyphsInEveryCodePage)
{
    struct Case {
        std::uint8_t byte;
        char16_t glyph;
    };
    // Byte 0 is the exception: it stays U+0000 instead of turning into a glyph.
    const Case cases[] = {
        {0x00, u'\0'},    {0x01, u'\u263A'}, {0x02, u'\u263B'}, {0x03, u'\u2665'},
        {0x07, u'\u2022'}, {0x0A, u'\u25D9'}, {0x0D, u'\u266A'}, {0x10, u'\u25BA'},
        {0x14, u'\u00B6'}, {0x15, u'\u00A7'}, {0x1B, u'\u2190'}, {0x1F, u'\u25BC'},
        {0x7F, u'\u2302'},
    };
    for (int code_page : code_pages)
        for (const auto& c : cases)
            EXPECT_EQ(to_unicode(code_page, c.byte), c.glyph)
                << code_page << " byte " << int(c.byte);
}

TEST(CodePages, UndefinedBytesOf1252AreC1Controls)
{
    // 1252 must take these controls back to the same byte, while 850 has printable characters at
    // those positions and so no byte for them.
    for (std::uint8_t b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(to_unicode(1252, b), char16_t{b});
        EXPECT_EQ(from_unicode(1252, char16_t{b}), b);
        EXPECT_EQ(from_unicode(850, char16_t{b}), std::nullopt);
    }
}

TEST(CodePages, EveryByteComesBackFromItsCharacter)
{
    for (int code_page : code_pages) {
        for (int b = 0; b < 256; ++b) {
            const char16_t ch = to_unicode(code_page, static_cast<std::uint8_t>(b));
            const std::optional<std::uint8_t> back = from_unicode(code_page, ch);
            ASSERT_TRUE(back.has_value()) << code_page << " byte " << b;
            // Some glyphs occur twice. In 1252 the bullet U+2022 is the glyph of 0x07 and also the
            // ordinary character 0x95, so 0x07 may come back as 0x95.
            if (*back == b)
                continue;
            // A glyph that is also an ordinary character of the code page goes back to the
            // ordinary byte.
            EXPECT_LT(b, 0x20) << code_page << " byte " << b;
            EXPECT_GE(*back, 0x80) << code_page << " byte " << b;
            EXPECT_EQ(to_unicode(code_page, *back), ch) << code_page << " byte " << b;
        }
    }
}

// The reverse direction takes two characters for a low byte: both U+0001 and the glyph U+263A lead
// to 0x01. Line ends in text depend on the plain form.
TEST(CodePages, PlainControlsMapToTheirBytes)
{
    for (int code_page : code_pages) {
        for (int b = 0; b < 0x20; ++b)
            EXPECT_EQ(from_unicode(code_page, static_cast<char16_t>(b)), b) << code_page;
        EXPECT_EQ(from_unicode(code_page, u'\x7F'), 0x7F) << code_page;
    }
}

TEST(CodePages, OtherCodePagesReadAs850)
{
    // -437 makes sure that a sign is not dropped on the way to a supported number.
    for (int code_page : {0, 1, 852, 65001, -437}) {
        EXPECT_FALSE(is_supported(code_page));
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            EXPECT_EQ(to_unicode(code_page, byte), to_unicode(850, byte)) << code_page;
            // Compared with 850's own answer rather than with `byte`, because a glyph that is also
            // an ordinary character may come back as a different byte.
            EXPECT_EQ(from_unicode(code_page, to_unicode(850, byte)),
                      from_unicode(850, to_unicode(850, byte)))
                << code_page;
        }
    }
    for (int code_page : code_pages)
        EXPECT_TRUE(is_supported(code_page));
}

// Index text reads byte 196 as the dash of a page range in the console code pages, where the
// console draws a rule; every other byte as the console shows it.
TEST(CodePages, IndexTextReadsByte196AsTheRangeDash)
{
    const struct {
        int code_page;
        std::uint8_t byte;
        char16_t text;
    } cases[] = {
        {850, 196, u'\u2013'}, {437, 196, u'\u2013'}, {1252, 196, u'\u00C4'},
        {850, 197, u'\u253C'}, {850, 221, u'\u00A6'}, {850, '-', u'-'},
    };
    // The unary plus promotes the byte to int, so a failure prints its number and not a character.
    for (const auto& c : cases)
        EXPECT_EQ(text_to_unicode(c.code_page, c.byte), c.text) << c.code_page << " " << +c.byte;
    // The plain conversion keeps the rule for the same byte, so the dash stays confined to index
    // text.
    EXPECT_EQ(to_unicode(850, 196), u'\u2500');
}

TEST(CodePages, StringsConvertBothWays)
{
    struct Case {
        int code_page;
        std::string bytes;
        std::string utf8;
    };
    // The last case passes its length, because a string built from the bare literal would stop at
    // the embedded zero.
    const Case cases[] = {
        {437, "Caf\x82 \x01\x7F", "Café ☺⌂"},
        {850, "\x9B\xB8 \xC9\xCD", "ø© ╔═"},
        {1252, "\x80 \x93q\x94 \xE9", "€ “q” é"},
        {1252, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_utf8(c.code_page, c.bytes), c.utf8) << c.code_page;
        EXPECT_EQ(from_utf8(c.code_page, c.utf8), c.bytes) << c.code_page;
    }
    // Tested one way only: going back, `to_utf8` would show 0x0D and 0x0A as glyphs, not as a line
    // end.
    EXPECT_EQ(from_utf8(850, "line\r\n"), "line\r\n");
}

TEST(CodePages, CharactersMissingFromTheCodePageFailTheString)
{
    struct Case {
        int code_page;
        std::string utf8;
    };
    const Case cases[] = {
        {437, "price 5 €"},   // no euro sign in 437
        {850, "╗ “q”"},       // 850 has ╗ but no curly quotes
        {1252, "box ╔"},      // no box drawing in 1252
        {1252, "a \xF0\x9F\x98\x80"},  // beyond the basic plane
        {437, "bad \xC3"},    // truncated sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(from_utf8(c.code_page, c.utf8), std::nullopt) << c.code_page << " " << c.utf8;
    // E2 80 A6 is the ellipsis: 0x2 << 12 | 0x00 << 6 | 0x26 is U+2026. 850 has no such character,
    // while 1252 has it at 0x85.
    EXPECT_EQ(from_utf8(850, "\xE2\x80\xA6"), std::nullopt);
    EXPECT_EQ(from_utf8(1252, "\xE2\x80\xA6"), "\x85");
}

TEST(Utf8, InvalidInputIsRefusedOneByteAtATime)
{
    struct Case {
        std::string text;
        std::size_t left;  // bytes left after one take
    };
    // Decoded without range checks, F4 90 80 80 would give 4 << 18 | 0x10 << 12, which is
    // 0x110000, one past the last code point. Literals are split before a following letter so that
    // the hex escape does not swallow it.
    const Case cases[] = {
        {"\x80" "a", 1},              // stray continuation byte
        {"\xC0\xAF", 1},              // overlong '/'
        {"\xC1\xBF", 1},              // overlong
        {"\xE0\x80\xAF", 2},          // overlong three-byte form
        {"\xF0\x80\x80\xAF", 3},      // overlong four-byte form
        {"\xED\xA0\x80", 2},          // surrogate U+D800
        {"\xED\xBF\xBF", 2},          // surrogate U+DFFF
        {"\xF4\x90\x80\x80", 3},      // U+110000
        {"\xF5\x80\x80\x80", 3},      // lead byte beyond Unicode
        {"\xFF", 0},
        {"\xE2\x82", 1},              // truncated at the end
        {"\xE2\x82" "A", 2},          // truncated by an ASCII byte
    };
    for (const auto& c : cases) {
        std::string_view text = c.text;
        EXPECT_EQ(take_utf8(text), std::nullopt) << ::testing::PrintToString(c.text);
        // Just one byte goes, even when several belong to the bad sequence, so a caller that
        // carries on looks at the next byte afresh.
        EXPECT_EQ(text.size(), c.left) << ::testing::PrintToString(c.text);
    }
    std::string_view empty;
    EXPECT_EQ(take_utf8(empty), std::nullopt);
}

TEST(Utf8, ValidCharactersRoundTrip)
{
    // The values sit on the edges of the encoded lengths: U+007F is the last one-byte character,
    // U+07FF the last of two bytes and U+FFFF the last of three. U+D7FF and U+E000 flank the
    // surrogates.
    for (char32_t ch : {U'\0', U'A', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000',
                        U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        std::string encoded;
        append_utf8(encoded, ch);
        std::string_view text = encoded;
        EXPECT_EQ(take_utf8(text), ch) << std::hex << static_cast<std::uint32_t>(ch);
        EXPECT_TRUE(text.empty()) << std::hex << static_cast<std::uint32_t>(ch);
    }
    // Values that UTF-8 cannot encode, a surrogate and one past the end, are written as U+FFFD and
    // not dropped.
    std::string replaced;
    append_utf8(replaced, 0xD800);
    append_utf8(replaced, 0x110000);
    EXPECT_EQ(replaced, "\uFFFD\uFFFD");
}

}  // namespace
}  // namespace veldor::plat::cp
