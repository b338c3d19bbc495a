#include "indexdata/sort_letter.h"

#include "indexdata/entry_structure.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using SortLetterTest = testing::LibraryTest;

TEST_F(SortLetterTest, LeadingMarkupIsPassedOver)
{
    const std::pair<const char*, std::ptrdiff_t> cases[] = {
        {"apple", 0},        {"^{The }Cat", 7}, {"`quoted", 1}, {"\"Hi\"", 1},
        {"~{x}\"b", 5},      {"{a}{b}c", 6},    {"{a}^b", 4},   {"^^^", NO_POSITION},
        {"{a}", NO_POSITION}, {"{open", NO_POSITION}, {"", NO_POSITION}};
    for (const auto& [text, want] : cases)
        EXPECT_EQ(skip_markup_prefix(text), want) << text;
}

TEST_F(SortLetterTest, FirstSortLetterMustFileUnderALetterOrQueries)
{
    const std::pair<const char*, std::ptrdiff_t> cases[] = {
        {"apple", 0}, {"^\\Apple", 2}, {"?query", 0}, {"#key", 0},
        {"123", NO_POSITION}, {"(aside)", NO_POSITION}, {"{x}", NO_POSITION}};
    for (const auto& [text, want] : cases)
        EXPECT_EQ(first_sort_letter(text), want) << text;
}

}  // namespace
}  // namespace veldor
