/*
 * Checks the alternation rule, the listing and the editor of the code pairs. The editor tests
 * queue their keys before the call, one line for each prompt it will show. All but the first test
 * work on the global pair_table and count on finding it empty.
 */
#include "indexdata/code_pairs.h"

#include "keys_fixture.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using CodePairsTest = testing::KeysTest;

TEST_F(CodePairsTest, CodesMustAlternateStartFirst)
{
    CodePairList list;
    code_pairs_add(list, "<b>", "</b>");
    struct Case {
        std::string_view text;
        int result;
    };
    const Case cases[] = {
        {"plain text", 0},
        {"<b>one</b> and <b>two</b>", 0},
        {"<b>one <b>two</b></b>", -1},  // a second start before the end
        {"<b>one</b></b>", -1},         // a second end
        {"one</b>", -1},                // only an end
        {"<b>one", -1},                 // only a start
        {"</b>one<b>", -1},             // the end first
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_code_pairs(list, c.text), c.result) << c.text;
    // The <b> pair passes on this text; the unclosed brace of the second pair alone gives -1.
    code_pairs_add(list, "{", "}");
    EXPECT_EQ(check_code_pairs(list, "<b>x</b> {y"), -1);  // every pair must pass
}

TEST_F(CodePairsTest, TheListShowsNumberStartAndEnd)
{
    code_pairs_add(pair_table, "<b>", "</b>");
    code_pairs_add(pair_table, "<i>", "</i>");
    EXPECT_EQ(code_pairs_show(pair_table), 2);
    // Pair 2 stands on row 3: its number at column 0, its codes at columns 5 and 20.
    EXPECT_EQ(cells(0, 3, 24), "2    <i>            </i>");
}

TEST_F(CodePairsTest, ANewPairGetsItsEndCodeOfferedInLowerCase)
{
    // The second Enter accepts the offered end code as it stands.
    dev.type("<B>\n").type("\n");
    EXPECT_EQ(code_pairs_edit(pair_table), 1);
    ASSERT_EQ(code_pairs_count(pair_table), 1);
    EXPECT_EQ(pair_table.ends.items[0], "<b>");
    dev.type("<I>\n").type("</I>\n");
    EXPECT_EQ(code_pairs_edit(pair_table), 1);
    EXPECT_EQ(pair_table.ends.items[1], "</I>");  // the first key typed replaces the offer
}

TEST_F(CodePairsTest, ANumberDeletesThatPairUpToTen)
{
    for (int n = 1; n <= 12; ++n)
        code_pairs_add(pair_table, "s" + std::to_string(n), "e" + std::to_string(n));
    dev.type("3\n");
    EXPECT_EQ(code_pairs_edit(pair_table), 1);
    EXPECT_EQ(code_pairs_count(pair_table), 11);
    EXPECT_EQ(pair_table.starts.items[2], "s4");
    // The second Enter takes "12" as its own end code too, which brings the count back to 12.
    dev.type("12\n").type("\n");  // not a pair number: a start code
    EXPECT_EQ(code_pairs_edit(pair_table), 1);
    EXPECT_EQ(code_pairs_count(pair_table), 12);
    EXPECT_EQ(pair_table.starts.items.back(), "12");
}

TEST_F(CodePairsTest, StoppingAtEitherPromptChangesNothing)
{
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(code_pairs_edit(pair_table), -1);
    // The start code is already entered when the second prompt is left, so the empty list shows it
    // was not kept.
    dev.type("<b>\n").key(plat::con::VK_ESCAPE);
    EXPECT_EQ(code_pairs_edit(pair_table), -1);
    EXPECT_EQ(code_pairs_count(pair_table), 0);
    EXPECT_TRUE(pair_table.starts.items.empty());
    dev.type("\n");  // an empty start code is not a pair
    EXPECT_EQ(code_pairs_edit(pair_table), 1);
    EXPECT_TRUE(pair_table.starts.items.empty());
}

}  // namespace
}  // namespace veldor
