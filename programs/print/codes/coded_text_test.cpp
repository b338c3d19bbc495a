#include "codes/coded_text.h"

#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include "code_table_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace std::string_literals;

class CodedTextTest : public testing::CodeTableTest {
protected:
    // Codes 4 to 10, the last with the text "zz"; its index bytes are 10 and 0.
    void add_codes_up_to_ten()
    {
        for (int i = 4; i < 10; ++i)
            add_code("@" + std::to_string(i), "P", "W");
        ASSERT_EQ(add_code("zz", "ZZ", ""), 10);
    }
};

TEST_F(CodedTextTest, ACodeTextBecomesEscapeAndItsIndexAndIsCodedOnlyOnce)
{
    add_codes_up_to_ten();
    std::string text = "a zz b zz";
    code_replacement_texts(text, replacement_code_count);
    EXPECT_EQ(text, "a \x1b\x0a\0 b \x1b\x0a\0"s);
    code_replacement_texts(text, replacement_code_count);
    EXPECT_EQ(text, "a \x1b\x0a\0 b \x1b\x0a\0"s);
    EXPECT_EQ(code_index_at(text, 2), 10);
    EXPECT_EQ(code_index_at(text, 3), -1);
}

TEST_F(CodedTextTest, ATextBehindAnEscapeBelongsToTheEarlierCode)
{
    // Code 4's index byte is 4; a later code whose text is that byte must not match there.
    add_code("q", "Q", "");
    add_code("\x04", "X", "");
    std::string text = "q\x04";
    code_replacement_texts(text, replacement_code_count);
    EXPECT_EQ(text, "\x1b\x04\0\x1b\x05\0"s);
}

TEST_F(CodedTextTest, AnEmptyCodeTextMatchesNothingAndTheFixedCodesAreNeverReplaced)
{
    add_code("", "E", "");
    replacement_codes[0].text = replacement_codes[4].text;
    std::string text = "plain";
    code_replacement_texts(text, replacement_code_count);
    EXPECT_EQ(text, "plain");
}

// The pending text of a long entry is coded whole before its first line is written: a match
// that took the text past the line buffer's size was left as its raw byte, and written so.
TEST_F(CodedTextTest, EveryMatchIsCodedHoweverLongTheTextGrows)
{
    add_code("x", "X", "");
    std::string text;
    for (std::size_t i = 0; i < LINE_BUFFER_SIZE / 2; ++i)
        text += ".x";
    const CodeTexts codes(replacement_code_count);
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "texts given" : "table");
        std::string coded = text;
        if (given)
            code_replacement_texts(coded, codes);
        else
            code_replacement_texts(coded, replacement_code_count);
        EXPECT_EQ(coded.find('x'), std::string::npos);
        EXPECT_EQ(coded.size(), 2 * LINE_BUFFER_SIZE);
        EXPECT_EQ(code_index_at(coded, coded.size() - 3), 4);
    }
}

TEST_F(CodedTextTest, TheTextsGivenOnceCodeEveryLineAsTheTableDoes)
{
    add_code("a", "A", "");
    add_code("x\x1b", "X", "");
    add_code("bcd", "B", "");
    add_code("", "E", "");
    add_code("cd", "C", "");
    const CodeTexts codes(replacement_code_count);
    ASSERT_EQ(codes.texts().size(), 5U);
    struct Case {
        std::string line;
        bool may_begin;  // some text's first byte or first two bytes are in it
    };
    const Case cases[] = {
        {"plum words", false}, {"b", false}, {"", false}, {"zzbcd", true},
        {"bc bd", true},  // "bcd" begins, though it is not there
        {"xa", true},     // "x\x1b" is found only once "a" is coded
        {"abcd", true},   {"x\x1b\x1b\x05", true},
        // A two-byte beginning as the whole line, at its end, and its second byte behind
        // another byte.
        {"bc", true}, {"zz cd", true}, {"dc ec", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes.may_begin_in(c.line), c.may_begin) << c.line;
        std::string by_table = c.line;
        code_replacement_texts(by_table, replacement_code_count);
        std::string by_texts = c.line;
        code_replacement_texts(by_texts, codes);
        EXPECT_EQ(by_texts, by_table) << c.line;
    }
    std::string coded = "xa";
    code_replacement_texts(coded, codes);
    EXPECT_EQ(coded, "\x1b\x05\0\x04\0"s);
}

TEST_F(CodedTextTest, PrintedWidthCountsCodesByTheirPrintedLengthAndMarkupAsNothing)
{
    const int wide = add_code("<w>", "**", "");
    const int font = add_code("<i>", "NT_Italic_On", "");
    replacement_codes[static_cast<std::size_t>(font)].printed_length = 0;
    struct Case {
        std::string text;
        int width;
    };
    const Case cases[] = {
        {"abc", 3},
        {"\\bold\\ ^it^", 7},
        {"{sort}key", 7},
        {"a\nb\x03", 2},
        {"12\x01\x02", 4},
        {"a<w>b", 4},
        {"<i>14", 2},
    };
    for (const Case& c : cases) {
        std::string coded = c.text;
        code_replacement_texts(coded, replacement_code_count);
        EXPECT_EQ(printed_width(coded), c.width) << c.text;
    }
    EXPECT_EQ(wide, 4);
}

// The unicode table's codes that no user's code took become character codes one cell wide,
// the longest first; a code the user defined stays the user's.
TEST_F(CodedTextTest, TheUnicodeTablesCodesLeftInALineBecomeCharactersOneCellWide)
{
    ASSERT_EQ(add_code("O{[/]}", "P", "W"), 4);
    std::string text = "O{[/]} o{[/]}le [omega] th{[th]}";
    code_replacement_texts(text, replacement_code_count);
    code_unicode_characters(text);
    std::vector<int> indices;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (const int index = code_index_at(text, at); index >= 0)
            indices.push_back(index);
    ASSERT_EQ(indices.size(), 4u) << text;
    EXPECT_EQ(indices[0], 4);
    EXPECT_EQ(code_character(indices[1]), u'\u00F8');
    EXPECT_EQ(code_character(indices[2]), u'\u03C9');
    EXPECT_EQ(code_character(indices[3]), u'\u00FE');
    EXPECT_EQ(printed_width(text), replacement_codes[4].printed_length + 8);
    EXPECT_EQ(code_character(4), 0);
    EXPECT_EQ(code_character(CHARACTER_CODE_BASE - 1), 0);
}

}  // namespace
}  // namespace veldor
