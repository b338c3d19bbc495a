#include "indexdata/case_tables.h"

#include <gtest/gtest.h>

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

TEST_F(CaseTablesTest, AllowedCodePages)
{
    EXPECT_EQ(is_allowed_code_page(850), 1);
    EXPECT_EQ(is_allowed_code_page(1252), 1);
    EXPECT_EQ(is_allowed_code_page(1200), 0);
    EXPECT_EQ(is_allowed_code_page(0), 0);
}

}  // namespace
}  // namespace veldor
