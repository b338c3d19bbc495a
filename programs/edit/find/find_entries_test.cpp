#include "find/find_entries.h"

#include "edit_session_fixture.h"

#include "console/scoped_value.h"
#include "indexdata/index_definition.h"
#include "listing/screen_entries.h"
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

// A heading goes to the first entry that begins with it, in the batch that files it, whatever
// its first letter.
TEST_F(FindEntriesTest, AHeadingGoesToTheFirstEntryItBegins)
{
    add("\x90lan, 2");
    add("[alpha]-amylase, 59");
    const struct {
        const char* line;
        const char* found;  // nullptr: none
    } cases[] = {
        {"JONES", "Jones, 4"},
        {"JONES, ^SEE^", "Jones, ^see^ Smith"},
        {"KING", nullptr},
        {"\x90LAN", "\x90lan, 2"},
        {"[ALPHA]-AMY", "[alpha]-amylase, 59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::int32_t entry = find_heading(c.line, entry_count);
        if (c.found == nullptr)
            EXPECT_EQ(entry, 0);
        else
            EXPECT_EQ(screen_entry_text(entry), c.found);
    }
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
