/*
 * Checks how lists of page references and cross-reference targets become PageRef records in the
 * three modes. A test sets the global settings it needs and then parses through refs, which gives
 * the index of the last record or a negative error; records count from 1. describe turns a record
 * into one string, so that markup, volumes and pages are compared together.
 */
#include "indexdata/page_ref_parser.h"

#include "indexdata/message_codes.h"
#include "indexdata/page_refs.h"
#include "indexdata/page_renumbering.h"
#include "indexdata/program_options.h"
#include "library_fixture.h"
#include "page_ref_fixture.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using testing::describe;
using testing::PageRefStore;

class PageRefParserTest : public testing::LibraryTest {
protected:
    PageRefStore refs;
};

TEST_F(PageRefParserTest, SplitsAtCommasOutsideBraces)
{
    ASSERT_EQ(refs.parse("12, 15-17, iv"), 3);
    EXPECT_EQ(refs[1].page, "12");
    EXPECT_EQ(refs[1].to_page, "");
    EXPECT_EQ(refs[2].page, "15");
    EXPECT_EQ(refs[2].to_page, "17");
    EXPECT_EQ(refs[3].page, "iv");
    ASSERT_EQ(refs.parse("5{, n.}, 7"), 2);
    EXPECT_EQ(refs[1].trail, "{, n.}");
    EXPECT_EQ(refs[2].page, "7");
}

TEST_F(PageRefParserTest, PartsOfOneReference)
{
    // parts reads lead|volume|volume_trail.page_lead|page|page_trail, then '-', then the same for
    // the end with trail last. The '-' is there even for a single page.
    struct Case {
        const char* reference;
        const char* parts;
        int typed_end_length;
    };
    // A short end takes its missing front digits from the start: 123-45 gives 145 and keeps 2 as
    // the typed length, while 98-102 is long enough. An end without a volume takes the start's,
    // and so does a single page: ^3^.^12^ gets to_volume 3.
    const Case cases[] = {
        {"3.45-47", "|3|.|45|-|3|.|47|", 2},
        {"3.45-4.2", "|3|.|45|-|4|.|2|", 1},
        {"^12^", "^||.|12|-||.||^", 0},
        {"^3^.^12^", "^|3|^.^|12|-|3|^.||^", 0},
        {"\\12\\-\\15\\", "\\||.|12|\\-||.\\|15|\\", 2},
        {"{-}5", "{-}||.|5|-||.||", 0},
        {"{ff.}~12~{n}", "{ff.}~||.|12|-||.||~{n}", 0},
        {"xiv-xix", "||.|xiv|-||.|xix|", 3},
        {"123-45", "||.|123|-||.|145|", 2},
        {"98-102", "||.|98|-||.|102|", 3},
        {"i-5", "||.|i|-||.|5|", 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(refs.parse(c.reference), 1) << c.reference;
        EXPECT_EQ(describe(refs[1]), c.parts) << c.reference;
        EXPECT_EQ(refs[1].typed_end_length, c.typed_end_length) << c.reference;
        EXPECT_EQ(refs[1].ref_kind, REF_PAGE);
    }
}

TEST_F(PageRefParserTest, RangeOrder)
{
    struct Case {
        const char* reference;
        std::int16_t check;
        std::int16_t squash;
        int mode;
        int result;
    };
    // Equal ends are refused like backward ones. Volumes come before pages: 3.45-2.50 fails though
    // 50 is above 45, and 2.45-3.10 passes though 10 is below 45. With SQUASH 0 the end of 123-45
    // is not completed to 145, so 45 is checked against 123.
    const Case cases[] = {
        {"17-12", 1, 1, PARSE_CHECK_RANGES, -90},
        {"17-17", 1, 1, PARSE_CHECK_RANGES, -90},
        {"17-12", 0, 1, PARSE_CHECK_RANGES, 1},
        {"17-12", 1, 1, PARSE_ONLY, 1},
        {"123-45", 1, 1, PARSE_CHECK_RANGES, 1},
        {"123-45", 1, 0, PARSE_CHECK_RANGES, -90},
        {"3.45-2.50", 1, 1, PARSE_CHECK_RANGES, -90},
        {"2.45-3.10", 1, 1, PARSE_CHECK_RANGES, 1},
        {"ix-iv", 1, 1, PARSE_CHECK_RANGES, -90},
        {"iv-ix", 1, 1, PARSE_CHECK_RANGES, 1},
    };
    for (const Case& c : cases) {
        CHECK_PAGE_RANGES = c.check;
        SQUASH = c.squash;
        EXPECT_EQ(refs.parse(c.reference, {}, c.mode), c.result) << c.reference;
    }
}

TEST_F(PageRefParserTest, MergeTagsBadRanges)
{
    CHECK_PAGE_RANGES = 0;
    ASSERT_EQ(refs.parse("17-12, 66-64", {}, PARSE_MERGE), 2);
    EXPECT_EQ(refs[1].trail, "");
    EXPECT_EQ(bad_range_count, 0);
    TAG_BAD_PAGE_RANGES = 1;
    ASSERT_EQ(refs.parse("^17-12^, 3-5", {}, PARSE_MERGE), 2);
    // The tag goes after the closing markup, into trail, so to_page stays the bare 12.
    EXPECT_EQ(refs[1].trail, "^{!!}");
    EXPECT_EQ(refs[1].to_page, "12");
    EXPECT_EQ(refs[2].trail, "");
    EXPECT_EQ(bad_range_count, 1);
    // Tagged once: a range merged before keeps its one tag, and is not counted again.
    ASSERT_EQ(refs.parse("17-12{!!}", {}, PARSE_MERGE), 1);
    EXPECT_EQ(refs[1].trail, "{!!}");
    EXPECT_EQ(bad_range_count, 1);
}

// Only the merge's first reading of an entry changes its references, and it says whether it
// did; read in any other mode (as the merge reads what it wrote) they stand as they are.
TEST_F(PageRefParserTest, OnlyTheMergesReadingChangesReferences)
{
    RENUM = 1;
    FROM = 10;
    TO = 20;
    BY = 100;
    TAG_BAD_PAGE_RANGES = 1;
    // 15 is within 10 to 20 and becomes 115, 30 is outside. 40-30 counts as changed although its
    // pages stand, because it gets the tag.
    const struct {
        const char* references;
        int mode;
        const char* first_page;
        bool changed;
    } cases[] = {
        {"15, 30", PARSE_MERGE, "115", true},   {"30, 40", PARSE_MERGE, "30", false},
        {"40-30", PARSE_MERGE, "40", true},     {"15, 30", PARSE_ONLY, "15", false},
        {"15", PARSE_CHECK_RANGES, "15", false}, {"40-30", PARSE_ONLY, "40", false},
    };
    for (const auto& c : cases) {
        // The parser leaves the flag alone when nothing changes, so it must start false each time.
        bool changed = false;
        page_ref_pool_set(refs.pool);
        ASSERT_GE(parse_page_refs(c.references, {}, refs.list, 1, c.mode, &changed), 1)
            << c.references;
        EXPECT_EQ(refs[1].page, c.first_page) << c.references;
        EXPECT_EQ(changed, c.changed) << c.references;
    }
    EXPECT_EQ(bad_range_count, 1);
}

TEST_F(PageRefParserTest, CrossReferenceTargets)
{
    // The semicolon in {; x} splits nothing, so one page and two targets make three records.
    ASSERT_EQ(refs.parse("12", " ^see also^ Dolphins; Porpoises{; x}"), 3);
    EXPECT_EQ(refs[2].ref_kind, REF_SEE_ALSO);
    EXPECT_EQ(refs[2].page, "Dolphins");
    EXPECT_EQ(refs[3].page, "Porpoises{; x}");
    ASSERT_EQ(refs.parse("", " ^see^ Fish"), 1);
    EXPECT_EQ(refs[1].ref_kind, REF_SEE);
    EXPECT_EQ(refs[1].page, "Fish");
    EXPECT_EQ(refs.parse("", ""), 0);
}

TEST_F(PageRefParserTest, UnclosedGroupEndsTheList)
{
    // The open group takes in the comma and 14, and the cross-reference is dropped too, which is
    // why the count is 2.
    ASSERT_EQ(refs.parse("12, 13{x, 14", " ^see^ Fish"), 2);
    EXPECT_EQ(refs[2].page, "13{x, 14");
    EXPECT_EQ(refs[2].lead, "");
}

TEST_F(PageRefParserTest, FullListOrPoolIsMemoryFullNotMinusOne)
{
    // Of ten slots, slot 0 is unused and 3 more are held back, which leaves 6; targets count
    // against the same limit as pages.
    PageRefStore small(10);
    EXPECT_EQ(small.parse("1, 2, 3, 4, 5, 6"), 6);
    EXPECT_EQ(small.parse("1, 2, 3, 4, 5, 6, 7"), MSG_NOT_ENOUGH_MEMORY_FOR_MERGE);
    EXPECT_EQ(small.parse("1, 2, 3, 4, 5, 6", " ^see^ a; b"), MSG_NOT_ENOUGH_MEMORY_FOR_MERGE);
    PageRefStore tiny(10, 20);
    EXPECT_EQ(tiny.parse("12"), 1);
    EXPECT_EQ(tiny.parse("12, 13"), MSG_NOT_ENOUGH_MEMORY_FOR_MERGE);
    EXPECT_EQ(tiny.parse("", " ^see^ a very long target that will not fit"),
              MSG_NOT_ENOUGH_MEMORY_FOR_MERGE);
}

TEST_F(PageRefParserTest, VolumeInsertionAndRemoval)
{
    NEW_VOLUME_TEXT = "3";
    INSERT_VOLUME_NUMBER = 1;
    // Markup is closed after the new volume and opened again before the page: ^12^ becomes
    // ^3^.^12^. 4.7 has a volume and keeps it.
    ASSERT_EQ(refs.parse("^12^, 4.7, 5-8", {}, PARSE_MERGE), 3);
    EXPECT_EQ(describe(refs[1]), "^|3|^.^|12|-|3|^.||^");
    EXPECT_EQ(refs[2].volume, "4");
    EXPECT_EQ(describe(refs[3]), "|3|.|5|-|3|.|8|");
    PRESERVE_VOLUME = 1;
    ASSERT_EQ(refs.parse("\\5-8\\", {}, PARSE_MERGE), 1);
    EXPECT_EQ(describe(refs[1]), "\\|3|\\.\\|5|\\-\\|3|\\.\\|8|\\");
    PRESERVE_VOLUME = 0;
    INSERT_VOLUME_NUMBER = 2;
    // Both volumes go, which leaves 7-2; the merge's mode gives no error for a range that runs
    // backwards.
    ASSERT_EQ(refs.parse("4.7-5.2, 9", {}, PARSE_MERGE), 2);
    EXPECT_EQ(describe(refs[1]), "||.|7|-||.|2|");
    EXPECT_EQ(refs[2].volume, "");
}

TEST_F(PageRefParserTest, OldVolumeMarkupIsCompleted)
{
    fix_old_volume_markup = 1;
    EXPECT_EQ(insert_missing_volume_markup, 1);
    ASSERT_EQ(refs.parse("^10.10^, \\2\\.\\5\\, 7", {}, PARSE_MERGE), 3);
    EXPECT_EQ(describe(refs[1]), "^|10|^.^|10|-|10|^.||^");
    EXPECT_EQ(describe(refs[2]), "\\|2|\\.\\|5|-|2|\\.||\\");
    EXPECT_EQ(describe(refs[3]), "||.|7|-||.||");
}

TEST_F(PageRefParserTest, RenumbersPagesOfOneVolume)
{
    RENUM = 1;
    FROM = 10;
    TO = 20;
    BY = -2;
    // Both ends of 10-12 move. RENUM 1 passes over the roman xv, 25 is above TO, and 3.15 is in
    // another volume than VOLUME_TO_RENUMBER; a page without a volume counts as volume 0.
    ASSERT_EQ(refs.parse("15, xv, 25, 3.15, 10-12", {}, PARSE_MERGE), 5);
    EXPECT_EQ(refs[1].page, "13");
    EXPECT_EQ(refs[2].page, "xv");
    EXPECT_EQ(refs[3].page, "25");
    EXPECT_EQ(refs[4].page, "15");
    EXPECT_EQ(refs[5].page, "8");
    EXPECT_EQ(refs[5].to_page, "10");
    VOLUME_TO_RENUMBER = 3;
    ASSERT_EQ(refs.parse("15, 3.15", {}, PARSE_MERGE), 2);
    EXPECT_EQ(refs[1].page, "15");
    EXPECT_EQ(refs[2].page, "13");
}

TEST_F(PageRefParserTest, RomanRenumberingWritesLowerCase)
{
    RENUM = 2;
    FROM = 1;
    TO = 5;
    BY = 1;
    // 4 + 1 is written by value_to_roman, which gives lower case whatever was typed; X is 10,
    // above TO, and keeps its capital.
    ASSERT_EQ(refs.parse("IV, X, 4", {}, PARSE_MERGE), 3);
    EXPECT_EQ(refs[1].page, "v");
    EXPECT_EQ(refs[2].page, "X");
    EXPECT_EQ(refs[3].page, "4");
    EXPECT_EQ(unrenumbered_page_count, 0);
}

TEST_F(PageRefParserTest, OnlyPagesInRangeOfTheKindRenumberedChange)
{
    struct Case {
        std::int16_t renum;
        const char* page;
        const char* expected;
    };
    // FROM and TO are themselves in range, and the test is on the old value: 10 becomes 8 although
    // 8 is below FROM. 25n, 007 and 021 count as 25, 7 and 21, so they stay as typed.
    const Case cases[] = {
        {1, "15", "13"},    {1, "10", "8"},     {1, "20", "18"},    {1, "25n", "25n"},
        {1, "007", "007"},  {1, "9", "9"},      {1, "21", "21"},    {1, "xv", "xv"},
        {1, "XXV", "XXV"},  {2, "xv", "xiii"},  {2, "XV", "xiii"},  {2, "XXV", "XXV"},
        {2, "ix", "ix"},    {2, "XXI", "XXI"},  {2, "15", "15"},    {2, "25n", "25n"},
        {3, "15", "13"},    {3, "xx", "xviii"}, {3, "25n", "25n"},  {3, "007", "007"},
        {3, "XXV", "XXV"},  {3, "v", "v"},      {3, "021", "021"},  {3, "XXI", "XXI"},
    };
    FROM = 10;
    TO = 20;
    BY = -2;
    for (const Case& c : cases) {
        RENUM = c.renum;
        ASSERT_EQ(refs.parse(c.page, {}, PARSE_MERGE), 1) << c.page;
        EXPECT_EQ(refs[1].page, c.expected) << "RENUM " << c.renum << ": " << c.page;
    }
    EXPECT_EQ(unrenumbered_page_count, 0);
}

TEST_F(PageRefParserTest, PageWithoutNewFormStaysAndIsCounted)
{
    struct Case {
        std::int16_t renum;
        std::int64_t by;
        const char* page;
    };
    // The new values are 3010, 0 and -10 for x, where numerals go from 1 to 3000, then -10 for an
    // arabic page, which may not be negative, and last a sum too big for 64 bits.
    const Case cases[] = {
        {2, 3000, "x"},
        {2, -10, "x"},
        {2, -20, "x"},
        {1, -20, "10"},
        {1, std::numeric_limits<std::int64_t>::max(), "10"},
    };
    FROM = 1;
    TO = 100;
    int expected = 0;
    for (const Case& c : cases) {
        RENUM = c.renum;
        BY = c.by;
        ASSERT_EQ(refs.parse(c.page, {}, PARSE_MERGE), 1);
        EXPECT_EQ(refs[1].page, c.page) << c.by;
        EXPECT_EQ(unrenumbered_page_count, ++expected) << c.by;
    }
}

TEST_F(PageRefParserTest, RenumbersVolumes)
{
    VOL_RENUM = 1;
    VOL_FROM = 1;
    VOL_TO = 5;
    VOLBY = 10;
    // RENUM must be 0 here, since outside the tools variant having both set turns both off. 07 is
    // 7, above VOL_TO, and keeps its zero; 03 is in range and is written anew as 13.
    ASSERT_EQ(refs.parse("3.12-15, ii.4, 7.1, 07.2, 03.3", {}, PARSE_MERGE), 5);
    EXPECT_EQ(refs[1].volume, "13");
    EXPECT_EQ(refs[1].to_volume, "13");
    EXPECT_EQ(refs[2].volume, "ii");
    EXPECT_EQ(refs[3].volume, "7");
    EXPECT_EQ(refs[4].volume, "07");
    EXPECT_EQ(refs[5].volume, "13");
    VOL_RENUM = 3;
    ASSERT_EQ(refs.parse("II.4, VII.5", {}, PARSE_MERGE), 2);
    EXPECT_EQ(refs[1].volume, "xii");
    EXPECT_EQ(refs[2].volume, "VII");
}

TEST(PageValue, LeadingNumberElseRoman)
{
    // 9223372036854775807 is the largest 64-bit value and is read exactly; one more gives the same
    // value instead of wrapping. -5 counts as 0 because a minus sign rules out an arabic value and
    // is no roman digit.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"12", 12},
        {"12a", 12},
        {"xiv", 14},
        {"-5", 0},
        {"0", 0},
        {"", 0},
        {"Appendix", 0},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(page_value(text), value) << text;
}

}  // namespace
}  // namespace veldor
