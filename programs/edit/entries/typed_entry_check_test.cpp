#include "entries/typed_entry_check.h"

#include "edit_session_fixture.h"

#include "console/key_reader.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class TypedEntryCheckTest : public testing::EditSessionTest {
protected:
    // Page references before a see also are read so under a re-merge, and the Separate
    // placement cannot keep them on its line.
    TypedEntryCheckTest() { RE_MERGE = 1; }

    static constexpr const char* offer =
        " Page no. cannot be entered on same line as x-ref. Press <ESCAPE> to add ~!~";
};

// Esc takes the blocker after the number, and the entry passes, merged as stored.
TEST_F(TypedEntryCheckTest, EscAddsTheBlockerAfterTheNumber)
{
    dev.key(plat::con::VK_ESCAPE);
    std::string text = "Route 66 ^see also^ Zulu";
    int start = 0;
    EXPECT_EQ(check_typed_entry(text, 1, start), 1);
    EXPECT_EQ(bottom_row(), offer);
    EXPECT_EQ(text, "Route 66~!~, ^see also^ Zulu");
}

// Another key leaves the refusal and the entry as typed, and is the editor's next key.
TEST_F(TypedEntryCheckTest, AnotherKeyGoesToTheEditor)
{
    dev.type("x");
    std::string text = "Route, 66 ^see also^ Zulu";
    int start = 0;
    EXPECT_EQ(check_typed_entry(text, 1, start), MSG_PAGE_ON_XREF_LINE);
    EXPECT_EQ(bottom_row(), offer);
    EXPECT_EQ(text, "Route, 66 ^see also^ Zulu");
    EXPECT_EQ(get_key(0, 0), 'x');
}

// Where the blocker cannot do what the offer says, nothing is offered: where it would pass the
// record the refusal stands without a wait, and in a hypertext index the page part is the link.
TEST_F(TypedEntryCheckTest, NoOfferWhereTheBlockerCannotKeepTheNumber)
{
    const std::string typed = "Route, 66 ^see also^ Zulu";
    EXPECT_TRUE(blocker_offered(typed));
    const std::uint16_t record = RECSIZE;
    RECSIZE = static_cast<std::uint16_t>(typed.size() + 2);
    EXPECT_FALSE(blocker_offered(typed));
    std::string text = typed;
    int start = 0;
    // No key is given: a wait would end the script.
    EXPECT_EQ(check_typed_entry(text, 1, start), MSG_PAGE_ON_XREF_LINE);
    EXPECT_EQ(text, typed);
    RECSIZE = record;
    HTML_INDEX = 1;
    EXPECT_FALSE(blocker_offered(typed));
}

}  // namespace
}  // namespace veldor
