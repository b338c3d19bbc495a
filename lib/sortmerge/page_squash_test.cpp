/*
 * Checks the text written for one reference under the squash settings, and the cuts of
 * shorten_range_end on their own. A typed reference is parsed as the merge does it, then written
 * from list[1], the first place in use. The settings are globals that stay set from one case to
 * the next within a test, and some act while parsing, so they must be assigned before the
 * reference they are to affect is parsed.
 */
#include "sortmerge/page_squash.h"

#include "library_fixture.h"
#include "page_ref_fixture.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using testing::PageRefStore;

class PageSquashTest : public testing::LibraryTest {
protected:
    // The text of the one reference `typed`, read as the merge first reads it.
    std::string text_of(std::string_view typed)
    {
        // EXPECT and not ASSERT, because the fatal form returns without a value and so does not
        // compile in a function that returns a string.
        EXPECT_EQ(refs.parse(typed, {}, PARSE_MERGE), 1) << typed;
        std::string out;
        page_ref_to_text(out, refs.list[1]);
        return out;
    }
    PageRefStore refs;
};

TEST_F(PageSquashTest, EveryStyleOnTheTenRanges)
{
    struct Row {
        const char* range;
        std::array<const char*, 7> by_style;
    };
    // The columns are indexed by SQUASH_TYPE, 0 to 6. In 210-211 two Penguin rules meet: the teens
    // rule alone would give 11, as in Oxford, but the zero in 210 takes the cut back to the whole
    // end.
    const Row rows[] = {
        {"23-27", {"23-7", "23-7", "23-27", "23-27", "23-27", "23-7", "23-27"}},
        {"111-117", {"111-7", "111-17", "111-17", "111-117", "111-17", "111-17", "111-17"}},
        {"321-328", {"321-8", "321-8", "321-28", "321-328", "321-28", "321-8", "321-28"}},
        {"101-108", {"101-8", "101-8", "101-8", "101-108", "101-08", "101-8", "101-8"}},
        {"100-109", {"100-9", "100-9", "100-109", "100-109", "100-109", "100-109", "100-109"}},
        {"210-211", {"210-1", "210-11", "210-11", "210-211", "210-11", "210-211", "210-11"}},
        {"1100-1113",
         {"1100-13", "1100-13", "1100-1113", "1100-1113", "1100-1113", "1100-113", "1100-1113"}},
        {"1496-1504",
         {"1496-504", "1496-504", "1496-1504", "1496-1504", "1496-1504", "1496-504", "1496-1504"}},
        {"1103-1104", {"1103-4", "1103-4", "1103-4", "1103-1104", "1103-04", "1103-4", "1103-4"}},
        {"12-13", {"12-3", "12-13", "12-13", "12-13", "12-13", "12-13", "12-13"}},
    };
    SQUASH = 1;
    for (const Row& row : rows) {
        for (std::int16_t style = 0; style < 7; ++style) {
            SQUASH_TYPE = style;
            EXPECT_EQ(text_of(row.range), row.by_style[static_cast<std::size_t>(style)])
                << row.range << " style " << style;
            // Squashing an end already short changes nothing.
            std::string again;
            // text_of left the shortened end in list[1], so this call starts from 23-7, for
            // example, and not from 23-27.
            page_ref_to_text(again, refs.list[1]);
            EXPECT_EQ(again, row.by_style[static_cast<std::size_t>(style)]);
        }
    }
}

TEST_F(PageSquashTest, WithoutSquashTheEndIsAsTyped)
{
    SQUASH = 0;
    // In 3.45-4.47 both pages begin with 4, yet the end keeps both digits because two were typed.
    const std::pair<const char*, const char*> cases[] = {
        {"111-7", "111-7"}, {"111-117", "111-117"}, {"123-45", "123-45"},
        {"3.45-7", "3.45-7"}, {"3.45-4.2", "3.45-4.2"}, {"3.45-4.47", "3.45-4.47"}};
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(text_of(typed), written) << typed;
}

// 10-2 is read as 10-12 and moved by 100; 112 is at least 110 and 110 at most 120, so the end
// stays complete. The range 30-32 lies outside FROM to TO, is not moved, and goes back to its
// typed 2.
TEST_F(PageSquashTest, RenumberedRangeKeepsItsCompleteEnd)
{
    SQUASH = 0;
    RENUM = 1;
    FROM = 10;
    TO = 20;
    BY = 100;
    EXPECT_EQ(text_of("10-2"), "110-112");
    EXPECT_EQ(text_of("30-2"), "30-2");
}

TEST_F(PageSquashTest, RangesLeftAlone)
{
    SQUASH = 1;
    SQUASH_TYPE = 0;
    EXPECT_EQ(text_of("xiv-xix"), "xiv-xix");
    EXPECT_EQ(text_of("98-102"), "98-102");
    // Markup on the pages does not prevent the cut, while markup on the end's volume, as in the
    // next case, does.
    EXPECT_EQ(text_of("^12-^15"), "^12-^5");
    EXPECT_EQ(text_of("3.12-^3^.15"), "3.12-^3^.15");
    PRESERVE_VOLUME = 1;
    EXPECT_EQ(text_of("111-117"), "111-117");
    // The end's volume is written although it was not typed, and the end beside it is not cut.
    EXPECT_EQ(text_of("3.111-117"), "3.111-3.117");
}

TEST_F(PageSquashTest, TextOfAReference)
{
    SQUASH = 1;
    SQUASH_TYPE = 0;
    const std::pair<const char*, const char*> cases[] = {
        {"19.4-19.7", "19.4-7"},
        {"19.4-20.7", "19.4-20.7"},
        {"^3^.^12^-^15^", "^3^.^12^-^5^"},
        {"{-}5", "{-}5"},
        {"\\12\\", "\\12\\"},
    };
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(text_of(typed), written) << typed;
    // Volumes inserted before the annotations: the annotation follows the volume when the merge
    // writes the reference, and a reference's own volume keeps its page's markup.
    INSERT_VOLUME_NUMBER = 3;
    NEW_VOLUME_TEXT = "2";
    const std::pair<const char*, const char*> before_annotations[] = {
        {"{ann}12", "2.{ann}12"}, {"^12^", "2^.^12^"}, {"{ann}3.^12^", "3.{ann}^12^"}};
    for (const auto& [typed, written] : before_annotations) {
        ASSERT_EQ(refs.parse(typed, {}, PARSE_MERGE), 1) << typed;
        // Set by hand after parsing, so that the case depends on the writing order alone: volume
        // and dot first, then the annotation, then the page.
        refs.list[1].lead_after_volume = true;
        std::string out;
        page_ref_to_text(out, refs.list[1]);
        EXPECT_EQ(out, written) << typed;
    }
}

// Whole ends come from different rules here: 71 is below 100, 1100 is a multiple of 100, 498 and
// 532 share no first digit, 1496-1500 would save one digit only, and 9 is below 13.
TEST_F(PageSquashTest, ChicagoFifteenthShortening)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"71", "72", "72"},       {"100", "104", "104"},  {"1100", "1113", "1113"},
        {"101", "108", "8"},      {"1103", "1104", "4"},  {"321", "328", "28"},
        {"498", "532", "532"},    {"1087", "1089", "89"}, {"1496", "1500", "1500"},
        {"11564", "11568", "68"}, {"13", "9", "9"},       {"1", "12", "12"}};
    for (const auto& [start, end, shortened] : cases)
        EXPECT_EQ(std::string_view(end).substr(shorten_range_end(start, end)), shortened)
            << start << "-" << end;
}

TEST_F(PageSquashTest, TextIsBoundedToOneEntry)
{
    std::string target(5000, 'x');
    ASSERT_EQ(refs.parse("", " ^see^ " + target), 1);
    // The text already there shows that the limit counts from the end of `out` and not from its
    // beginning.
    std::string out = "abc";
    page_ref_to_text(out, refs.list[1]);
    EXPECT_EQ(out.size(), 3 + PAGE_REF_TEXT_LIMIT);
}

}  // namespace
}  // namespace veldor
