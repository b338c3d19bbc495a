#include "indexdata/sort_letter.h"

#include "indexdata/entry_structure.h"
#include "indexdata/unicode_codes.h"
#include "library_fixture.h"
#include "wide_text.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using SortLetterTest = testing::LibraryTest;
using testing::widen_bytes;

TEST_F(SortLetterTest, LeadingMarkupIsPassedOver)
{
    const std::pair<const char*, std::ptrdiff_t> cases[] = {
        {"apple", 0},        {"^{The }Cat", 7}, {"`quoted", 1}, {"\"Hi\"", 1},
        {"~{x}\"b", 5},      {"{a}{b}c", 6},    {"{a}^b", 4},   {"^^^", NO_POSITION},
        {"{a}", NO_POSITION}, {"{open", NO_POSITION}, {"", NO_POSITION}};
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(skip_markup_prefix(text), want) << text;
        EXPECT_EQ(skip_markup_prefix_wide(widen_bytes(text)), want) << text;
    }
}

TEST_F(SortLetterTest, FirstSortLetterMustFileUnderALetterOrQueries)
{
    const std::pair<const char*, std::ptrdiff_t> cases[] = {
        {"apple", 0}, {"^\\Apple", 2}, {"?query", 0}, {"#key", 0},
        {"123", NO_POSITION}, {"(aside)", NO_POSITION}, {"{x}", NO_POSITION}, {"?", NO_POSITION}};
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(first_sort_letter(text), want) << text;
        EXPECT_EQ(first_sort_letter_wide(widen_bytes(text)), want) << text;
    }
    lone_query_has_batch = true;
    EXPECT_EQ(first_sort_letter("?"), 0);
    EXPECT_EQ(first_sort_letter_wide(u"?"), 0);
}

// A wide character is filed by its byte in the code page, else by its replacement code.
TEST_F(SortLetterTest, WideCharactersAreFiledAsTheir8BitForm)
{
    ASSERT_NE(cp_byte_of_unicode(0x00E9), 0);         // e acute is in the code page
    ASSERT_EQ(cp_byte_of_unicode(0x0161), 0);         // s caron is not,
    ASSERT_STREQ(unicode_code_text(-0x0161), "s{[v]}");  // but has a code
    ASSERT_EQ(unicode_code_text(-0x4E00), nullptr);   // and this has neither
    const std::pair<const char16_t*, std::ptrdiff_t> cases[] = {
        {u"^\u00e9t\u00e9", 1}, {u"\u0161koda", 0}, {u"{x}\u4e00", NO_POSITION},
        {u"\u00bfque", NO_POSITION}};
    for (const auto& [text, want] : cases)
        EXPECT_EQ(first_sort_letter_wide(text), want);
}

}  // namespace
}  // namespace veldor
