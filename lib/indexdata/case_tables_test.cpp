#include "indexdata/case_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

class CaseTablesTest : public ::testing::Test {
protected:
    CaseTablesTest() { reset_case_tables(); }
    ~CaseTablesTest() override { reset_case_tables(); }
};

TEST_F(CaseTablesTest, CaseFunctions)
{
    struct Case {
        std::uint8_t c;
        int upper_case;
        std::uint8_t upper;
        std::uint8_t lower;
    };
    const Case cases[] = {
        {'5', 1, '5', '5'},   {'a', 0, 'A', 'a'},   {'A', 1, 'A', 'a'},
        {128, 1, 128, 135},   {135, 0, 128, 135},   {129, 0, 154, 129},
        {154, 1, 154, 129},   {164, 0, 165, 164},   {200, 1, 200, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_upper_case(c.c), c.upper_case) << int(c.c);
        EXPECT_EQ(is_lower_case(c.c), 1 - c.upper_case) << int(c.c);
        EXPECT_EQ(to_upper(c.c), c.upper) << int(c.c);
        EXPECT_EQ(to_lower(c.c), c.lower) << int(c.c);
    }
    std::string text = "ab\x87Z1";
    str_to_upper(text);
    EXPECT_EQ(text, "AB\x80Z1");
    str_to_lower(text);
    EXPECT_EQ(text, "ab\x87z1");
}

TEST_F(CaseTablesTest, CompareIgnoringCase)
{
    EXPECT_EQ(compare_nocase("abc", "ABD"), 'C' - 'D');
    EXPECT_EQ(compare_nocase("ab", "abc"), -'c');
    EXPECT_EQ(compare_nocase("Ab", "aB"), 0);
    EXPECT_EQ(compare_nocase("", ""), 0);
    EXPECT_GT(compare_nocase("b", "A"), 0);
    EXPECT_EQ(compare_nocase("\x87", "\x80"), 0);  // c-cedilla in either case
}

// The small and capital letters each page pairs in its upper half, as its characters are.
struct PagePairs {
    int page;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;  // small, capital
};

const PagePairs page_437 = {437, {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                                  {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}}};
const PagePairs page_850 = {
    850, {{0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
          {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
          {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
          {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
          {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED}}};

// Every byte under each page: a-z and the page's pairs both ways, every other byte (signs,
// lines, letters without a capital in the page such as y diaeresis, dotless i, sharp s and
// micro) its own case.
TEST_F(CaseTablesTest, EachCodePagePairsItsOwnLetters)
{
    for (const PagePairs* p : {&page_850, &page_437}) {
        SCOPED_TRACE(p->page);
        case_table_follows_code_page(p->page);
        std::array<int, 256> upper{};
        std::array<int, 256> lower{};
        for (int b = 0; b < 256; ++b)
            upper[static_cast<std::size_t>(b)] = lower[static_cast<std::size_t>(b)] = b;
        for (int b = 'a'; b <= 'z'; ++b) {
            upper[static_cast<std::size_t>(b)] = b - 32;
            lower[static_cast<std::size_t>(b - 32)] = b;
        }
        for (const auto& [small, capital] : p->pairs) {
            upper[small] = capital;
            lower[capital] = small;
        }
        for (int b = 0; b < 256; ++b) {
            const auto c = static_cast<std::uint8_t>(b);
            EXPECT_EQ(to_upper(c), upper[c]) << b;
            EXPECT_EQ(to_lower(c), lower[c]) << b;
            EXPECT_EQ(is_lower_case(c), upper[c] != b ? 1 : 0) << b;
        }
    }
}

// The headings of an index typed under 850 in two cases are one heading case aside.
TEST_F(CaseTablesTest, UnderCodePage850AccentedCapitalsCompareAsTheirSmallLetters)
{
    case_table_follows_code_page(850);
    const std::pair<const char*, const char*> alike[] = {
        {"\xa0lvarez", "\xb5LVAREZ"}, {"\x9bster", "\x9dSTER"}, {"\xa2" "bidos", "\xe0" "BIDOS"},
        {"\xa3", "\xe9"}, {"\x82" "cole", "\x90" "COLE"}};
    for (const auto& [a, b] : alike)
        EXPECT_EQ(compare_nocase(a, b), 0) << a << " / " << b;
    std::string text = "\xe7\xa0ttur \xf0";
    str_to_upper(text);
    EXPECT_EQ(text, "\xe8\xb5TTUR \xf0");
}

// The table follows the code page back and forth while its upper half is either page's, with
// its lower half as it stands; an upper half edited by the user or read so from a file stays as
// it is, and pages other than 437 and 850 change nothing.
TEST_F(CaseTablesTest, TheTableFollowsTheCodePageUnlessItsUpperHalfWasEdited)
{
    case_table_follows_code_page(850);
    const ByteTable table_850 = caps_table;
    EXPECT_NE(table_850, initial_caps_table());
    case_table_follows_code_page(437);
    EXPECT_EQ(caps_table, initial_caps_table());
    case_table_follows_code_page(850);
    EXPECT_EQ(caps_table, table_850);
    case_table_follows_code_page(1252);
    EXPECT_EQ(caps_table, table_850);

    caps_table['q'] = 'K';
    case_table_follows_code_page(437);
    EXPECT_EQ(caps_table[0xA0], 0xA0);
    EXPECT_EQ(caps_table['q'], 'K');

    caps_table[0x98] = 'Y';
    const ByteTable edited = caps_table;
    for (const int page : {850, 437}) {
        case_table_follows_code_page(page);
        EXPECT_EQ(caps_table, edited) << page;
    }
}

TEST_F(CaseTablesTest, AllowedCodePages)
{
    EXPECT_EQ(is_allowed_code_page(850), 1);
    EXPECT_EQ(is_allowed_code_page(1252), 1);
    EXPECT_EQ(is_allowed_code_page(1200), 0);
    EXPECT_EQ(is_allowed_code_page(0), 0);
}

}  // namespace
}  // namespace veldor
