/*
 * These tests set the group globals directly, pass literal entries through group_filter and
 * compare the 1 or 0 that comes back. They cover the boolean and plain text groups, pages and page
 * ranges, reference counts and the Number item. Since the group and search settings are shared
 * state, the fixture resets them after each test.
 */
#include "groups/group_tests.h"

#include "search/search_functions.h"

#include "console/scoped_value.h"
#include "indexdata/index_definition.h"
#include "indexdata/search_mode.h"

#include "library_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

// Each test starts from the default search functions. The destructor also undoes the group
// settings and the search mode, which the mode loop and the Number test change.
class GroupTestsTest : public testing::LibraryTest {
protected:
    GroupTestsTest() { reset_search_functions(); }
    ~GroupTestsTest() override
    {
        reset_group_state();
        reset_search_functions();
        reset_search_mode();
    }

    // Takes the entry by value because group_filter may fold it. With polling off the result
    // cannot be -1.
    static int member(std::string text)
    {
        return group_filter(text, false);
    }
};

TEST_F(GroupTestsTest, BooleanGroupsCombineTheTwoTexts)
{
    const ScopedValue first{SELECT_PATTERN, std::string("RED")};
    group_second_text = "APPLE";
    // One row for each boolean kind, with the expected result for an entry holding both texts,
    // only RED, only APPLE, or neither.
    const struct {
        int kind;
        int both, first_only, second_only, neither;
    } cases[] = {
        {GROUP_AND, 1, 0, 0, 0},         {GROUP_OR, 1, 1, 1, 0},
        {GROUP_AND_NOT, 0, 1, 0, 0},     {GROUP_OR_NOT, 1, 1, 0, 1},
        {GROUP_NOT_AND_NOT, 0, 0, 0, 1}, {GROUP_NOT_OR_NOT, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        group_kind = c.kind;
        EXPECT_EQ(member("apple, red, 5"), c.both) << c.kind;
        EXPECT_EQ(member("cherry, red, 5"), c.first_only) << c.kind;
        EXPECT_EQ(member("apple, green, 5"), c.second_only) << c.kind;
        EXPECT_EQ(member("banana, 7"), c.neither) << c.kind;
    }
}

TEST_F(GroupTestsTest, TheGroupTextIsFoundInTheSearchMode)
{
    const ScopedValue text{SELECT_PATTERN, std::string("RED")};
    // No kind is set, so the default GROUP_TEXT applies.
    EXPECT_EQ(member("apple, red, 5"), 1);
    EXPECT_EQ(member("apple, green, 5"), 0);
    // "\-" in a plain mode is the hyphen itself.
    SELECT_PATTERN = "\\-";
    // The backslash is dropped and a bare hyphen is searched for, which the second entry lacks.
    EXPECT_EQ(member("well-being, 5"), 1);
    EXPECT_EQ(member("being, 5"), 0);
}

TEST_F(GroupTestsTest, PageAndRangeGroups)
{
    group_kind = GROUP_PAGE;
    group_page_from = 12;
    EXPECT_EQ(member("a, 10-15"), 1);
    EXPECT_EQ(member("a, 12"), 1);
    EXPECT_EQ(member("a, 3, 12, 40"), 1);
    EXPECT_EQ(member("a, 13-20"), 0);
    // Pages are compared as numbers, so the 12 inside 112 does not count.
    EXPECT_EQ(member("a, 112"), 0);
    group_kind = GROUP_PAGE_RANGE;
    group_page_from = 10;
    group_page_to = 20;
    // Neither end lies within 10-20; the reference qualifies because it encloses the group.
    EXPECT_EQ(member("a, 5-25"), 1);
    EXPECT_EQ(member("a, 15"), 1);
    EXPECT_EQ(member("a, 18-30"), 1);
    EXPECT_EQ(member("a, 21-30"), 0);
    EXPECT_EQ(member("a, 9"), 0);
}

TEST_F(GroupTestsTest, CountsOfReferences)
{
    // -7 - 2 = -9.
    group_kind = GROUP_NO_REFERENCES - 2;  // exactly two
    EXPECT_EQ(member("a, 1, 2"), 1);
    EXPECT_EQ(member("a, 1"), 0);
    group_kind = GROUP_NO_REFERENCES;
    EXPECT_EQ(member("heading only"), 1);
    group_kind = GROUP_MORE_THAN_SIX;
    EXPECT_EQ(member("a, 1, 2, 3, 4, 5, 6, 7"), 1);
    // Six references are one short, as the kind asks for seven or more.
    EXPECT_EQ(member("a, 1, 2, 3, 4, 5, 6"), 0);
}

// The references are counted in the entry as stored: in the modes that upper-case their copies
// the see text would not be found and the cross-reference not counted.
TEST_F(GroupTestsTest, ACrossReferenceCountsInEverySearchMode)
{
    for (int mode = 0; mode < 4; ++mode) {
        search_mode = mode;
        // Has to follow the change of mode, since folding goes through the installed search
        // functions.
        set_search_functions(mode);
        for (const char* entry : {"damson ^see^ cherry", "damson ^see also^ plums"}) {
            group_kind = GROUP_NO_REFERENCES - 1;
            EXPECT_EQ(member(entry), 1) << mode << " " << entry;
            group_kind = GROUP_NO_REFERENCES;
            EXPECT_EQ(member(entry), 0) << mode << " " << entry;
        }
    }
}

// The Number item finds 45 as a page number, not inside 145 or 450.
TEST_F(GroupTestsTest, TheNumberItemFindsWholePageNumbers)
{
    ASSERT_TRUE(set_number_group("45"));
    // set_number_group leaves the kind alone, and either of its patterns may match, so OR is set
    // here as the menu does.
    group_kind = GROUP_OR;
    EXPECT_EQ(search_mode, 2);
    // Found by the end pattern; in the next entry the comma after 45 lets the other pattern match.
    EXPECT_EQ(member("a, 45"), 1);
    EXPECT_EQ(member("a, 45, 60"), 1);
    EXPECT_EQ(member("a, 3-45"), 1);
    EXPECT_EQ(member("a, 145"), 0);
    EXPECT_EQ(member("a, 450"), 0);
    // Patterns that would pass the group text's length are refused.
    const std::string kept = SELECT_PATTERN;
    // 70 digits and the 24 characters around them make 94, over the limit of 79.
    EXPECT_FALSE(set_number_group(std::string(70, '9')));
    EXPECT_EQ(SELECT_PATTERN, kept);
}

}  // namespace
}  // namespace veldor
