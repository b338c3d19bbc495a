/*
 * Tests the counting behind the reports without any index file: length bands, reference counts,
 * grouping by heading, the table of counts and the density per volume. Entries are passed in as
 * plain texts, and the expected numbers can be worked out by hand from them.
 */
#include "statistics/entry_lengths.h"
#include "statistics/indexing_density.h"
#include "statistics/page_ref_groups.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

// The page-reference parser works with the code tables of a program's start-up.
class StatisticsTest : public testing::ConsoleTest {};

TEST_F(StatisticsTest, LengthsFallIntoTenBandsOfATenthOfTheRecordLength)
{
    LengthBands bands(305);
    EXPECT_EQ(bands.width, 30);
    // With bands of 30, lengths 0, 1 and 30 fall in the first and 31 in the second. 299 and 300
    // belong to the last band, and 301 and 304 lie beyond it but count there too.
    for (const std::size_t length : {1u, 30u, 31u, 299u, 300u, 301u, 304u, 0u})
        bands.add(length);
    const std::array<std::int64_t, LENGTH_BANDS> want = {3, 1, 0, 0, 0, 0, 0, 0, 0, 4};
    EXPECT_EQ(bands.counts, want);
    EXPECT_EQ(bands.total, 8);
    EXPECT_EQ(bands.longest, 304u);
    // A record length under ten still gives bands one character wide.
    EXPECT_EQ(LengthBands(5).width, 1);
}

TEST_F(StatisticsTest, PageReferencesAndCrossReferencesAreCounted)
{
    // A range such as 3-11 is one page reference here, and each target after a see also counts by
    // itself.
    const struct {
        std::string entry;
        std::int64_t pages, cross_references;
    } cases[] = {
        {"cows, 12", 1, 0},
        {"cows, 3-11, 14, 22", 3, 0},
        {"cows", 0, 0},
        {"cows, ^see also^ calves; heifers", 0, 2},
        {"cows ^see^ cattle", 0, 1},
    };
    for (const auto& c : cases) {
        const RefCounts counts = count_page_refs(c.entry);
        EXPECT_EQ(counts.pages, c.pages) << c.entry;
        EXPECT_EQ(counts.cross_references, c.cross_references) << c.entry;
    }
}

TEST_F(StatisticsTest, AdjacentRecordsWithOneHeadingInAnyCaseAreOneEntry)
{
    RefGroups groups;
    EXPECT_FALSE(groups.add(1, "cows, 12"));
    // The capital letter does not end the group, so nothing is handed back yet.
    EXPECT_FALSE(groups.add(2, "Cows, 14"));
    const std::optional<RefGroup> cows = groups.add(3, "dogs, 1-4, 9, 12");
    ASSERT_TRUE(cows);
    EXPECT_EQ(cows->counts.pages, 2);
    EXPECT_EQ(cows->last_text, "Cows, 14");
    EXPECT_EQ(cows->last_record, 2);
    const std::optional<RefGroup> dogs = groups.finish();
    ASSERT_TRUE(dogs);
    EXPECT_EQ(dogs->counts.pages, 3);
    // A second finish has no group left to give.
    EXPECT_FALSE(groups.finish());
}

TEST_F(StatisticsTest, TheTableCountsEntriesByReferencesUpToItsLastRow)
{
    RefCountTable table;
    // The braces hold the page references and cross-references, then the text and number of the
    // last record.
    table.add({{2, 0}, "cows, 12, 14", 1});
    table.add({{2, 1}, "sheep, 1, 3 ^see also^ lambs", 2});
    table.add({{5000, 0}, "goats", 3});
    EXPECT_EQ(table.rows[2].entries, 2);
    EXPECT_EQ(table.rows[2].cross_references, 1);
    // The longer of the two texts in the row, the one about sheep, has 28 characters.
    EXPECT_EQ(table.rows[2].longest, 28u);
    EXPECT_EQ(table.rows[MOST_COUNTED_REFS].entries, 1);
    EXPECT_EQ(table.largest, MOST_COUNTED_REFS);
}

TEST_F(StatisticsTest, DensityCountsRangesPageByPageAndCrossReferencesByVolume)
{
    DensityTable table;
    EXPECT_TRUE(table.add("cows, 3-11"));
    EXPECT_TRUE(table.add("calves, 20"));
    // A cross-reference counts in the volume of the last page reference read before it.
    EXPECT_TRUE(table.add("calves, ^see also^ cows"));
    EXPECT_TRUE(table.add("sheep, ^2^.^5^, ^2^.^7^-^2^.^9^"));
    const VolumeDensity& first = table.volumes[0];
    EXPECT_EQ(first.lowest, 3);
    EXPECT_EQ(first.highest, 20);
    // Nine pages from 3-11 and one from page 20.
    EXPECT_EQ(first.with_runs, 10);
    EXPECT_EQ(first.without_runs, 2);
    EXPECT_EQ(first.cross_references, 1);
    EXPECT_EQ(table.highest_volume, 2);
    // Volume 1 is used by no reference: lowest and highest 0, one page.
    EXPECT_EQ(table.volumes[1].pages(), 1);
    EXPECT_EQ(table.volumes[2].lowest, 5);
    EXPECT_EQ(table.volumes[2].highest, 9);
    // One for page 5 of volume 2 and three for its pages 7 to 9.
    EXPECT_EQ(table.volumes[2].with_runs, 4);
    const DensityTotals totals = density_totals(table);
    // Volume 0 spans 3 to 20, volume 1 adds its single page and volume 2 spans 5 to 9, which makes
    // 24.
    EXPECT_EQ(totals.pages, 18 + 1 + 5);
    EXPECT_EQ(totals.with_runs, 14);
    EXPECT_EQ(totals.without_runs, 4);
    EXPECT_EQ(ratio_text(totals.with_runs, totals.pages, 3), "0.583");
    EXPECT_EQ(ratio_text(1, 0, 2), "");
}

TEST_F(StatisticsTest, AVolumeOf1000IsRefusedAndAddsNothing)
{
    DensityTable table;
    EXPECT_TRUE(table.add("cows, ^999^.^4^"));
    EXPECT_FALSE(table.add("cows, 12, ^1000^.^4^"));
    EXPECT_EQ(table.highest_volume, 999);
    // Page 12 is valid by itself and comes first, yet it is not counted, because the volumes of
    // the whole entry are checked beforehand.
    EXPECT_EQ(table.volumes[0].without_runs, 0);
}

}  // namespace
}  // namespace veldor
