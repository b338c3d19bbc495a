#include "pagination/paginate_record.h"

#include "library_fixture.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

class PaginateRecordTest : public testing::LibraryTest {
protected:
    PaginateRecordTest()
    {
        pages.count = 3;
        pages.first[1] = 1;
        pages.first[2] = 20;
        pages.first[3] = 45;
    }

    PaginatedRecord paginate(std::string_view record, bool period = false,
                             std::size_t length = 100) const
    {
        return paginate_record(record, pages, period, length);
    }

    FirstPages pages;
};

TEST_F(PaginateRecordTest, ChapterPagesBecomeBookPagesWithRangesAndMarkup)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"whales, 3|1", "whales, 45"},
        {"whales, 2|5-8", "whales, 24-27"},
        {"whales, 2|9-12", "whales, 28-31"},
        {"whales, 2|^5^", "whales, ^24^"},
        {"whales, 1|7, 3|1-2, 40", "whales, 7, 45-46, 40"},
        {"whales, 2|5-2|9", "whales, 24-28"},
        {"whales, 2|105-9", "whales, 124-128"},
        {"whales, 3|6{ figure}", "whales, 50{ figure}"},
    };
    for (const auto& [record, paginated] : cases) {
        SCOPED_TRACE(record);
        const PaginatedRecord got = paginate(record);
        EXPECT_EQ(got.outcome, PaginationOutcome::rewritten);
        EXPECT_EQ(got.text, paginated);
    }
}

// Records as the merge writes them under each placement of a see also, re-merging or not, with
// roman numerals as pages or not: the page references are taken where the merge reads them,
// the heading and the cross-reference stay as they are. Numbers that stand where no page
// references are read (before a see, or in a heading) are left and named.
TEST_F(PaginateRecordTest, PageReferencesAreTakenWhereTheMergeReadsThem)
{
    struct Case {
        std::int16_t see_type;
        std::int16_t re_merge;
        bool roman;
        std::string record;
        std::string paginated;  // empty: the record stays as it is
        std::string_view message;
    };
    const std::vector<Case> cases = {
        {0, 0, false, "Whales, 2|5", "Whales, 24", {}},
        {1, 0, false, "Whales, ^see also^ Dolphins, 2|5", "Whales, ^see also^ Dolphins, 24", {}},
        {2, 0, false, "Whales, 2|5, ^see also^ Dolphins", "Whales, 24, ^see also^ Dolphins", {}},
        {2, 0, true, "Whales, 2|5-8, 3|1, ^see also^ Dolphins; Seals",
         "Whales, 24-27, 45, ^see also^ Dolphins; Seals", {}},
        {2, 0, true, "Henry, viii, 2|5, ^see also^ Tudors", "Henry, viii, 24, ^see also^ Tudors", {}},
        {2, 0, false, "Henry, viii, 2|5, ^see also^ Tudors", "Henry, viii, 24, ^see also^ Tudors", {}},
        {1, 1, false, "Whales, 2|5, ^see also^ Dolphins", "Whales, 24, ^see also^ Dolphins", {}},
        {0, 1, true, "Whales, 2|5, ^see also^ Dolphins", "Whales, 24, ^see also^ Dolphins", {}},
        // Read as the heading "Whales, 2|5" with a see also of its own.
        {0, 0, false, "Whales, 2|5, ^see also^ Dolphins", "", OUTSIDE_PAGES_MESSAGE},
        // What stands before a see is its heading under every placement.
        {2, 0, false, "Jets, 7|9 ^see^ Airliners", "", OUTSIDE_PAGES_MESSAGE},
        {1, 1, false, "Jets, 7|9 ^see^ Airliners", "", OUTSIDE_PAGES_MESSAGE},
        // The page references are paginated; the heading's numbers are named.
        {2, 0, false, "Act 1|2 notes, 3|1, ^see also^ Scenes", "Act 1|2 notes, 45, ^see also^ Scenes",
         OUTSIDE_PAGES_MESSAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.see_type) + (c.re_merge ? " re-merge " : " ") +
                     (c.roman ? "roman " : "") + c.record);
        SEE_TYPE = c.see_type;
        RE_MERGE = c.re_merge;
        NO_ROMAN = c.roman ? 0 : 1;
        const PaginatedRecord got = paginate(c.record);
        EXPECT_EQ(got.outcome, c.paginated.empty() ? PaginationOutcome::unchanged
                                                   : PaginationOutcome::rewritten);
        if (!c.paginated.empty()) {
            EXPECT_EQ(got.text, c.paginated);
        }
        EXPECT_EQ(got.message, c.message);
    }
}

TEST_F(PaginateRecordTest, PeriodModeTakesFullStopsOutsideBracesUnlessABarIsThere)
{
    EXPECT_EQ(paginate("whales, 2.5", true).text, "whales, 24");
    EXPECT_EQ(paginate("whales, 2.5{p.2}", true).text, "whales, 24{p.2}");
    const PaginatedRecord barred = paginate("whales, 2|5, 3.1", true);
    EXPECT_EQ(barred.outcome, PaginationOutcome::unchanged);
    EXPECT_EQ(barred.message, BAR_IN_PERIOD_MODE_MESSAGE);
    EXPECT_EQ(paginate("whales, 2.5", false).outcome, PaginationOutcome::unchanged);
    EXPECT_EQ(paginate("whales, 12", false).outcome, PaginationOutcome::unchanged);
    EXPECT_EQ(paginate("whales ^see^ fish", false).outcome, PaginationOutcome::unchanged);
}

TEST_F(PaginateRecordTest, AMissingChapterAnOverflowOrALongResultIsAProblem)
{
    const PaginatedRecord missing = paginate("whales, 2|5, 4|3");
    EXPECT_EQ(missing.outcome, PaginationOutcome::problem);
    EXPECT_EQ(missing.shown, "4|3");
    EXPECT_EQ(missing.message, NO_FIRST_PAGE_MESSAGE);
    EXPECT_EQ(paginate("whales, |3").outcome, PaginationOutcome::problem);
    // No page is made up where the chapter has no page number after it in its reference (here
    // volume-like references that period mode reads as chapters), annotations aside.
    NO_ROMAN = 0;
    for (const char* record : {"whales, 1.-2", "whales, 3.x", "whales, 2.^x^"}) {
        const PaginatedRecord got = paginate(record, true);
        EXPECT_EQ(got.outcome, PaginationOutcome::problem) << record << " " << got.text;
        EXPECT_EQ(got.message, NO_PAGE_MESSAGE) << record;
    }
    EXPECT_EQ(paginate("whales, 2|{fig. 3, 4}5").text, "whales, {fig. 3, 4}24");
    // Another chapter's bar before a page number: neither is taken for the other's.
    EXPECT_EQ(paginate("whales, 2|{fig. 3|4}5").message, NO_PAGE_MESSAGE);
    EXPECT_EQ(paginate("whales, 2|99999999999999999999").message, PAGE_OVERFLOW_MESSAGE);
    EXPECT_EQ(paginate("whales, 1|1, 2|1", false, 12).message, TOO_LONG_MESSAGE);
    EXPECT_EQ(paginate("whales, 1|1, 2|1", false, 13).text, "whales, 1, 20");
}

TEST_F(PaginateRecordTest, TheFileKeepsItsChaptersByteForByteAndRefusesABadCount)
{
    pages.first[2] = 10;  // a byte 10 in the file
    const std::string bytes = first_pages_bytes(pages);
    ASSERT_EQ(bytes.size(), 2u + 3 * 8);
    FirstPages read;
    ASSERT_TRUE(parse_first_pages(bytes, read));
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(read.first, pages.first);
    for (const std::int16_t count : {0, 1001, -5}) {
        std::string bad = bytes;
        bad[0] = static_cast<char>(count & 0xFF);
        bad[1] = static_cast<char>((count >> 8) & 0xFF);
        EXPECT_FALSE(parse_first_pages(bad, read)) << count;
    }
    EXPECT_FALSE(parse_first_pages(bytes.substr(0, bytes.size() - 1), read));
    EXPECT_EQ(first_pages_file_name("/books/whales"), "/books/paginate.dat");
    EXPECT_EQ(first_pages_file_name("whales"), "");
}

}  // namespace
}  // namespace veldor
