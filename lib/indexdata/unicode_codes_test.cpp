/*
 * Checks the built-in code tables, the lookups that run over them and the byte maps of pages 437,
 * 850 and 1252, against literal samples, against each other and against the mappings plat::cp
 * gives. Several expectations are rebuilt by a rule with a short list of exceptions, so a changed
 * table row shows up as a broken rule or a wrong count. The lookups depend on three globals: the
 * codes in force, library_variant and code_page. A test sets what it needs before it calls them,
 * and the fixture puts them back around each test.
 */
#include "indexdata/unicode_codes.h"

#include "console/screen.h"
#include "indexdata/library_variant.h"
#include "indexdata/unicode_table.h"
#include "platform/code_pages.h"
#include "unicode_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::code_rows_of;
using testing::Row;

// Counts by code alone, so rows that give one code to different characters are counted together.
int occurrences(const std::vector<Row>& rows, const std::string& code)
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                           [&](const Row& r) { return r.code == code; }));
}

class UnicodeCodesTest : public ::testing::Test {
protected:
    // The globals are set before a test as well as after it, so a test neither depends on what ran
    // earlier nor leaves its page or variant behind.
    UnicodeCodesTest()
    {
        reset_unicode_codes();
        library_variant = LibraryVariant::standard;
        code_page = 850;
    }
    ~UnicodeCodesTest() override
    {
        reset_unicode_codes();
        library_variant = LibraryVariant::standard;
        code_page = 850;
    }

    // The lookup takes the character negated, so U+0160 goes in as -352. A character without a
    // code gives null, which must not be made into a std::string; the text "(none)" lets such a
    // case be compared like the others.
    static std::string code_of(std::uint16_t value)
    {
        const char* code = unicode_code_text(-value);
        return code ? code : "(none)";
    }
};

TEST_F(UnicodeCodesTest, BuiltInTablesEndOnceAndHoldTheirCounts)
{
    struct Case {
        std::span<const UnicodeCode> table;
        std::size_t codes;
    };
    // The end record is not among the codes counted: 297 codes make a table of 298 records. The
    // conversions stop at the first value 0, so a zero further up would hide the codes behind it.
    for (const Case& c : {Case{standard_unicode_codes, 297}, Case{tools_unicode_codes, 282}}) {
        EXPECT_EQ(code_rows_of(c.table).size(), c.codes);
        EXPECT_EQ(c.table.size(), c.codes + 1);
        EXPECT_EQ(c.table.back().value, 0);
        EXPECT_STREQ(c.table.back().code, "end");
    }
}

TEST_F(UnicodeCodesTest, NamedRowsStandForTheirCharacters)
{
    const std::vector<Row> expected = {
        {"s{[v]}", 0x0161},   {"S{[V]}", 0x0160},   {"o{['']}", 0x0151}, {"Y{[\"]}", 0x0178},
        {"A{[,,]}", 0x0104},  {"l{[/]}", 0x0142},   {"k{[kra]}", 0x0138}, {"s{[..]}", 0x017F},
        {"e{[$]}", 0x20AC},   {"[stigma]", 0x03C2}, {"[omikron]", 0x03BF}, {"[IPSILON]", 0x03A5},
        {"[ETATON]", 0x0389}, {"[eszett]", 0x00DF}, {"--", 0x2014},     {"{[\\\\]}", 0x005C},
        {"{[^^]}", 0x005E},   {"{[!!]}", 0x007E},   {"{[;;]}", 0x201C}, {"{[::]}", 0x201D},
    };
    const auto rows = code_rows_of(standard_unicode_codes);
    // Whole rows are sought, code and character together, so a row counts even where a lookup by
    // character would give another code that stands earlier.
    for (const Row& row : expected)
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row.code;
}

TEST_F(UnicodeCodesTest, GreekLettersHaveTheirNamesInBrackets)
{
    // Capitals lie 0x20 below their small letters: U+03B1 pairs with U+0391. For U+03C2 the same
    // step lands on U+03A2, which is no character, so the last check expects no code there.
    for (std::uint16_t value = 0x03B1; value <= 0x03C9; ++value) {
        const std::string code = code_of(value);
        // An assertion, because the next line takes the range between the brackets and needs both
        // of them to be present.
        ASSERT_TRUE(code.size() > 2 && code.front() == '[' && code.back() == ']') << value;
        EXPECT_TRUE(std::all_of(code.begin() + 1, code.end() - 1, ::islower)) << code;
        // The capital's code is the same name in capitals (U+03C2 has no capital).
        if (value != 0x03C2) {
            std::string capital = code;
            std::transform(capital.begin(), capital.end(), capital.begin(), ::toupper);
            EXPECT_EQ(code_of(static_cast<std::uint16_t>(value - 0x20)), capital);
        }
    }
    EXPECT_EQ(code_of(0x03A2), "(none)");
}

TEST_F(UnicodeCodesTest, LookingACharacterUpGivesItsFirstCode)
{
    // Each character here has several rows; the table order decides.
    const std::vector<Row> first = {
        {"AE{[AE]}", 0x00C6}, {"ae{[ae]}", 0x00E6}, {"O{[E]}", 0x0152},  {"o{[e]}", 0x0153},
        {"TH{[TH]}", 0x00DE}, {"th{[th]}", 0x00FE}, {"D{[TH]}", 0x00D0}, {"d{[th]}", 0x00F0},
        {"O{[#]}", 0x00D5},   {"o{[#]}", 0x00F5},
    };
    const auto rows = code_rows_of(standard_unicode_codes);
    for (const Row& row : first) {
        const auto with_value = std::count_if(rows.begin(), rows.end(),
                                              [&](const Row& r) { return r.value == row.value; });
        // Shows that the character really has several rows; with a single one the check below
        // would say nothing about table order.
        EXPECT_GT(with_value, 1) << row.code;
        EXPECT_EQ(code_of(row.value), row.code);
    }
}

TEST_F(UnicodeCodesTest, ACodeThatStandsTwiceMeansItsFirstCharacter)
{
    // codes_to_unicode replaces code by code in table order. The first d{[-]} row therefore takes
    // every occurrence, and the second finds none left.
    const auto rows = code_rows_of(standard_unicode_codes);
    ASSERT_EQ(occurrences(rows, "d{[-]}"), 2);
    EXPECT_EQ(codes_to_unicode("d{[-]}", 850), u"\u0111");
}

// Rebuilds the tools' table from the standard one and compares the two row by row, order included.
// The counts add up: 297 rows less the last 21 are 276, the two brace rows make 278, and the four
// rows that stand twice make the tools' 282.
TEST_F(UnicodeCodesTest, ToolsTableFollowsTheOlderRules)
{
    // The older table, derived from the programs' table by the differences the tools keep.
    const auto standard = code_rows_of(standard_unicode_codes);
    const std::set<std::uint16_t> caron_capitals = {0x0160, 0x0102, 0x011A, 0x017D, 0x010C,
                                                    0x0158, 0x016C, 0x0147, 0x010E, 0x012C};
    const std::set<std::uint16_t> breves = {0x0114, 0x0115, 0x011E, 0x011F};
    // Changes the first match only and returns the text untouched when there is none, so a row of
    // a listed character whose code is spelled another way passes through unchanged.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::vector<Row> expected;
    int thorn_rows = 0;
    int eth_rows = 0;
    // The sum is on the left so that the unsigned size is not reduced below zero. With 297 rows
    // the last index taken is 275, and index 276, [eszett], is the first row left out.
    for (std::size_t i = 0; i + 21 < standard.size(); ++i) {
        Row row = standard[i];
        if (caron_capitals.count(row.value))
            row.code = replace(row.code, "{[V]}", "{[v]}");
        if (row.value == 0x00C5 || row.value == 0x016E)
            row.code = replace(row.code, "{[O]}", "{[o]}");
        if (row.value == 0x00C6)
            row.code = replace(row.code, "{[AE]}", "{[ae]}");
        if (row.value == 0x0152)
            row.code = replace(row.code, "{[OE]}", "{[oe]}");
        if (row.value == 0x0132)
            row.code = replace(row.code, "{[IJ]}", "{[ij]}");
        if (breves.count(row.value))
            row.code = replace(row.code, "{[f]}", "{[u]}");
        // The counter moves only for rows that pass the two tests before it. The first such row
        // compares 0 > 0 and keeps its capitals; the later ones get {[th]}.
        if (row.value == 0x00DE && row.code.ends_with("{[TH]}") && thorn_rows++ > 0)
            row.code = replace(row.code, "{[TH]}", "{[th]}");
        // Here each row of the character counts, whatever its code, so the first one keeps its
        // spelling even if it does not hold {[TH]}.
        if (row.value == 0x00D0 && eth_rows++ > 0)
            row.code = replace(row.code, "{[TH]}", "{[th]}");
        expected.push_back(row);
        // Order matters to the comparison at the end: the two brace rows must follow this row
        // directly.
        if (row.code == "{[!!]}") {
            expected.push_back({"{[(]}", '{'});
            expected.push_back({"{[)]}", '}'});
        }
    }
    // The rows that stand a second time, after the braces.
    auto tools = code_rows_of(tools_unicode_codes);
    // Marks where the repeated rows may begin. Searching from here passes over the first copy of
    // each code, which has its place among the expected rows.
    const auto braces = std::find(tools.begin(), tools.end(), Row{"{[(]}", '{'});
    ASSERT_NE(braces, tools.end());
    for (const std::string code : {"O{[']}", "O{[@]}", "O{[=]}", "U{[@]}"}) {
        EXPECT_EQ(occurrences(standard, code), 1) << code;
        EXPECT_EQ(occurrences(tools, code), 2) << code;
        const auto second = std::find_if(braces, tools.end(),
                                         [&](const Row& r) { return r.code == code; });
        ASSERT_NE(second, tools.end()) << code;
        // Erasing invalidates iterators from the erased row on. The brace row stands before it, so
        // its iterator can serve the next code as well.
        tools.erase(second);
    }
    EXPECT_EQ(tools, expected);

    // The rows the tools lack are the last of the programs' table.
    EXPECT_EQ(standard[standard.size() - 21].code, "[eszett]");
    EXPECT_EQ(standard[standard.size() - 20].code, "z{[/]}");
    EXPECT_EQ(standard.back(), (Row{"P{[/]}", 0x2C63}));
}

TEST_F(UnicodeCodesTest, LibraryVariantSelectsTheBuiltInTable)
{
    EXPECT_EQ(code_of(0x0160), "S{[V]}");
    EXPECT_EQ(code_of(0x00DF), "[eszett]");
    library_variant = LibraryVariant::tools;
    // Compares addresses: the variant must select this very table, not one with equal rows.
    EXPECT_EQ(default_unicode_codes().data(), tools_unicode_codes.data());
    // Nothing is reset after the variant changes, so the lookups have to follow it at once.
    EXPECT_EQ(code_of(0x0160), "S{[v]}");
    EXPECT_EQ(code_of(0x00DF), "(none)");
    EXPECT_EQ(codes_to_unicode("{[(]}x{[)]}", 850), u"{x}");
}

TEST_F(UnicodeCodesTest, AnsiCodesAreTheToolsCodesOfTheirCharacters)
{
    // The tools' table is read directly, since the variant in force is still the standard one.
    const auto tools = code_rows_of(tools_unicode_codes);
    for (const AnsiCode& entry : ansi_code_table) {
        const Row row{entry.code, cp1252_to_unicode[entry.byte]};
        EXPECT_NE(std::find(tools.begin(), tools.end(), row), tools.end()) << entry.code;
        // The lookup must return the entry's own code, so two entries for one byte could not pass
        // with different codes.
        EXPECT_STREQ(ansi_code_text(entry.byte), entry.code);
    }
    // The programs' own table writes the capitals of 138 and 142 with the capital mark.
    EXPECT_EQ(code_of(cp1252_to_unicode[138]), "S{[V]}");
    EXPECT_EQ(code_of(cp1252_to_unicode[142]), "Z{[V]}");
    // A byte without an entry gives null, not an empty text.
    EXPECT_EQ(ansi_code_text('a'), nullptr);
}

TEST_F(UnicodeCodesTest, ByteTablesAreThePublishedMappingsWithTheirExceptions)
{
    struct Case {
        int page;
        const std::array<std::uint16_t, 256>& table;
        std::vector<std::pair<int, std::uint16_t>> exceptions;
    };
    // The zeros for 1252 mark bytes with no character. They carry weight beyond this table,
    // because codes_to_unicode ends its text at the first byte that maps to 0.
    const std::vector<Case> cases = {
        {437, cp437_to_unicode, {}},
        {850, cp850_to_unicode, {{196, 0x2013}, {221, 0x2502}, {247, 61448}}},
        {1252, cp1252_to_unicode, {{129, 0}, {141, 0}, {143, 0}, {144, 0}, {157, 0}}},
    };
    for (const Case& c : cases) {
        for (int byte = 0; byte < 256; ++byte) {
            // Text keeps its control bytes; only the console shows glyphs for them.
            std::uint16_t expected = byte < 128 ? byte : plat::cp::to_unicode(c.page, byte);
            // Exceptions are applied last and override the published value: byte 196 of 850 is
            // expected as U+2013, not as the line character U+2500.
            for (const auto& [b, value] : c.exceptions)
                if (b == byte)
                    expected = value;
            EXPECT_EQ(c.table[byte], expected) << c.page << " byte " << byte;
        }
    }
}

TEST_F(UnicodeCodesTest, PairTablesInvertThePublishedMappings)
{
    struct Case {
        int page;
        const std::array<CodePagePair, 128>& pairs;
    };
    for (const Case& c : {Case{437, cp437_pairs}, Case{850, cp850_pairs}}) {
        for (int i = 0; i < 128; ++i) {
            // The pairs stand in byte order from 128, so index 68 must hold byte 196.
            const int byte = 128 + i;
            EXPECT_EQ(c.pairs[i].byte, byte);
            // Byte 196 is the only exception here, and it holds for both pages. The byte tables
            // differ: cp437_to_unicode keeps U+2500 for 196, and cp850_to_unicode reads 221 as
            // U+2502 where the pair has U+00A6.
            const std::uint16_t expected = byte == 196 ? 0x2013 : plat::cp::to_unicode(c.page, byte);
            EXPECT_EQ(c.pairs[i].value, expected) << c.page << " byte " << byte;
        }
    }
}

// Under each code page: a character 1252 has keeps its byte; the range dash is the en dash, and
// three characters 1252 lacks have look-alikes (the dotless i only in 850); any other is
// missing (0), which the conversions write as its code. Under 437 the bytes were read as 850's.
TEST_F(UnicodeCodesTest, CodePageToAnsiKeepsCharactersOrMarksThoseMissing)
{
    struct Case {
        int page;
        std::vector<std::pair<int, int>> look_alikes;
        int missing;
    };
    // The counts cover the upper half only. Of the 128 bytes of 850, 4 have look-alikes and 27 are
    // missing, which leaves 97 that keep their character; for 437 it is 3 and 71, which leaves 54.
    const std::vector<Case> cases = {
        {850, {{179, 166}, {191, 172}, {196, 150}, {213, 105}}, 27},
        {437, {{179, 166}, {191, 172}, {196, 150}}, 71},
    };
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        int missing = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const int ansi = cp_to_ansi(static_cast<std::uint8_t>(byte));
            const auto look_alike = std::find_if(c.look_alikes.begin(), c.look_alikes.end(),
                                                 [&](const auto& p) { return p.first == byte; });
            // Look-alikes come first because they would fail the later checks: 196 gives 150,
            // which is U+2013 in 1252, while the published mapping of 196 is U+2500. Bytes below
            // 128 come before the test for 0, so byte 0 is not counted as missing.
            if (look_alike != c.look_alikes.end()) {
                EXPECT_EQ(ansi, look_alike->second);
            } else if (byte < 128) {
                EXPECT_EQ(ansi, byte);
            } else if (ansi == 0) {
                ++missing;
                // A 0 is accepted only where 1252 has no byte for the character, so a forgotten
                // mapping fails here and not just in the count.
                EXPECT_FALSE(plat::cp::from_unicode(1252, plat::cp::to_unicode(c.page, byte)))
                    << c.page << " " << byte;
            } else {
                EXPECT_EQ(cp1252_to_unicode[ansi], plat::cp::to_unicode(c.page, byte))
                    << c.page << " " << byte;
            }
        }
        EXPECT_EQ(missing, c.missing) << c.page;
    }
}

// 1252's letters and signs as the same characters of the page in force, 0 where it lacks them
// (437 has no O with a stroke); its punctuation from 128 to 159 by look-alikes, the trade mark
// sign as the registered sign where the page has that; the rest of that range as it is.
TEST_F(UnicodeCodesTest, AnsiToCodePageKeepsCharactersAndPunctuationLookAlikes)
{
    struct Case {
        int page;
        std::vector<std::pair<int, int>> specials;
        int missing;
    };
    // Only bytes from 160 up can count as missing. Of those 96, page 437 lacks 43 and keeps 53,
    // while 850 has them all. The 0 for byte 153 under 437 is listed as a special and stays out of
    // the count.
    const std::vector<Case> cases = {
        {850,
         {{139, '<'}, {145, '`'}, {146, '\''}, {149, 250}, {150, 196}, {151, 196}, {152, '~'},
          {153, 169}, {155, '>'}},
         0},
        {437,
         {{139, '<'}, {145, '`'}, {146, '\''}, {149, 250}, {150, 196}, {151, 196}, {152, '~'},
          {153, 0}, {155, '>'}},
         43},
    };
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        int missing = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const int cp = ansi_to_cp(static_cast<std::uint8_t>(byte));
            const auto special = std::find_if(c.specials.begin(), c.specials.end(),
                                              [&](const auto& p) { return p.first == byte; });
            if (special != c.specials.end()) {
                EXPECT_EQ(cp, special->second) << c.page << " " << byte;
            } else if (byte < 160) {
                EXPECT_EQ(cp, byte);
            } else if (cp == 0) {
                ++missing;
                // Bytes from 128 up: the console's 437 gives two control bytes the glyphs of
                // the section and pilcrow signs, which text does not hold there.
                EXPECT_EQ(unicode_to_cp_byte(-byte), -1) << c.page << " " << byte;
            } else {
                // From 160 up a 1252 byte has the same number as its Unicode character, so the
                // byte itself is the expected value.
                EXPECT_EQ(plat::cp::to_unicode(c.page, cp), byte) << c.page << " " << byte;
            }
        }
        EXPECT_EQ(missing, c.missing) << c.page;
    }
}

// The two lookups differ in their conventions: unicode_to_cp_byte takes the negated character and
// answers -1 for none, cp_byte_of_unicode takes it as it is and answers 0.
TEST_F(UnicodeCodesTest, ByteLookupsFollowTheCodePage)
{
    struct Case {
        int page;
        int negative_value;
        int table_byte;  // unicode_to_cp_byte
        int pair_byte;   // cp_byte_of_unicode
    };
    // Several cases are chosen because the answers differ. Under 437, U+2013 has byte 196 only by
    // the pairs and U+2500 only by the byte table; under 850, U+00A6 is found only by the pairs,
    // as 221.
    const std::vector<Case> cases = {
        {850, -0x00F0, 208, 208}, {437, -0x00F0, -1, 0},  {850, -0x2013, 196, 196},
        {437, -0x2013, -1, 196},  {437, -0x2500, 196, 0}, {850, -0x00A6, -1, 221},
        {850, -61448, 247, 0}, {437, -0x03B1, 224, 224}, {850, -0x03B1, -1, 0},
    };
    for (const Case& c : cases) {
        code_page = static_cast<std::int16_t>(c.page);
        EXPECT_EQ(unicode_to_cp_byte(c.negative_value), c.table_byte) << c.page << " " << c.negative_value;
        EXPECT_EQ(cp_byte_of_unicode(-c.negative_value), c.pair_byte) << c.page << " " << c.negative_value;
    }
}

}  // namespace
}  // namespace veldor
