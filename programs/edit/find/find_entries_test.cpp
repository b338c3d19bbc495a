#include "find/find_entries.h"

#include "edit_session_fixture.h"

#include "console/scoped_value.h"
#include "indexdata/index_definition.h"
#include "search/search_functions.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class FindEntriesTest : public testing::EditSessionTest {
protected:
    FindEntriesTest()
    {
        reset_search_functions();
        for (const char* text : {"a, apple, 3", "a, banana, 5", "Jones, 4", "Jones, ^see^ Smith",
                                 "Jones, Mary, ^see also^ Smith", "Smith, 9"})
            add(text);
    }
    ~FindEntriesTest() override { reset_search_functions(); }
};

// Mode 0 matches the start of an entry in the search mode; modes 1 and 2 take only an entry that
// holds a see (or see-also) reference and begins with the text.
TEST_F(FindEntriesTest, ReferenceTargetsByModes)
{
    std::string found;
    EXPECT_EQ(find_reference_target("JONES", entry_count, found, FIND_BY_SEARCH_MODE), 3);
    EXPECT_EQ(found, "Jones, 4");
    EXPECT_EQ(find_reference_target("JONES", entry_count, found, FIND_SEE_REFERENCE), 4);
    EXPECT_EQ(found, "Jones, ^see^ Smith");
    EXPECT_EQ(find_reference_target("JONES", entry_count, found, FIND_SEE_ALSO_REFERENCE), 5);
    EXPECT_EQ(find_reference_target("KING", entry_count, found, FIND_BY_SEARCH_MODE), 0);
    EXPECT_TRUE(found.empty());
}

// A walk from a later entry takes the next match from there, within the batch.
TEST_F(FindEntriesTest, ReferenceTargetsFromAnEntryOn)
{
    std::string found;
    EXPECT_EQ(find_reference_target("JONES", entry_count, found, FIND_BY_SEARCH_MODE, 4), 4);
    EXPECT_EQ(find_reference_target("JONES", entry_count, found, FIND_SEE_REFERENCE, 5), 0);
    EXPECT_EQ(find_reference_target("JONES", entry_count, found, FIND_BY_SEARCH_MODE, 6), 0);
    EXPECT_EQ(find_reference_target("JONES", entry_count, found, FIND_SEE_REFERENCE, 1), 4);
}

// In a page-order index a heading typed without "a, " goes to the entry that begins with it
// after "a, ".
TEST_F(FindEntriesTest, APageOrderIndexPutsItsPrefixFirst)
{
    EXPECT_EQ(find_heading("BAN", entry_count), 0);
    const ScopedValue page_order{ALLOW_SORT, std::int16_t{0}};
    EXPECT_EQ(find_heading("BAN", entry_count), 2);
    EXPECT_EQ(find_heading("A, APP", entry_count), 1);
}

}  // namespace
}  // namespace veldor
