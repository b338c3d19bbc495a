// vd9util's index statistics run as the user runs them from the utilities menu, headless over
// small indexes: the length bands, the page references per entry with tagging in the batch
// files and the list file, and the indexing density by volume.

#include "util_program_fixture.h"

#include "batch_file_bytes.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

// Keys typed while a report reads the batches are dropped: each answer waits for it first.
const std::string READ = "wait 100\n";
// The first M leaves the statistics menu for the utilities menu, the second goes back to the
// index, so a script ending with this lets the run finish with status 0.
const std::string BACK_TO_INDEX = "M\nM\n";

class UtilStatisticsTest : public testing::UtilProgramTest {
protected:
    // Rows count from 0, so the bottom row of a 25-row screen is 24. `label` must be the name of a
    // snapshot the script took. Trailing blanks are not part of the result: an empty row reads as
    // "".
    std::string row(const std::string& label, int n) const
    {
        return testing::dumped_screen_row(screen(label), n);
    }
};

TEST_F(UtilStatisticsTest, LengthsOfA305RecordFallInBandsOf30)
{
    record_size = 305;
    // Two lengths lie above 300 and two on either side of the first band's edge. A band includes
    // its upper bound, so 30 falls in 1-30 and 31 in 31-60. With four entries each one weighs 25%.
    make_index(1, {{1, {std::string(304, 'a'), std::string(301, 'b')}},
                   {3, {std::string(30, 'c'), std::string(31, 'd')}}});
    ASSERT_EQ(run_on_index("I\nsnapshot menu\nL\n" + READ + "snapshot lengths\nx\n" + BACK_TO_INDEX),
              0);
    const std::string menu = screen("menu");
    for (const std::string text : {"VELDOR INDEX STATISTICS MENU", "L - check Length of entries",
                                   "D - check indexing Density", "P - Page references per entry",
                                   "M - Return to previous Menu"})
        EXPECT_TRUE(contains(menu, text)) << text << "\n" << menu;
    EXPECT_EQ(row("lengths", 0),
              "Length range    Number of entries   Percent of total (approximate)");
    EXPECT_EQ(row("lengths", 2), "1-30            1                   25%");
    EXPECT_EQ(row("lengths", 3), "31-60           1                   25%");
    EXPECT_EQ(row("lengths", 4), "61-90           0                   0%");
    // Row 11 is the tenth and last band, as the bands start on row 2. The entries of 301 and 304
    // characters are counted here although its label ends at 300: 2 of 4 is 50%.
    EXPECT_EQ(row("lengths", 11), "271-300         2                   50%");
    const std::string lengths = screen("lengths");
    EXPECT_TRUE(contains(lengths, "Length of longest entry: 304 characters")) << lengths;
    // The maximum shown is the record size itself, whereas the longest entry above is measured
    // without the zero byte that fills its record.
    EXPECT_TRUE(contains(lengths, "Current maximum length:  305 characters")) << lengths;
    EXPECT_TRUE(contains(lengths, "Length checking complete.  Press any key ==>")) << lengths;
}

TEST_F(UtilStatisticsTest, AnIndexWithoutEntriesShowsNoughts)
{
    make_index(1, {});
    // With no entries the total is nought, and each share must still come out as 0%.
    ASSERT_EQ(run_on_index("I\nL\n" + READ + "snapshot lengths\nx\n" + BACK_TO_INDEX), 0);
    // Only the end of each row is compared, since the label at its start differs from band to
    // band.
    for (int band = 0; band < 10; ++band)
        EXPECT_TRUE(row("lengths", 2 + band).ends_with("0                   0%"))
            << row("lengths", 2 + band);
    EXPECT_TRUE(contains(screen("lengths"), "Length of longest entry: 0 characters"));
}

// F1 while the batches are read ends a report without its results.
TEST_F(UtilStatisticsTest, F1EndsAReportWithoutItsResults)
{
    make_index();
    // No wait stands between L and F1, so that F1 arrives while the batches are being read. The
    // first wait gives the question time to appear, the second gives the menu time to return after
    // Y.
    ASSERT_EQ(run_on_index("I\nL\nF1\nwait 100\nsnapshot asked\nY\nwait 100\nsnapshot menu\n" +
                           BACK_TO_INDEX),
              0);
    EXPECT_TRUE(contains(screen("asked"), "Interrupt (Y or N)?")) << screen("asked");
    EXPECT_TRUE(contains(screen("menu"), "VELDOR INDEX STATISTICS MENU")) << screen("menu");
    EXPECT_FALSE(contains(screen("menu"), "Length checking complete")) << screen("menu");
}

// cows, 12 and Cows, 14 are one entry with two references; goats has six, one more than the
// maximum, and is tagged in its record.
const std::map<int, std::vector<std::string>>& reference_entries()
{
    static const std::map<int, std::vector<std::string>> entries = {
        {3, {"cows, 12", "Cows, 14", "cows, calves, 3"}},
        {7, {"goats, 1, 2, 3, 4, 5, 6", "goats, kids, 9"}},
    };
    return entries;
}

// The first Enter accepts the options and starts a second pass, which writes the tag. The wait
// after it keeps the M keys from being dropped during that pass.
TEST_F(UtilStatisticsTest, PageReferencesAreCountedByHeadingAndTheExcessTagged)
{
    record_size = 40;
    make_index(1, reference_entries());
    // Batch 3 is kept from before the run: its largest count is 2, below the maximum of 5, so
    // tagging must leave it byte for byte as it was.
    const std::string batch3 = folder.read(batch_name(3));
    ASSERT_EQ(run_on_index("I\nP\n" + READ + "snapshot options\nB\nY\n" + "snapshot tag\nEnter\n" +
                           READ + "snapshot menu\n" + BACK_TO_INDEX),
              0);
    const std::string options = screen("options");
    for (const std::string text :
         {"PAGE REFERENCES PER ENTRY", "A - Maximum number of page references 5",
          "B - Tag excessive page references No", "C - Text to tag references {!!}",
          "D - Print excessive page references No",
          "E - Make a file of excessive page references No",
          "Set options as needed.  Press <ENTER> when done ==>",
          "(a) = number of page references",
          "(b) = number of entries with this number of page references"})
        EXPECT_TRUE(contains(options, text)) << text << "\n" << options;
    // The heading repeats every 16 characters across the screen. The first 26 cover two pairs and
    // the blank after them, which leaves the later pairs unchecked.
    EXPECT_EQ(row("options", 10).substr(0, 26), "(a)   (b)       (a)   (b) ");
    // Slots 0 to 6, up to the largest count, fill the first column: calves and kids have one
    // reference, cows two and goats six.
    const std::vector<std::string> slots = {"0     0", "1     2", "2     1", "3     0",
                                            "4     0", "5     0", "6     1"};
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(row("options", 11 + static_cast<int>(i)), slots[i]);
    EXPECT_EQ(row("options", 18), "");
    EXPECT_TRUE(contains(screen("tag"), "B - Tag excessive page references Yes")) << screen("tag");
    EXPECT_TRUE(contains(screen("menu"), "VELDOR INDEX STATISTICS MENU")) << screen("menu");

    EXPECT_EQ(folder.read(batch_name(3)), batch3);
    // The tag follows the last reference directly, and kids, with one reference, gets none. The
    // next entry number stays 6: the two batches hold five entries together, and tagging adds
    // none.
    EXPECT_EQ(folder.read(batch_name(7)),
              testing::batch_file_bytes({"goats, 1, 2, 3, 4, 5, 6{!!}", "goats, kids, 9"}, 6, 40));
}

// Counts 0 to 25 fill two columns; above them counts share a slot of five, shown by its upper
// bound.
TEST_F(UtilStatisticsTest, CountsAbove25ShareSlotsOfFive)
{
    // Builds one heading with 27 references, "hens, 1, 2, ... 27", just past the last count that
    // has a slot of its own.
    std::string many = "hens";
    for (int page = 1; page <= 27; ++page)
        many += ", " + std::to_string(page);
    record_size = 200;
    make_index(1, {{8, {many}}});
    ASSERT_EQ(run_on_index("I\nP\n" + READ + "snapshot options\nF1\n" + BACK_TO_INDEX), 0);
    // Thirteen counts go in a column, so 0 and 13 share the first row, and the third column starts
    // beside them with the shared slots. 27 falls in the one marked <30. The next row has no third
    // pair, because the slots stop at the largest count found.
    EXPECT_EQ(row("options", 11), "0     0         13    0         <30   1");
    EXPECT_EQ(row("options", 12), "1     0         14    0");
}

TEST_F(UtilStatisticsTest, ATagWithoutRoomShowsTheLengthNeededAndChangesNothing)
{
    // The goats record has 23 characters and the tag {!!} four, which makes 27, one more than this
    // record size.
    record_size = 26;
    make_index(1, reference_entries());
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("I\nP\n" + READ + "B\nY\nEnter\nsnapshot room\nx\n" + BACK_TO_INDEX),
              0);
    EXPECT_TRUE(contains(screen("room"), "Maximum length needs to be 27 to permit tagging"))
        << screen("room");
    EXPECT_TRUE(contains(screen("room"), "Current maximum length is 26")) << screen("room");
    EXPECT_TRUE(index_files() == before);
}

TEST_F(UtilStatisticsTest, TheExcessIsListedInTheExcFile)
{
    make_index(1, reference_entries());
    // A, Backspace and 1 replace the maximum of 5 by 1; E and Y then switch the list file on.
    ASSERT_EQ(run_on_index("I\nP\n" + READ + "A\nBackspace\n1\nEnter\nE\nY\nEnter\n" + READ +
                           "snapshot listed\nx\n" + BACK_TO_INDEX),
              0);
    // Only counts above the maximum are listed, so calves and kids, with exactly one reference,
    // stay out. A heading spread over several records appears once, by its last record: "Cows, 14"
    // stands for both cows entries.
    EXPECT_EQ(folder.read("book.EXC"), "Cows, 14\r\ngoats, 1, 2, 3, 4, 5, 6\r\n");
    const std::string listed = screen("listed");
    EXPECT_TRUE(contains(listed, "2 entries with more than 1 pages references have been written to:"))
        << listed;
    EXPECT_TRUE(contains(listed, index() + ".EXC")) << listed;
}

TEST_F(UtilStatisticsTest, DensityCountsRangesPageByPageForEachVolume)
{
    make_index(1, {{3, {"cows, 3-11", "cows, ^see also^ calves"}},
                   {8, {"pigs, ^2^.^5^, ^2^.^7^-^2^.^9^"}}});
    // Three volumes leave room for the totals under the table.
    ASSERT_EQ(run_on_index("I\nD\n" + READ + "snapshot volumes\nx\n" + BACK_TO_INDEX), 0);
    EXPECT_EQ(row("volumes", 0),
              "Volume  Lowest  Highest  Total-page-refs      Refs/page   Total       Cross-refs");
    EXPECT_EQ(row("volumes", 1),
              "number  page    page     +runs     -runs     +runs -runs  cross refs  per page");
    // Pages 3 to 11 are nine pages and nine references, but one when a run counts once: 9/9 is
    // 1.00 and 1/9 is 0.11. The cross-reference names no volume and is counted in volume 0.
    EXPECT_EQ(row("volumes", 2), "0       3       11       9         1         1.00  0.11   1           0.111");
    // Volume 1 has no references but keeps its row, as it lies below the highest volume used. Its
    // ratios are shown as nought.
    EXPECT_EQ(row("volumes", 3), "1       0       0        0         0         0.00  0.00   0           0.000");
    // Page 5 and the run 7 to 9 make four references, or two without runs. Lowest to highest is
    // five pages, unused page 6 included: 4/5 is 0.80 and 2/5 is 0.40.
    EXPECT_EQ(row("volumes", 4), "2       5       9        4         2         0.80  0.40   0           0.000");
    const std::string totals = screen("volumes");
    // The pages are 9 + 1 + 5: the empty volume 1, with lowest and highest both 0, still counts as
    // one page. The overall ratios divide by this 15, for instance 13/15 = 0.867.
    EXPECT_EQ(row("volumes", 6), "Total number of pages indexed: 15");
    for (const std::string text : {"Total number of pages indexed: 15",
                                   "Total number of references (including runs): 13",
                                   "Total number of references (excluding runs): 3",
                                   "Total number of cross-references: 1",
                                   "Page references per page (including runs): 0.867",
                                   "Page references per page (excluding runs): 0.200",
                                   "Cross-references per page: 0.067"})
        EXPECT_TRUE(contains(totals, text)) << text << "\n" << totals;
}

// A range to a page past the largest number counts to the largest number, never round past it.
TEST_F(UtilStatisticsTest, ARangeToAHugePageCountsUpToTheLargestNumber)
{
    make_index(1, {{3, {"cows, 0-99999999999999999999"}}});
    ASSERT_EQ(run_on_index("I\nD\n" + READ + "snapshot volumes\nx\n" + BACK_TO_INDEX), 0);
    const std::string totals = screen("volumes");
    // The largest signed 64-bit number. The range starts at page 0, so even a range ending at this
    // number would hold one page more than fits; both the page and the reference totals must stop
    // here.
    const std::string largest = "9223372036854775807";
    const std::string texts[] = {"Total number of pages indexed: " + largest,
                                 "Total number of references (including runs): " + largest,
                                 "Total number of references (excluding runs): 1",
                                 "Page references per page (including runs): 1.000"};
    for (const std::string& text : texts)
        EXPECT_TRUE(contains(totals, text)) << text << "\n" << totals;
}

// Volumes 0 to 24: twenty on the first screen, five and the totals on the next.
TEST_F(UtilStatisticsTest, ALongTableShowsTwentyVolumesAScreen)
{
    make_index(1, {{3, {"cows, ^24^.^5^"}}});
    // The first x turns to the second screen, the second x ends the report.
    ASSERT_EQ(run_on_index("I\nD\n" + READ + "snapshot first\nx\nsnapshot second\nx\n" +
                               BACK_TO_INDEX),
              0);
    EXPECT_TRUE(row("first", 21).starts_with("19      0       0")) << screen("first");
    EXPECT_TRUE(contains(row("first", 24), "Press any key ==>")) << screen("first");
    // The two heading rows are repeated on the second screen, so volumes 20 to 24 take rows 2 to
    // 6.
    EXPECT_TRUE(row("second", 6).starts_with("24      5       5        1         1         1.00"))
        << screen("second");
    // Volumes 0 to 23 are empty and count one page each, and volume 24 adds its single page 5: 24
    // + 1 = 25.
    EXPECT_EQ(row("second", 8), "Total number of pages indexed: 25");
}

// The report shown at 132 x 43 when the terminal shrinks to 80 x 25: what fits stays where it
// was, and the prompt goes from the old bottom row to the new one.
TEST_F(UtilStatisticsTest, TheDensityReportKeepsItsPromptWhenTheTerminalShrinks)
{
    make_index(1, {{3, {"cows, 3-11", "cows, ^see also^ calves"}},
                   {8, {"pigs, ^2^.^5^, ^2^.^7^-^2^.^9^"}}});
    // The size is set before the first menu key, so the report is drawn on the large screen; the
    // resize comes while it waits for a key.
    ASSERT_EQ(run_on_index("size 132 43\nI\nD\n" + READ + "snapshot large\nresize 80 25\n" +
                           "snapshot small\nx\n" + BACK_TO_INDEX),
              0);
    ASSERT_EQ(row("large", 42), "Press any key ==>") << screen("large");
    ASSERT_EQ(row("large", 6), "Total number of pages indexed: 15") << screen("large");
    // Row 24 is left out of the comparison because the moved prompt takes it over.
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ(row("small", n), row("large", n)) << n;
    EXPECT_EQ(row("small", 24), "Press any key ==>") << screen("small");
}

TEST_F(UtilStatisticsTest, AVolumeOf1000StopsTheDensityReport)
{
    // Volumes are numbered from 0, so 0 to 999 already make 1000, and volume 1000 is the first one
    // too many.
    make_index(1, {{3, {"cows, ^1000^.^4^"}}});
    ASSERT_EQ(run_on_index("I\nD\n" + READ + "snapshot sorry\nx\n" + BACK_TO_INDEX), 0);
    EXPECT_TRUE(contains(screen("sorry"), "Sorry, no more than 1000 volumes possible"))
        << screen("sorry");
}

}  // namespace
}  // namespace veldor
