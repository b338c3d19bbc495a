#include "indexdata/entry_structure.h"

#include "indexdata/index_definition.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using EntryStructure = testing::LibraryTest;

// Both widths find the same parts.
TEST_F(EntryStructure, PageReferencesStartAtASpace)
{
    struct Case {
        const char* text;
        std::ptrdiff_t refs;
        std::ptrdiff_t last_comma;
        int error = 0;
    };
    const Case cases[] = {
        {"Smith, 12, 15-17", 6, 5},
        {"apple 3", 5, NO_POSITION},
        {"apple 3^", 5, NO_POSITION},          // markup after the number
        {"apple 3{n}", 5, NO_POSITION},        // a brace group after the number
        {"Chapter 9, maps 12", 15, NO_POSITION},
        {"apple", NO_POSITION, NO_POSITION},
        {"12", NO_POSITION, NO_POSITION},      // only a number
        {"", NO_POSITION, NO_POSITION},
        // Roman numerals.
        {"Preface, xiv", 8, 7, -44},
        {"Civil war", NO_POSITION, NO_POSITION},
        {"x 12", NO_POSITION, NO_POSITION, -79},  // only page numbers
        {"xiv", NO_POSITION, NO_POSITION, -44},   // only a numeral
        {"Smith, vol. 2", 11, NO_POSITION},       // the abbreviation ends the search
        {"Smith, iiii 4", 11, NO_POSITION, -45},  // an invalid numeral ends it too
        {"Smith, avid 4", 11, NO_POSITION},       // a numeral inside a word is no numeral
        {"Smith, vivid 4", 12, NO_POSITION, -45}, // a word of roman digits is an invalid one
        {"Preface, xiv, 12-15", 8, 7, -44},
        {"Foreword, ^ix^", 9, 8, -44},
        {"Mix", NO_POSITION, NO_POSITION},       // "ix" belongs to the word
    };
    for (const Case& c : cases) {
        std::ptrdiff_t last_comma = 0;
        int error = 1;
        EXPECT_EQ(find_page_refs(c.text, last_comma, error), c.refs) << c.text;
        EXPECT_EQ(last_comma, c.last_comma) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        const std::string narrow = c.text;
        const std::u16string wide(narrow.begin(), narrow.end());
        EXPECT_EQ(find_page_refs_wide(wide, last_comma, error), c.refs) << c.text;
        EXPECT_EQ(last_comma, c.last_comma) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(EntryStructure, WithoutRomanPagesNumeralsStayInTheHeading)
{
    NO_ROMAN = 1;
    std::ptrdiff_t last_comma = 0;
    int error = 0;
    EXPECT_EQ(find_page_refs("Preface, xiv", last_comma, error), NO_POSITION);
    EXPECT_EQ(find_page_refs("Louis XIV 12", last_comma, error), 9);
    EXPECT_EQ(find_page_refs("x 12", last_comma, error), 1);
    EXPECT_EQ(error, 0);
}

TEST_F(EntryStructure, HypertextEntriesHaveTheirReferencesInTheLink)
{
    HTML_INDEX = 1;
    std::ptrdiff_t last_comma = 0;
    int error = 0;
    EXPECT_EQ(find_page_refs("apple, <a href=\"p.htm#3\">3</a>", last_comma, error), 6);
    EXPECT_EQ(last_comma, 5);
    EXPECT_EQ(find_page_refs("apple<a href=\"p.htm\">3</a>", last_comma, error), 5);
    EXPECT_EQ(last_comma, NO_POSITION);
    EXPECT_EQ(find_page_refs("apple 3", last_comma, error), NO_POSITION);
}

}  // namespace
}  // namespace veldor
