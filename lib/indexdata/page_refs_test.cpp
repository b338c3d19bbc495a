/*
 * Checks the roman numeral functions in both directions and the test for letters and digits that
 * they share. Reading is lenient and is_roman_page is strict, so the same text can have a value
 * and still be no roman page.
 */
#include "indexdata/page_refs.h"

#include "library_fixture.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using PageRefsTest = testing::LibraryTest;

TEST_F(PageRefsTest, RomanDigitValues)
{
    const std::pair<char, int> cases[] = {{'I', 1},    {'v', 5},   {'X', 10}, {'l', 50},
                                          {'C', 100},  {'d', 500}, {'M', 1000},
                                          {'A', 0},    {'5', 0},   {'\0', 0}};
    for (const auto& [c, value] : cases)
        EXPECT_EQ(roman_digit_value(static_cast<std::uint8_t>(c)), value) << c;
}

TEST_F(PageRefsTest, RomanToValue)
{
    // MCMXCIV adds 1000, -100, 1000, -10, 100, -1 and 5. A space, '.' or comma ends a numeral, but
    // a letter or digit, as in xivth and x5, makes the whole value 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"xiv.", 14}, {"xivth", 0},   {"MCMXCIV", 1994}, {"iiii", 4}, {"x", 10},
        {"x5", 0},    {"xiv, 3", 14}, {"", 0},           {"q", 0},    {"ix ", 9}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(roman_to_value(text), value) << text;
}

TEST_F(PageRefsTest, ValueToRoman)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {1994, "mcmxciv"}, {3000, "mmm"}, {3001, ""}, {0, ""},    {-4, ""},
        {4, "iv"},         {9, "ix"},     {40, "xl"}, {2888, "mmdccclxxxviii"}};
    for (const auto& [value, numeral] : cases)
        EXPECT_EQ(value_to_roman(value), numeral) << value;
}

TEST_F(PageRefsTest, RomanPages)
{
    // vx has the value 5, whose numeral v matches the first letter, and then fails because a
    // letter follows. mmmm is 4000, which has no numeral.
    const std::pair<const char*, int> cases[] = {
        {"xiv", 1},   {"XIV", 1},   {"xIV", 0},    {"iiii", 0},  {"mmmm", 0},
        {"xiv.", 0},  {"xiv.5", 1}, {"xiv.^2", 1}, {"xiv.v", 1}, {"xiv.a", 0},
        {"xiv, 3", 1}, {"xivth", 0}, {"xiv9", 0},  {"", 0},      {"vx", 0}};
    for (const auto& [text, want] : cases)
        EXPECT_EQ(is_roman_page(text), want) << text;
}

TEST_F(PageRefsTest, LettersByTheFirstLetterTable)
{
    // The table decides, not the ASCII range: '@' and byte 130 are filed under a letter, byte 200
    // is not.
    const std::pair<int, int> cases[] = {{'a', 1}, {'Z', 1}, {'5', 1},   {'#', 0},
                                         {' ', 0}, {130, 1}, {200, 0}, {'@', 1}};
    for (const auto& [c, want] : cases)
        EXPECT_EQ(is_alnum_char(static_cast<std::uint8_t>(c)), want) << c;
}

}  // namespace
}  // namespace veldor
