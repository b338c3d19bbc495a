#include "indexdata/unicode_codes.h"

#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_variant.h"
#include "indexdata/unicode_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class UnicodeConversionsTest : public testing::ConsoleTest {
protected:
    UnicodeConversionsTest()
    {
        reset_unicode_codes();
        library_variant = LibraryVariant::standard;
        code_page = 850;
    }
    ~UnicodeConversionsTest() override
    {
        reset_unicode_codes();
        code_page = 850;
        RECSIZE = saved_recsize;
    }

    bool screen_shows(const std::string& text) const
    {
        for (const std::string& row : dev.text())
            if (row.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::uint16_t saved_recsize = RECSIZE;
};

TEST_F(UnicodeConversionsTest, CodesToUnicodeTurnsCodesIntoCharacters)
{
    struct Case {
        int page;
        std::string text;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {850, "s{[v]}abc", u"\u0161abc"},
        {850, "{[^^]}{[\\\\]}{[!!]}", u"{[^^]}{[\\\\]}{[!!]}"},  // markup characters stay codes
        {850, "[alpha][beta][eta]", u"\u03b1\u03b2\u03b7"},
        {850, "e{[$]} --", u"\u20ac \u2014"},
        {850, "\x84\xc4\xd0", u"\u00e4\u2013\u00f0"},
        {437, "\xe0\xc4", u"\u03b1\u2500"},
        {1252, "\x80\x9a", u"\u20ac\u0161"},
        {1252, "ab\x81" "cd", u"ab"},  // an undefined byte ends the text
        {850, std::string("ab\0cd", 5), u"ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes_to_unicode(c.text, c.page), c.expected) << c.text;
}

TEST_F(UnicodeConversionsTest, CodesToUnicodeLeavesCodesOfTooLongTexts)
{
    RECSIZE = 10;
    EXPECT_EQ(codes_to_unicode("s{[v]}abcd", 850), u"\u0161abcd");
    EXPECT_EQ(codes_to_unicode("s{[v]}abcdefghij", 850), u"s{[v]}abcdefghij");
}

TEST_F(UnicodeConversionsTest, UnicodeToCodesWritesBytesCodesOrHexCodes)
{
    struct Case {
        int page;
        std::u16string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {850, u"\u0161", "s{[v]}"},
        {850, u"\u4e00", "{[x4e00]}"},
        {850, u"a\u00e4\u00f0\u2013", "a\x84\xd0\xc4"},
        {437, u"\u00f0\u03b1", "d{[th]}\xe0"},
        {850, u"\u00a6", "\xdd"},  // by the pair table, though 221 shows U+2502
        {850, std::u16string(u"ab\0c", 4), "ab"},
    };
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        std::string out;
        int status = 0;
        unicode_to_codes(c.text, out, &status, 100, nullptr);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(status, 100);
    }
}

TEST_F(UnicodeConversionsTest, UnicodeToCodesMovesTheCursorPastCodes)
{
    struct Case {
        std::u16string text;
        int cursor;
        int expected;
    };
    const std::vector<Case> cases = {
        {u"\u0161ab", 0, 0}, {u"\u0161ab", 1, 6},       {u"\u0161ab", 3, 8},
        {u"a\u4e00b", 2, 10}, {u"\u00e4\u0161", 1, 1}, {u"\u0161\u0161", 2, 12},
    };
    for (const Case& c : cases) {
        std::string out;
        int cursor = c.cursor;
        unicode_to_codes(c.text, out, nullptr, 100, &cursor);
        EXPECT_EQ(cursor, c.expected) << c.cursor;
    }
}

TEST_F(UnicodeConversionsTest, UnicodeToCodesStopsBeforeLimitMinusTwo)
{
    struct Case {
        std::u16string text;
        int limit;
        std::string expected;
        int status;
        int cursor;  // from the end of the text
    };
    const std::vector<Case> cases = {
        {u"abcd", 8, "abcd", 8, 4},             // 5 bytes with the terminator, below 6
        {u"abcd", 7, "abcd", -7, 4},            // 5 bytes reach limit - 2
        {u"abcdef", 6, "abcd", -6, 6},          // a byte that reaches it ends the text
        {u"ab\u0161", 12, "abs{[v]}", 12, 8},
        {u"ab\u0161", 11, "abs{[v]}", -11, 8},  // the terminator reaches limit - 2
        {u"ab\u0161", 10, "ab", -10, 3},        // a code that would reach it is left out
    };
    for (const Case& c : cases) {
        std::string out;
        int status = 0;
        int cursor = static_cast<int>(c.text.size());
        unicode_to_codes(c.text, out, &status, c.limit, &cursor);
        EXPECT_EQ(out, c.expected) << c.limit;
        EXPECT_EQ(status, c.status) << c.limit;
        EXPECT_EQ(cursor, c.cursor) << c.limit;
    }
}

TEST_F(UnicodeConversionsTest, UnicodeToCodesWithoutStatusReportsTooLong)
{
    std::string out;
    unicode_to_codes(u"abcd", out, nullptr, 8, nullptr);
    EXPECT_FALSE(screen_shows("string too long"));
    // The message box waits for a key; the script has none, so the box is seen while open.
    EXPECT_THROW(unicode_to_codes(u"abcd", out, nullptr, 7, nullptr), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("Internal error - string too long"));
}

TEST_F(UnicodeConversionsTest, CharsToCodesReplacesBytesThatHaveCodes)
{
    struct Case {
        int page;
        std::string text;
        int limit;
        std::string expected;
        int result;
    };
    const std::vector<Case> cases = {
        {850, "x\xd0", 11, "xd{[th]}", 9},  // U+00F0: the first of its codes
        {850, "x\xd0", 10, "x\xd0", -1},    // the code would bring the count to limit - 2
        {850, "\xd0" "xy", 11, "\xd0" "xy", -1},  // so would the text after the code
        {850, "\x84" "a", 20, "a{[\"]}a", 8},
        {850, "\xc4\xb0", 20, "\xc4\xb0", 3},  // no codes for the dash and a shade
        {437, "x\xd0", 11, "x\xd0", 3},         // a box character in 437
        {437, "\xe1", 20, "[eszett]", 9},
    };
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        std::string text = c.text;
        EXPECT_EQ(chars_to_codes(text, c.limit), c.result) << c.text;
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(UnicodeConversionsTest, CodesToCharsUsesTheCodePageBytes)
{
    struct Case {
        int page;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {850, "d{[th]} a{[\"]}", "\xd0 \x84"},
        {850, "s{[v]}", "s{[v]}"},   // 850 lacks the character
        {850, "d{[-]}", "d{[-]}"},   // the code's first character, U+0111, is missing too
        {437, "d{[th]}", "d{[th]}"},
        {437, "[alpha]--", "\xe0--"},
        {850, "{[^^]}", "{[^^]}"},  // only characters of the upper half become bytes
    };
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        std::string text = c.text;
        codes_to_chars(text);
        EXPECT_EQ(text, c.expected) << c.text;
        text = c.text;
        CodesToChars{}(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST_F(UnicodeConversionsTest, CodesWorkedOutOnceConvertTheUsersOwnCodesToo)
{
    // Codes without a brace, one of a single byte, one standing twice (its first character
    // wins), and one replaced only after an earlier replacement has made it.
    const std::vector<UnicodeCode> codes = {{"ae", 0xe6},    {"oe", 0xf8},     {"ae", 0xc6},
                                            {"{[c]}", 0xe7}, {"x\x87", 0xc7}, {"q", 0xf8},
                                            {"end", 0}};
    unicode_table_build(unicode_table, codes);
    use_unicode_table_codes();
    const CodesToChars convert;
    for (const std::string& text :
         {std::string("caesar"), std::string("no code here"), std::string("f{[c]}oe"),
          std::string("x{[c]}"), std::string("quiet"), std::string("")}) {
        std::string once = text;
        convert(once);
        std::string each = text;
        codes_to_chars(each);
        EXPECT_EQ(once, each) << text;
    }
    std::string text = "caesar x{[c]} q";
    convert(text);
    EXPECT_EQ(text, "c\x91sar \x80 \x9b");
}

TEST_F(UnicodeConversionsTest, AnsiConversionsPairCodesWithWindowsBytes)
{
    struct Case {
        std::string console;
        std::string ansi;
    };
    const std::vector<Case> cases = {
        {"e{[$]}", "\x80"},
        {"S{[v]}Z{[v]}s{[v]}z{[v]}", "\x8a\x8e\x9a\x9e"},
        {"O{[E]}o{[e]}Y{[\"]}{[;;]}{[::]}", "\x8c\x9c\x9f\x93\x94"},
        {"\x84\x99 caf\x82", "\xe4\xd6 caf\xe9"},
    };
    for (const Case& c : cases) {
        std::string ansi;
        EXPECT_EQ(codes_to_ansi(ansi, c.console), 0);
        EXPECT_EQ(ansi, c.ansi);
        std::string back = c.ansi;
        EXPECT_EQ(ansi_to_codes(back), 0);
        EXPECT_EQ(back, c.console);
    }
    // One way only: look-alikes, and a character 1252 lacks as its replacement code.
    std::string ansi;
    codes_to_ansi(ansi, "\xc4\xb3\xb0");
    EXPECT_EQ(ansi, "\x96\xa6{[x2591]}");
    std::string text = "\x91quoted\x92 \x96";
    ansi_to_codes(text);
    EXPECT_EQ(text, "`quoted' \xc4");
}

// Each page's characters as 1252's: a byte is read as the letter of the code page in force, not
// as 850's (under 437 the pi, Sigma and yen sign became O grave, o tilde and O stroke). A
// character 1252 lacks goes as its replacement code, and a character the page lacks, which its
// entries keep as a code, comes back as that code.
TEST_F(UnicodeConversionsTest, AnsiConversionsFollowTheCodePageInForce)
{
    struct Case {
        int page;
        std::string console;
        std::string ansi;
        std::string back;  // the ANSI text read back
    };
    const std::vector<Case> cases = {
        {437, "\xe3 value, \xe4 notation", "[pi] value, [SIGMA] notation",
         "[pi] value, [SIGMA] notation"},
        {437, "yen \x9d, caf\x82, 12\xc4" "15", "yen \xa5, caf\xe9, 12\x96" "15",
         "yen \x9d, caf\x82, 12\xc4" "15"},
        {437, "O{[/]}rsted, a{[=]}o, e{[$]}", "\xd8rsted, \xe3o, \x80",
         "O{[/]}rsted, a{[=]}o, e{[$]}"},
        {437, "\xb3\xbf\xb0", "\xa6\xac{[x2591]}", "{[xa6]}\xaa{[x2591]}"},
        {850, "\x9d \xe3 [pi] \xb0", "\xd8 \xd2 [pi] {[x2591]}", "\x9d \xe3 [pi] {[x2591]}"},
    };
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        std::string ansi;
        EXPECT_EQ(codes_to_ansi(ansi, c.console), 0);
        EXPECT_EQ(ansi, c.ansi) << c.page << " " << c.console;
        EXPECT_EQ(ansi_to_codes(ansi), 0);
        EXPECT_EQ(ansi, c.back) << c.page << " " << c.console;
    }
}

// A line of several codes that would pass the limit fails, as one that passes it with the
// codes of characters 1252 lacks does.
TEST_F(UnicodeConversionsTest, AnsiCodesOfMissingCharactersCountAgainstTheLimit)
{
    code_page = 437;
    std::string ansi;
    EXPECT_EQ(codes_to_ansi(ansi, "ab\xe3", 6), 0);
    EXPECT_EQ(ansi, "ab[pi]");
    EXPECT_EQ(codes_to_ansi(ansi, "abc\xe3", 6), -1);
}

TEST_F(UnicodeConversionsTest, AnsiConversionsKeepTheirLimits)
{
    const std::uint16_t recsize = RECSIZE;
    std::string ansi;
    EXPECT_EQ(codes_to_ansi(ansi, "abcdefe{[$]}", 8), 0);
    EXPECT_EQ(ansi, "abcdef\x80");
    EXPECT_EQ(codes_to_ansi(ansi, "abcdefghe{[$]}", 8), -1);
    EXPECT_EQ(RECSIZE, recsize);

    std::string text = "\x80\x80";
    EXPECT_EQ(ansi_to_codes(text, 13), 0);
    EXPECT_EQ(text, "e{[$]}e{[$]}");
    text = "\x80\x80";
    EXPECT_EQ(ansi_to_codes(text, 12), -1);
    EXPECT_EQ(text, "e{[$]}");  // what was converted before the limit
}

TEST_F(UnicodeConversionsTest, WideFindAndReplace)
{
    EXPECT_EQ(wstr_find(u"abcabc", u"ca"), 2);
    EXPECT_EQ(wstr_find(u"abc", u"x"), -1);
    EXPECT_EQ(wstr_find(u"abc", u""), 0);

    struct Case {
        std::u16string text;
        std::u16string sought;
        std::u16string replacement;
        int result;
        std::u16string expected;
    };
    RECSIZE = 8;
    const std::vector<Case> cases = {
        {u"aXbXc", u"X", u"--", 0, u"a--b--c"},
        {u"aaaa", u"aa", u"a", 0, u"aa"},
        {u"abc", u"x", u"yyyyyyyyyy", 0, u"abc"},
        {u"aXbXc", u"X", u"---", -1, u"aXbXc"},  // 9 characters: past RECSIZE
        {u"aXa", u"X", u"XX", 0, u"aXXa"},        // replacements are not searched again
    };
    for (Case c : cases) {
        EXPECT_EQ(wstr_replace(c.text, c.sought, c.replacement), c.result);
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
}  // namespace veldor
