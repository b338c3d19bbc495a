#include "indexdata/entry_page_merge.h"

#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class EntryPageMergeTest : public testing::ConsoleTest {
protected:
    EntryPageMergeTest() { set_sort_comparison(); }
};

TEST_F(EntryPageMergeTest, OrdersAndJoinsTheReferences)
{
    COMPRESS = 1;
    struct Case {
        const char* heading;
        bool comma;
        const char* pages;
        const char* see;
        const char* merged;
    };
    const Case cases[] = {
        {"Smith", false, "45, 23, 24", "", "Smith 23-24, 45"},
        {"Smith", true, "45, 23, 24", "", "Smith, 23-24, 45"},
        {"Whales", false, "", " ^see also^ Seals; Dolphins", "Whales, ^see also^ Dolphins; Seals"},
        {"Whales", false, "30, 12", "", "Whales 12, 30"},
        {"Whales", false, "", "", "Whales"},
    };
    for (const Case& c : cases) {
        std::string heading = c.heading;
        EXPECT_EQ(merge_page_ref_parts(heading, c.comma, c.pages, c.see, false), 0) << c.pages;
        EXPECT_EQ(heading, c.merged);
    }
}

TEST_F(EntryPageMergeTest, RefusalsLeaveTheEntryAlone)
{
    struct Case {
        const char* pages;
        const char* see;
        std::uint16_t recsize;
        int result;
    };
    SEE_TYPE = 0;
    const Case cases[] = {
        {"17-12", "", 300, -90},
        {"12, 30", " ^see also^ Dolphins", 300, MSG_SEPARATE_SEE_ALSO},
        {"12, 30, 40", "", 14, MSG_MERGE_TOO_LONG},
        {"12", "", 7, MSG_MERGE_TOO_LONG},
    };
    for (const Case& c : cases) {
        RECSIZE = c.recsize;
        std::string heading = "Whales";
        EXPECT_EQ(merge_page_ref_parts(heading, false, c.pages, c.see, false), c.result)
            << c.pages;
        EXPECT_EQ(heading, "Whales");
    }
}

TEST_F(EntryPageMergeTest, FirstReferenceTooLongIsNotLost)
{
    RECSIZE = 9;
    dev.type("x");
    std::string heading = "Whales";
    EXPECT_EQ(merge_page_ref_parts(heading, false, "1234", "", false), MSG_MERGE_TOO_LONG);
    EXPECT_EQ(heading, "Whales");
}

TEST_F(EntryPageMergeTest, CheckOnlyAndTemporaryPages)
{
    std::string heading = "Whales";
    EXPECT_EQ(merge_page_ref_parts(heading, false, "30, 12", "", true), 0);
    EXPECT_EQ(heading, "Whales");
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(merge_page_ref_parts(heading, false, "30, |12", "", false), 0);
    EXPECT_EQ(heading, "Whales");
}

TEST_F(EntryPageMergeTest, LimitsRefusedByTheUser)
{
    LOWEST_ACCEPTABLE_PAGE = 10;
    dev.type("m");
    std::string heading = "Whales";
    EXPECT_EQ(merge_page_ref_parts(heading, false, "5", "", false), MSG_PAGE_RANGE_ERRORS);
    EXPECT_EQ(heading, "Whales");
}

}  // namespace
}  // namespace veldor
