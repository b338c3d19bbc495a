#include "indexdata/entry_page_merge.h"

#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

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
        std::int16_t see_type = 0;
    };
    const Case cases[] = {
        {"17-12", "", 300, -90},
        {"12, 30", " ^see also^ Dolphins", 300, MSG_CANT_CREATE_SEPARATE_SEE_ALSO},
        // A see after page references is never written: what stands before it would read as
        // its heading ("Whales, 12, 30").
        {"12, 30", " ^see^ Dolphins", 300, MSG_CANT_CREATE_SEPARATE_SEE_ALSO, 2},
        {"12, 30, 40", "", 14, MSG_CANT_MERGE_TOO_LONG},
        {"12", "", 7, MSG_CANT_MERGE_TOO_LONG},
    };
    for (const Case& c : cases) {
        SEE_TYPE = c.see_type;
        RECSIZE = c.recsize;
        std::string heading = "Whales";
        EXPECT_EQ(merge_page_ref_parts(heading, false, c.pages, c.see, false), c.result)
            << c.pages;
        EXPECT_EQ(heading, "Whales");
    }
}

// Refused at once, with no wait for a key (the script holds none).
TEST_F(EntryPageMergeTest, FirstReferenceTooLongIsNotLost)
{
    RECSIZE = 9;
    std::string heading = "Whales";
    EXPECT_EQ(merge_page_ref_parts(heading, false, "1234", "", false), MSG_CANT_MERGE_TOO_LONG);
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

// Whole entries as they are stored: the parts are found, merged and put back together.
TEST_F(EntryPageMergeTest, AWholeEntryIsSplitMergedAndRebuilt)
{
    struct Case {
        std::int16_t see_type;
        const char* entry;
        const char* merged;
    };
    const Case cases[] = {
        {0, "Whales, 30, 12", "Whales, 12, 30"},
        {0, "Whales 30, 12", "Whales 12, 30"},
        {0, "Whales, ^see also^ Seals; Dolphins", "Whales, ^see also^ Dolphins; Seals"},
        {1, "Whales, ^see also^ Seals, 30, 12", "Whales, ^see also^ Seals, 12, 30"},
        // Numbers before a see also are the entry's page references only where see alsos
        // stand after them.
        {1, "Whales, 30, 12, ^see also^ Seals", "Whales, 30, 12, ^see also^ Seals"},
        {2, "Whales, 30, 12, ^see also^ Seals", "Whales, 12, 30, ^see also^ Seals"},
        {0, "Whales", "Whales"},
        {0, "Whales, blue", "Whales, blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SEE_TYPE = c.see_type;
        std::string entry = c.entry;
        std::string checked = c.entry;
        EXPECT_EQ(merge_entry_page_refs(checked, true), 0);
        EXPECT_EQ(checked, c.entry);  // only checked
        EXPECT_EQ(merge_entry_page_refs(entry, false), 0);
        EXPECT_EQ(entry, c.merged);
    }
}

// An entry's parts say where the entry holds them: the page references and the cross-reference,
// each from the blank in front of it, stand at their positions, whichever comes first, and a
// part the entry lacks has none.
TEST_F(EntryPageMergeTest, ThePartsStandWhereTheEntryHoldsThem)
{
    struct Case {
        std::int16_t see_type;
        const char* entry;
        const char* page_part;
        const char* cross_reference;
    };
    const Case cases[] = {
        {0, "Whales, 30, 12", " 30, 12", ""},
        {2, "Whales, 30, 12, ^see also^ Seals", " 30, 12", " ^see also^ Seals"},
        {1, "Whales, ^see also^ Seals, 30, 12", " 30, 12", " ^see also^ Seals"},
        {0, "Route 66 ^see^ Zulu", "", " ^see^ Zulu"},
        {0, "Whales, blue", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SEE_TYPE = c.see_type;
        const std::string entry = c.entry;
        const EntryParts parts = split_entry_parts(entry);
        EXPECT_EQ(parts.page_part, c.page_part);
        EXPECT_EQ(parts.cross_reference, c.cross_reference);
        const struct {
            std::size_t at;
            std::string_view text;
        } placed[] = {{parts.page_at, c.page_part}, {parts.cross_reference_at, c.cross_reference}};
        for (const auto& part : placed) {
            if (part.text.empty())
                EXPECT_EQ(part.at, std::string::npos);
            else
                EXPECT_EQ(entry.substr(std::min(part.at, entry.size()), part.text.size()),
                          part.text);
        }
    }
}

// The blocker keeps the numbers beside a cross-reference in the text where they stand: right
// after page references before it (the heading's number, or a subheading), at the end after
// page references behind the targets; the entry then has no page references on the line of
// its cross-reference.
TEST_F(EntryPageMergeTest, TheBlockerKeepsTheNumbersBesideACrossReferenceInTheText)
{
    struct Case {
        std::int16_t see_type;
        std::int16_t re_merge;
        const char* entry;
        bool pages_beside;
        const char* blocked;
    };
    const Case cases[] = {
        {0, 1, "Route 66 ^see also^ Zulu", true, "Route 66~!~ ^see also^ Zulu"},
        {0, 1, "Route 66, ^see also^ Zulu", true, "Route 66~!~, ^see also^ Zulu"},
        {0, 1, "Route, 66 ^see also^ Zulu", true, "Route, 66~!~ ^see also^ Zulu"},
        {2, 0, "Route, 5, 66, ^see also^ Zulu", true, "Route, 5, 66~!~, ^see also^ Zulu"},
        {1, 0, "Jets ^see^ Airliners, 7, 9", true, "Jets ^see^ Airliners, 7, 9~!~"},
        {0, 0, "Route 66 ^see also^ Zulu", false, "Route 66 ^see also^ Zulu~!~"},
        {0, 1, "Route 66~!~ ^see also^ Zulu", false, "Route 66~!~ ^see also^ Zulu~!~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SEE_TYPE = c.see_type;
        RE_MERGE = c.re_merge;
        EXPECT_EQ(has_pages_beside_cross_reference(c.entry), c.pages_beside);
        const std::string blocked = with_page_blocker(c.entry);
        EXPECT_EQ(blocked, c.blocked);
        if (c.pages_beside) {
            EXPECT_FALSE(has_pages_beside_cross_reference(blocked));
        }
    }
}

// A character the code page lacks, typed at the end of a heading, is stored as its code: the
// code is a word of the heading, not a note on the page references, wherever the entry is read
// (its parts, the merge, its sort key).
TEST_F(EntryPageMergeTest, ACodeAtTheEndOfAHeadingIsTheHeadings)
{
    struct Case {
        const char* entry;
        const char* heading;
        const char* page_part;
        const char* merged;
    };
    const Case cases[] = {
        {"Wok {[x4e2d]}, 7, 5", "Wok {[x4e2d]}", " 7, 5", "Wok {[x4e2d]}, 5, 7"},
        {"Wcjk {[x4e2d]} {[x4e2d]} 9, 5", "Wcjk {[x4e2d]} {[x4e2d]}", " 9, 5",
         "Wcjk {[x4e2d]} {[x4e2d]} 5, 9"},
        // Attached to a page number, a code is a note on it.
        {"Wok, 7{[x2020]}, 5", "Wok", " 7{[x2020]}, 5", "Wok, 5, 7{[x2020]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const EntryParts parts = split_entry_parts(c.entry);
        EXPECT_EQ(parts.heading, c.heading);
        EXPECT_EQ(parts.page_part, c.page_part);
        std::string entry = c.entry;
        EXPECT_EQ(merge_entry_page_refs(entry, false), 0);
        EXPECT_EQ(entry, c.merged);
        const std::string heading_alone = std::string(c.heading) + ", 1";
        EXPECT_EQ(entry_sort_key(c.entry), entry_sort_key(heading_alone));
    }
    EXPECT_NE(entry_sort_key("Wok {[x4e2d]}, 5"), entry_sort_key("Wok, 5"));
}

TEST_F(EntryPageMergeTest, AWholeEntryWithTemporaryPagesStaysWhole)
{
    dev.key(plat::con::VK_ESCAPE);
    std::string entry = "Whales, 30, |12";
    EXPECT_EQ(merge_entry_page_refs(entry, false), 0);
    EXPECT_EQ(entry, "Whales, 30, |12");
}

}  // namespace
}  // namespace veldor
