#include "indexdata/entry_structure.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

// Both widths find the same parts.
TEST(EntryStructure, PageReferencesStartAtASpace)
{
    struct Case {
        const char* text;
        std::ptrdiff_t refs;
        std::ptrdiff_t last_comma;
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
    };
    for (const Case& c : cases) {
        std::ptrdiff_t last_comma = 0;
        int error = 1;
        EXPECT_EQ(find_page_refs(c.text, last_comma, error), c.refs) << c.text;
        EXPECT_EQ(last_comma, c.last_comma) << c.text;
        EXPECT_EQ(error, 0) << c.text;
        const std::string narrow = c.text;
        const std::u16string wide(narrow.begin(), narrow.end());
        EXPECT_EQ(find_page_refs_wide(wide, last_comma, error), c.refs) << c.text;
        EXPECT_EQ(last_comma, c.last_comma) << c.text;
    }
}

}  // namespace
}  // namespace veldor
