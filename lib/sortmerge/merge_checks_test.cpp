/*
 * Checks the tags at two levels. The MergeChecks tests pass flags and limits straight in and look
 * at the text that results; the RangeFlagsTest ones set the index's limits, parse a line of
 * references and send the flags page_range_flags finds through append_page_range_tags, so that a
 * wrong flag shows as a wrong tag.
 */
#include "sortmerge/merge_checks.h"

#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_limits.h"
#include "page_ref_fixture.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(MergeChecks, AppendIfFitsTakesTheLimitInclusive)
{
    const struct {
        std::string text;
        std::size_t limit;
        bool appended;
    } cases[] = {{"abc", 9, true}, {"abc", 8, false}, {"", 6, true}, {"abcd", 9, false}};
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(append_if_fits("{!!pl}", text, c.limit), c.appended) << c.text << c.limit;
        EXPECT_EQ(text, c.appended ? c.text + "{!!pl}" : c.text);
    }
}

// "Heading 5" has nine characters. At limit 15 the seven-character tag would make 16 and is left
// out, while the six-character one makes exactly 15. At limit 20 the first tag makes 15 and the
// second would make 21.
TEST(MergeChecks, TagsInTableOrderEachOnlyWhenItFits)
{
    const struct {
        int flags;
        std::size_t limit;
        const char* expected;
    } cases[] = {
        {0, 100, "Heading 5"},
        {RANGE_PAGE_LOW, 100, "Heading 5{!!pl}"},
        {RANGE_VOLUME_PRESENT | RANGE_PAGE_HIGH, 100, "Heading 5{!!ph}{!!vp}"},
        {RANGE_ROMAN_VOLUME_HIGH | RANGE_ROMAN_VOLUME_LOW | RANGE_ROMAN_PAGE_HIGH |
             RANGE_ROMAN_PAGE_LOW | RANGE_VOLUME_HIGH | RANGE_VOLUME_LOW,
         200, "Heading 5{!!vl}{!!vh}{!!rpl}{!!rph}{!!rvl}{!!rvh}"},
        // The seven-character roman tag does not fit, the six-character one after it does.
        {RANGE_ROMAN_PAGE_LOW | RANGE_VOLUME_PRESENT, 15, "Heading 5{!!vp}"},
        {RANGE_PAGE_LOW | RANGE_PAGE_HIGH, 20, "Heading 5{!!pl}"},
        {RANGE_PAGE_LOW, 14, "Heading 5"},
    };
    for (const auto& c : cases) {
        std::string text = "Heading 5";
        append_page_range_tags(c.flags, text, c.limit);
        EXPECT_EQ(text, c.expected) << c.flags << " limit " << c.limit;
    }
}

class RangeFlagsTest : public testing::ConsoleTest {};

// With USING_VOLUME_NUMBERS at 0 or 2 a volume number is itself the finding; at 1 it is held
// against HIGHEST_ACCEPTABLE_VOLUME, where volume 5 still passes a limit of 5.
TEST_F(RangeFlagsTest, VolumesTagByWhetherTheIndexUsesThem)
{
    const struct {
        std::int16_t using_volumes;
        std::int64_t highest_volume;
        const char* refs;
        const char* expected;
    } cases[] = {
        {0, 0, "1.23", "{!!vp}"},
        {2, 0, "3.4", "{!!vp}"},
        {1, 0, "1.23", "{!!vh}"},
        {1, 5, "1.23, 5.2", ""},
        {0, 0, "23, 45", ""},
        {0, 0, "iv", ""},
    };
    for (const auto& c : cases) {
        USING_VOLUME_NUMBERS = c.using_volumes;
        HIGHEST_ACCEPTABLE_VOLUME = c.highest_volume;
        testing::PageRefStore store;
        const int n = store.parse(c.refs);
        // Without this, a text that parsed to no references would pass the cases that expect no
        // tag.
        ASSERT_GT(n, 0) << c.refs;
        std::string text;
        append_page_range_tags(page_range_flags(store.list, n), text, 100);
        EXPECT_EQ(text, c.expected) << c.refs;
    }
}

// The limits themselves are accepted (10 and 100), the end of a run counts as well as its start
// (50-101), and one heading can collect several tags: 5, 200, i and xi each miss a different
// limit.
TEST_F(RangeFlagsTest, LimitsOfPagesAndRomanPages)
{
    LOWEST_ACCEPTABLE_PAGE = 10;
    HIGHEST_ACCEPTABLE_PAGE = 100;
    LOWEST_ACCEPTABLE_ROMAN_PAGE = 2;
    HIGHEST_ACCEPTABLE_ROMAN_PAGE = 10;
    const struct {
        const char* refs;
        const char* expected;
    } cases[] = {
        {"10, 100", ""},
        {"9, 50", "{!!pl}"},
        {"50-101", "{!!ph}"},
        {"5, 200, i, xi", "{!!pl}{!!ph}{!!rpl}{!!rph}"},
    };
    for (const auto& c : cases) {
        testing::PageRefStore store;
        const int n = store.parse(c.refs);
        ASSERT_GT(n, 0) << c.refs;
        std::string text;
        append_page_range_tags(page_range_flags(store.list, n), text, 100);
        EXPECT_EQ(text, c.expected) << c.refs;
    }
}

}  // namespace
}  // namespace veldor
