#include "indexdata/sort_letter.h"

#include "indexdata/entry_batches.h"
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

// A heading that begins with the named code of a character the code page lacks files under the
// letter of that character: its letter in code page 437 where 437 has it (alpha, capital phi,
// sharp s), else the first of its name (omega, upsilon); text in square brackets that is no
// code stays with the queries, and so do the entries filed there by their first character.
TEST_F(SortLetterTest, ANamedCodeFilesUnderItsCharactersLetter)
{
    const struct {
        const char* text;
        std::uint8_t letter;
        int batch;
        bool named;  // begins with a named code
    } cases[] = {
        {"[alpha]-amylase, 59", 'A', 1, true}, {"^[alpha]^ waves, 3", 'A', 1, true},
        {"[PHI] coefficient", 'F', 4, true},   {"[eszett] rule", 'B', 2, true},
        {"[omega]-3 oils, 12", 'O', 7, true},  {"[ipsilon]", 'I', 5, true},
        {"[sic] notes", '[', 11, false},       {"?check [alpha]", '[', 11, false},
        {"alpha[beta]", 'A', 1, false},        {"(aside)", 0, -1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(entry_filing_letter(c.text), c.letter) << c.text;
        EXPECT_EQ(entry_batch(c.text), c.batch) << c.text;
        EXPECT_EQ(first_sort_letter(c.text) != NO_POSITION, c.letter != 0) << c.text;
        EXPECT_EQ(begins_with_named_code(c.text), c.named) << c.text;
    }
    // Typed wide, the characters file as their stored codes do.
    EXPECT_EQ(first_sort_letter_wide(u"\u03c9-3 oils"), 0);
    EXPECT_EQ(first_sort_letter_wide(u"\u03b1-amylase"), 0);
}

}  // namespace
}  // namespace veldor
