// vd9pagi run as the launcher runs it after vd9util, headless on key scripts over a small
// index: first pages typed into the grid, the pass that turns chapter|page references into
// book pages (batches compared byte for byte), "paginate.dat" kept and loaded again, a missing
// chapter that leaves its entry and returns to the menu.

#include "batch_file_bytes.h"
#include "failing_reads.h"
#include "pagination/first_pages.h"
#include "pagination/paginate_record.h"
#include "page_order_program_fixture.h"
#include "text_contains.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

class PaginationTest : public testing::PageOrderProgramTest {
protected:
    static std::string pagination_program()
    {
        return std::string(VELDOR_BIN_DIR) + "/vd9pagi.vdc";
    }

    int run_pagination(const std::string& script)
    {
        return run_in_folder(pagination_program(), script, {"-N" + index()});
    }

    // The batch as make_index writes it, with `records`: the pass keeps its header.
    std::string batch_with(const std::vector<std::string>& records, std::int32_t next) const
    {
        return testing::batch_file_bytes(records, next, record_size);
    }

    // The folder's files but the definition, which a fatal error writes again, the session's
    // time added to the time worked on the index.
    std::map<std::string, std::string> files_but_definition() const
    {
        std::map<std::string, std::string> files = index_files();
        files.erase("book.vd9");
        return files;
    }

    // The index's batch files.
    std::map<int, std::string> batches() const
    {
        std::map<int, std::string> found;
        for (int batch = 1; batch <= final_batch; ++batch)
            found[batch] = folder.read(batch_name(batch));
        return found;
    }

    static constexpr const char* FIRST_PAGES_1_20_45 =
        "E\ntype 1\nEnter\ntype 20\nEnter\ntype 45\nEnter\nQ\n";
};

TEST_F(PaginationTest, ChaptersOneToThreeTurnChapterPagesIntoBookPages)
{
    make_page_index({{10, {"whales, 3|1", "whales, 2|5-8, 2|9-12", "whales, 2|^5^, 40"}},
                     {1, {"apples, 1|3"}}});
    const std::string before_batch_1 = folder.read(batch_name(1));
    ASSERT_EQ(run_pagination(std::string(FIRST_PAGES_1_20_45) + "S\nEnter\nEnter\n"), 0);
    const std::string expected_10 =
        batch_with({"whales, 45", "whales, 24-27, 28-31", "whales, ^24^, 40"}, 5);
    EXPECT_EQ(folder.read(batch_name(10)), expected_10);
    EXPECT_EQ(folder.read(batch_name(1)).substr(100, 10), std::string("apples, 3\0", 10));
    EXPECT_NE(folder.read(batch_name(1)), before_batch_1);
    // The count and the three first pages, a byte 20 among them.
    const std::string dat = folder.read("paginate.dat");
    EXPECT_EQ(dat, std::string("\x03\x00"
                               "\x01\x00\x00\x00\x00\x00\x00\x00"
                               "\x14\x00\x00\x00\x00\x00\x00\x00"
                               "\x2d\x00\x00\x00\x00\x00\x00\x00",
                               26));
}

TEST_F(PaginationTest, AMissingChapterLeavesItsEntryAndTheMenuSaysPaginationComplete)
{
    make_page_index({{10, {"whales, 4|1, 2|1", "whales, 3|2"}}});
    const std::string script = std::string(FIRST_PAGES_1_20_45) +
                               "S\nEnter\nEnter\nwait 100\nsnapshot problem\nx\nsnapshot menu\nM\n";
    ASSERT_EQ(run_pagination(script), 0);
    EXPECT_TRUE(contains(screen("problem"), "No first page given for this chapter, can't paginate"))
        << screen("problem");
    EXPECT_TRUE(contains(screen("menu"), "Pagination complete")) << screen("menu");
    EXPECT_EQ(folder.read(batch_name(10)),
              batch_with({"whales, 4|1, 2|1", "whales, 46"}, 3));
}

// Records as the merge writes them under each placement of a see also (Separate, To beginning,
// To end), re-merging or not, roman numerals as pages or not, the settings handed over as the
// editing program hands them: every record's page references are paginated where the merge
// reads them, its heading and cross-reference left as they are. A record whose chapter|page
// numbers stand where no page references are read keeps them and is named in a box once the
// pass is done, before the menu comes back.
TEST_F(PaginationTest, PageReferencesArePaginatedWhereTheMergeReadsThemUnderEverySetting)
{
    struct Case {
        std::int16_t see_type;
        std::int16_t re_merge;
        bool roman;
        int batch;
        std::vector<std::string> records;
        std::vector<std::string> paginated;
        // The record named as keeping chapter|page numbers, if any, as it stands afterwards.
        std::vector<std::string> named;
    };
    const std::vector<Case> cases = {
        {0, 0, false, 10, {"Whales, 2|5", "Whales, ^see also^ Dolphins"},
         {"Whales, 24", "Whales, ^see also^ Dolphins"}, {}},
        {1, 0, false, 10, {"Whales, ^see also^ Dolphins, 2|5"},
         {"Whales, ^see also^ Dolphins, 24"}, {}},
        {2, 0, false, 10, {"Whales, 2|5, ^see also^ Dolphins"},
         {"Whales, 24, ^see also^ Dolphins"}, {}},
        {2, 0, true, 10, {"Whales, viii, 2|5-8, 3|1, ^see also^ Dolphins; Seals"},
         {"Whales, viii, 24-27, 45, ^see also^ Dolphins; Seals"}, {}},
        {1, 1, false, 10, {"Whales, 2|5, ^see also^ Dolphins", "Whales, ^see also^ Seals, 3|1"},
         {"Whales, 24, ^see also^ Dolphins", "Whales, ^see also^ Seals, 45"}, {}},
        {0, 0, true, 10, {"Whales, 2|5, ^see also^ Dolphins", "Whales, 1|3"},
         {"Whales, 2|5, ^see also^ Dolphins", "Whales, 3"}, {"Whales, 2|5, ^see also^ Dolphins"}},
        {2, 0, false, 6, {"Jets, 7|9 ^see^ Airliners", "Jets, 3|2"},
         {"Jets, 7|9 ^see^ Airliners", "Jets, 46"}, {"Jets, 7|9 ^see^ Airliners"}},
        // Its page references paginated, named as it now stands for the numbers in its heading.
        {2, 0, false, 1, {"Act 1|2 notes, 3|1, ^see also^ Scenes"},
         {"Act 1|2 notes, 45, ^see also^ Scenes"}, {"Act 1|2 notes, 45, ^see also^ Scenes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.see_type) + (c.re_merge ? " re-merge " : " ") +
                     (c.roman ? "roman " : "") + c.records.front());
        make_page_index({{c.batch, c.records}}, [&c] {
            SEE_TYPE = c.see_type;
            RE_MERGE = c.re_merge;
            NO_ROMAN = c.roman ? 0 : 1;
        });
        fs::remove(folder / "paginate.dat");
        // A clean pass saves the first pages and ends the program at once.
        const std::string script = std::string(FIRST_PAGES_1_20_45) + "S\nEnter\nEnter\n" +
                                   (c.named.empty() ? "" : "wait 100\nsnapshot done\nx\nM\n");
        ASSERT_EQ(run_pagination(script), 0);
        EXPECT_EQ(folder.read(batch_name(c.batch)),
                  batch_with(c.paginated, static_cast<std::int32_t>(c.records.size()) + 1));
        if (c.named.empty())
            continue;
        const std::string done = screen("done");
        ASSERT_EQ(c.named.size(), 1u);
        EXPECT_TRUE(contains(done, "1 record keeps chapter|page numbers")) << done;
        EXPECT_TRUE(contains(done, "  " + c.named.front())) << done;
        EXPECT_TRUE(contains(done, std::string(OUTSIDE_PAGES_MESSAGE))) << done;
        EXPECT_TRUE(contains(done, "Press any key to return to menu ==>")) << done;
    }
}

TEST_F(PaginationTest, TheFirstPagesAreKeptAndLoadedAgainByTheNextE)
{
    make_page_index({{10, {"whales, 2.5, 3.1"}}});
    // Chapter 2 starts at page 10: a line feed among the file's bytes.
    ASSERT_EQ(run_pagination("E\ntype 1\nEnter\ntype 10\nEnter\ntype 45\nEnter\nQ\nM\n"), 0);
    const std::string dat = folder.read("paginate.dat");
    ASSERT_EQ(dat.size(), 26u);
    EXPECT_EQ(dat[10], '\n');
    // Loaded, the three cells are shown and the entry goes on at chapter 4: Q keeps three.
    ASSERT_EQ(run_pagination("E\nY\nQ\nS\nEnter\nY\n"), 0);
    EXPECT_EQ(folder.read(batch_name(10)), batch_with({"whales, 14, 45"}, 2));
    EXPECT_EQ(folder.read("paginate.dat"), dat);
}

// Period mode: a full stop inside braces is not a chapter's, and an entry that uses the bar is
// left to the bar's own rule, and named once the pass is done.
TEST_F(PaginationTest, PeriodModeKeepsAPointInBracesAndLeavesAnEntryWithABar)
{
    make_page_index({{10, {"whales, 2.5{p.2}", "whales, 2|5, 3.1"}}});
    const std::string period_mode = "S\nEnter\nY\nwait 100\nsnapshot end\nx\nM\n";
    ASSERT_EQ(run_pagination(FIRST_PAGES_1_20_45 + period_mode), 0) << screen("end");
    EXPECT_EQ(folder.read(batch_name(10)),
              batch_with({"whales, 24{p.2}", "whales, 2|5, 3.1"}, 3));
    const std::string end = screen("end");
    EXPECT_TRUE(contains(end, "1 record keeps chapter|page numbers")) << end;
    EXPECT_TRUE(contains(end, "  whales, 2|5, 3.1")) << end;
    EXPECT_TRUE(contains(end, std::string(BAR_IN_PERIOD_MODE_MESSAGE))) << end;
}

TEST_F(PaginationTest, WithoutFirstPagesThePassIsRefused)
{
    make_page_index({{10, {"whales, 2|5"}}});
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_pagination("S\nsnapshot refused\nx\nM\n"), 0);
    EXPECT_TRUE(contains(screen("refused"),
                         "Cannot paginate - no first page numbers have been entered"))
        << screen("refused");
    EXPECT_TRUE(index_files() == before);
}

// A screen of 80 by 25 holds 17 rows of 7 cells: 119 chapters, then the prompt for the next
// screen; at chapter 1000 the prompt says there is no more room, and N or Q keeps all 1000.
// The question on the last row that asks which chapter to change keeps its text on the new
// last row when the terminal shrinks while it waits, and the chapter named then takes its new
// first page as without the resize.
TEST_F(PaginationTest, TheChapterQuestionStaysOnTheLastRowThroughAResize)
{
    make_page_index({{10, {"whales, 3|1", "whales, 2|5-8, 2|9-12", "whales, 2|^5^, 40"}},
                     {1, {"apples, 1|3"}}});
    const std::string question = "Enter number of chapter to change ==>";
    ASSERT_EQ(run_pagination("size 100 30\nE\ntype 7\nEnter\ntype 20\nEnter\nC\n"
                             "snapshot asked\nresize 80 25\nsnapshot resized\ntype 1\nEnter\n"
                             "type 1\nEnter\ntype 45\nEnter\nQ\nS\nEnter\nEnter\n"),
              0);
    ASSERT_EQ(testing::dumped_screen_row(screen("asked"), 29), question) << screen("asked");
    EXPECT_EQ(testing::dumped_screen_row(screen("resized"), 24), question) << screen("resized");
    FirstPages kept;
    ASSERT_TRUE(parse_first_pages(folder.read("paginate.dat"), kept));
    EXPECT_EQ(kept.count, 3);
    EXPECT_EQ(kept.first[1], 1);
    EXPECT_EQ(kept.first[2], 20);
    EXPECT_EQ(kept.first[3], 45);
}

TEST_F(PaginationTest, AThousandChaptersAreKeptWhicheverWayTheLastPromptIsLeft)
{
    for (const char* last : {"N", "Q"}) {
        SCOPED_TRACE(last);
        make_page_index({{10, {"whales, 1000|2"}}});
        fs::remove(folder / "paginate.dat");
        std::string script = "E\n";
        for (int chapter = 1; chapter <= 1000; ++chapter) {
            script += "type " + std::to_string(chapter * 3) + "\nEnter\n";
            if (chapter % 119 == 0)
                script += "N\n";
        }
        script += "snapshot last\n" + std::string(last) + "\nM\n";
        ASSERT_EQ(run_pagination(script), 0);
        EXPECT_TRUE(contains(screen("last"),
                             "No room for more chapters; enter number to change or Q when finished"))
            << screen("last");
        FirstPages kept;
        ASSERT_TRUE(parse_first_pages(folder.read("paginate.dat"), kept));
        EXPECT_EQ(kept.count, 1000);
        EXPECT_EQ(kept.first[1000], 3000);
        EXPECT_EQ(kept.first[119], 357);
    }
}

// A count outside 1 to 1000, fewer or more first pages than counted, a negative first page.
TEST_F(PaginationTest, ADamagedFirstPagesFileEndsWith1AndChangesNothing)
{
    make_page_index({{10, {"whales, 2|5"}}});
    const std::string chapter_1_at_7("\x01\x00\x07\x00\x00\x00\x00\x00\x00\x00", 10);
    for (const std::string& bytes :
         {std::string("\x00\x00", 2), std::string("\xe9\x03", 2), std::string("\xfb\xff", 2),
          std::string("\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00", 10),
          chapter_1_at_7 + "\x2a", chapter_1_at_7 + chapter_1_at_7.substr(2),
          std::string("\x01\x00\xf9\xff\xff\xff\xff\xff\xff\xff", 10)}) {
        SCOPED_TRACE(bytes.size());
        folder.write("paginate.dat", bytes);
        const std::map<std::string, std::string> before = files_but_definition();
        ASSERT_EQ(run_pagination("E\nY\nsnapshot refused\nx\n"), 1);
        EXPECT_TRUE(contains(screen("refused"), "Can't read data file")) << screen("refused");
        EXPECT_TRUE(contains(screen("refused"), "VELDOR finished")) << screen("refused");
        EXPECT_TRUE(files_but_definition() == before);
    }
}

// A batch whose header counts records impossibly, or whose last record is cut short, stops
// the pass before the first batch is replaced.
TEST_F(PaginationTest, ADamagedBatchStopsThePassWithEveryBatchAsItWas)
{
    struct Damage {
        std::int32_t count;
        std::size_t bytes_cut;
    };
    for (const Damage& damage : {Damage{-5, 0}, Damage{0, 0}, Damage{4, 0}, Damage{3, 1}}) {
        SCOPED_TRACE(damage.count);
        make_page_index({{1, {"apples, 1|3"}}, {4, {"dogs, 2|1", "dogs, 3|2"}}});
        set_batch_record_count(4, damage.count);
        const std::string batch_4 = folder.read(batch_name(4));
        folder.write(batch_name(4), batch_4.substr(0, batch_4.size() - damage.bytes_cut));
        const std::map<std::string, std::string> before = files_but_definition();
        ASSERT_EQ(run_pagination(std::string(FIRST_PAGES_1_20_45) +
                                 "S\nEnter\nEnter\nwait 100\nsnapshot refused\nx\n"),
                  1);
        EXPECT_TRUE(contains(screen("refused"), "Can't read file " + batch_file_name(index(), 4)))
            << screen("refused");
        EXPECT_TRUE(files_but_definition() == before);
    }
}

// Chapter references in batches 1, 4 and 10: a failure in batch 4 comes after batch 1 is
// paginated and before batch 10 is.
const std::map<int, std::vector<std::string>> three_batches = {
    {1, {"apples, 1|3", "apricots, 2|4"}},
    {4, {"dogs, 2|1", "dogs, 3|2", "ducks, 1|9"}},
    {10, {"whales, 3|1", "wolves, 2|2"}}};

// A read of a batch that fails, gives part of what it asked for and then fails, or meets the
// end of the file early, in the batch's first record or in a later one: the program ends with
// the message, the system's cause and the index as it was. Taken as good, a first record read
// in part would have every later record read from the middle of a record.
TEST_F(PaginationTest, AReadThatFailsEndsThePassWithItsCauseAndTheIndexAsItWas)
{
    struct Case {
        std::string what;
        // The one read that fails takes in this byte of batch 4 (records of 100 bytes).
        std::string at;
        std::string as;
        std::string times;
        std::string message;
        std::string cause;
    };
    const std::string batch_4 = batch_file_name(index(), 4);
    const std::vector<Case> cases = {
        // Both the part given and the failing read after it count; twice over, so that the
        // check of every batch before the pass and the pass itself each meet it.
        {"first record read part way", "50", "part", "4",
         "Can't read file first record of file " + batch_4, "Input/output error"},
        {"a record's read failing", "210", "", "", "Can't read " + batch_4,
         "Input/output error"},
        {"a record's read failing part way", "210", "part", "2", "Can't read " + batch_4,
         "Input/output error"},
        {"a record's end met early", "210", "end", "", "Can't read " + batch_4,
         "Unexpected end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_page_index(three_batches);
        const std::map<std::string, std::string> before = files_but_definition();
        {
            const testing::ScopedFailingReads failing(
                {.ending = "/" + batch_name(4), .at = c.at, .times = c.times, .as = c.as});
            ASSERT_EQ(run_pagination(std::string(FIRST_PAGES_1_20_45) +
                                     "S\nEnter\nEnter\nwait 100\nsnapshot stopped\nx\n"),
                      1);
        }
        const std::string stopped = screen("stopped");
        EXPECT_TRUE(contains(stopped, c.message)) << stopped;
        EXPECT_TRUE(contains(stopped, c.cause + " - the index has not been paginated")) << stopped;
        EXPECT_TRUE(files_but_definition() == before);
        EXPECT_EQ(page_order_leftovers(), std::vector<std::string>{});
    }
}

// A failure's message on a long index path takes two rows for its first line: the whole of it
// stands above the last prompt. Written from three rows above the bottom, its second line fell
// on the prompt's row and was written over.
TEST_F(PaginationTest, AFailureOnALongIndexPathStandsWholeAboveTheLastPrompt)
{
    make_page_index(three_batches);
    // The same index through a folder with a long name.
    const std::string long_folder = folder / std::string(100, 'd');
    fs::create_directory_symlink(folder.path(), long_folder);
    const std::string long_index = long_folder + "/book";
    const std::string first_line = "Can't read " + batch_file_name(long_index, 4);
    {
        const testing::ScopedFailingReads failing({.ending = "/" + batch_name(4), .at = "210"});
        ASSERT_EQ(run_in_folder(pagination_program(),
                                std::string(FIRST_PAGES_1_20_45) +
                                    "S\nEnter\nEnter\nwait 100\nsnapshot stopped\nx\n",
                                {"-N" + long_index}),
                  1);
    }
    const std::string stopped = screen("stopped");
    std::vector<std::string> rows;
    for (int row = 0; row == 0 || !rows.back().starts_with("VELDOR finished"); ++row) {
        rows.push_back(testing::dumped_screen_row(stopped, row));
        ASSERT_LT(row, 100) << "no ending prompt\n" << stopped;
    }
    ASSERT_GE(rows.size(), 4u) << stopped;
    const std::size_t last = rows.size() - 1;
    ASSERT_GT(first_line.size(), rows[last - 3].size()) << stopped;
    EXPECT_EQ(rows[last - 3] + rows[last - 2], first_line) << stopped;
    EXPECT_EQ(rows[last - 1], "Input/output error - the index has not been paginated") << stopped;
}

// New batches that cannot be made or written end the pass with the system's cause and the
// index as it was; a batch that cannot be put in place once the others are ready is put there
// when the index is next opened, so that the index is never half paginated.
TEST_F(PaginationTest, APassThatCannotPutItsBatchesInPlaceSaysWhyAndWhatItLeft)
{
    make_page_index(three_batches);
    const std::map<int, std::string> old_batches = batches();
    ASSERT_EQ(run_pagination(std::string(FIRST_PAGES_1_20_45) + "S\nEnter\nEnter\n"), 0);
    const std::map<int, std::string> paginated = batches();
    ASSERT_TRUE(paginated != old_batches);
    fs::remove(folder / "paginate.dat");

    struct Case {
        std::string what;
        testing::FailingReads files;
        std::string message;
        std::string outcome;
    };
    const std::string batch_1 = batch_file_name(index(), 1);
    const std::vector<Case> cases = {
        {"new batch not made", {.ending = "", .creates = "book.chg", .error = "EIO"}, "Can't write " + batch_1,
         "Input/output error - the index has not been paginated"},
        {"new batch not written", {.ending = "", .error = "EIO", .writes = "book.chg"}, "Can't write " + batch_1,
         "Input/output error - the index has not been paginated"},
        {"batch not put in place", {.ending = "", .renames = "/" + batch_name(4), .error = "EIO"},
         "Can't replace the batches of " + index(),
         "Input/output error - the index is paginated when it is next opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_page_index(three_batches);
        const std::map<std::string, std::string> before = files_but_definition();
        {
            const testing::ScopedFailingReads failing(c.files);
            ASSERT_EQ(run_pagination(std::string(FIRST_PAGES_1_20_45) +
                                     "S\nEnter\nEnter\nwait 100\nsnapshot stopped\nx\n"),
                      1);
        }
        const std::string stopped = screen("stopped");
        EXPECT_TRUE(contains(stopped, c.message)) << stopped;
        EXPECT_TRUE(contains(stopped, c.outcome)) << stopped;
        const bool finished_later = contains(c.outcome, "next opened");
        if (!finished_later) {
            EXPECT_TRUE(files_but_definition() == before);
        }
        open_index_as_the_editor();
        EXPECT_EQ(page_order_leftovers(), std::vector<std::string>{});
        EXPECT_TRUE(batches() == (finished_later ? paginated : old_batches));
    }
}

// Every write of the pass and of the first-pages file that fails, for each cause the system can
// give: the first line names a full disk only when the disk is full, and the file whichever the
// cause (the first-pages file's full disk was headed "Disk full" or "disk_full" alone), and the
// line under it names the cause.
TEST_F(PaginationTest, EveryFailedWriteIsHeadedByTheFailureAsItWas)
{
    struct Cause {
        std::string error;
        bool full;
        // The cause line of any other cause.
        std::string text;
    };
    const std::string denied = "Permission denied - index already open?";
    const std::vector<Cause> causes = {
        {"ENOSPC", true, ""},     {"EDQUOT", true, ""},
        {"EACCES", false, denied}, {"EROFS", false, denied},
        {"EIO", false, "Input/output error"},
    };
    struct Place {
        std::string what;
        testing::FailingReads files;
        std::string script;
        // The first line when the disk is full, and for any other cause; the cause line of a
        // full disk, as a file made or written names it; what became of the index, if said.
        std::string full;
        std::string other;
        std::string full_cause;
        std::string outcome;
    };
    const std::string batch_1 = batch_file_name(index(), 1);
    const std::string first_pages = first_pages_file_name(index());
    const std::string pass = std::string(FIRST_PAGES_1_20_45) + "S\nEnter\nEnter\n";
    const std::string leave = std::string(FIRST_PAGES_1_20_45) + "M\n";
    const std::string unchanged = " - the index has not been paginated";
    const std::vector<Place> places = {
        {"a new batch written", {.ending = "", .writes = "book.chg"}, pass,
         "Disk full " + batch_1, "Can't write " + batch_1, "Disk full", unchanged},
        {"the first pages not made", {.ending = "", .creates = "paginate.dat"}, leave,
         "Disk full " + first_pages, "Can't create " + first_pages, "Disk or directory full", ""},
        {"the first pages not written", {.ending = "", .writes = "paginate.dat"}, leave,
         "Disk full " + first_pages, "Can't write " + first_pages, "Disk full", ""},
    };
    for (const Place& place : places) {
        for (const Cause& cause : causes) {
            SCOPED_TRACE(place.what + " " + cause.error);
            make_page_index(three_batches);
            fs::remove(folder / "paginate.dat");
            testing::FailingReads files = place.files;
            files.error = cause.error;
            {
                const testing::ScopedFailingReads failing(files);
                ASSERT_EQ(run_pagination(place.script + "wait 100\nsnapshot stopped\nx\n"), 1);
            }
            const std::string stopped = screen("stopped");
            std::vector<std::string> rows;
            for (int row = 0; row < 25; ++row)
                rows.push_back(testing::dumped_screen_row(stopped, row));
            const auto heading =
                std::find(rows.begin(), rows.end(), cause.full ? place.full : place.other);
            ASSERT_NE(heading, rows.end()) << stopped;
            ASSERT_NE(heading + 1, rows.end()) << stopped;
            EXPECT_EQ(heading[1], (cause.full ? place.full_cause : cause.text) + place.outcome)
                << stopped;
            if (!cause.full) {
                EXPECT_FALSE(contains(stopped, "isk full")) << stopped;
                EXPECT_FALSE(contains(stopped, "disk_full")) << stopped;
            }
        }
    }
}

// A folder that refuses writes, or a full disk, fails the pass's first new batch, and then the
// definition that the way out writes. The first failure's heading and cause stay in view with
// what became of the index, and the definition's failure is said below them in its own words:
// it was written over them as "Can't create |...|, ? bad index name", whatever its cause.
TEST_F(PaginationTest, AFailedDefinitionIsNamedBelowTheFailureThatEndedThePass)
{
    struct Case {
        std::string what;
        testing::FailingReads files;
        std::vector<std::string> rows;
    };
    const std::string batch_1 = batch_file_name(index(), 1);
    const std::string definition = index() + ".vd9";
    // The index's files in the folder (not the test's script and screens).
    const std::string in_folder = folder.path().string() + "/book";
    const std::string denied = "Permission denied - index already open?";
    const std::vector<Case> cases = {
        {"a folder that refuses writes",
         {.ending = "", .creates = in_folder, .error = "EACCES"},
         {"Can't write " + batch_1, denied + " - the index has not been paginated",
          "Can't create |" + definition + "|", denied}},
        {"a full disk",
         {.ending = "", .error = "ENOSPC", .writes = in_folder},
         {"Disk full " + batch_1, "Disk full - the index has not been paginated",
          "Can't write |" + definition + "|, the disk is probably full"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_page_index(three_batches);
        const std::map<std::string, std::string> before = index_files();
        {
            const testing::ScopedFailingReads failing(c.files);
            ASSERT_EQ(run_pagination(std::string(FIRST_PAGES_1_20_45) +
                                     "S\nEnter\nEnter\nwait 100\nsnapshot stopped\nx\n"),
                      1);
        }
        const std::string stopped = screen("stopped");
        std::vector<std::string> rows;
        for (int row = 0; row < 25; ++row)
            rows.push_back(testing::dumped_screen_row(stopped, row));
        // The rows from the first failure's heading on.
        const auto heading = std::find(rows.begin(), rows.end(), c.rows.front());
        const auto shown = std::min<std::ptrdiff_t>(rows.end() - heading,
                                                    static_cast<std::ptrdiff_t>(c.rows.size()));
        EXPECT_EQ(std::vector<std::string>(heading, heading + shown), c.rows) << stopped;
        EXPECT_FALSE(contains(stopped, "bad index name")) << stopped;
        EXPECT_TRUE(index_files() == before);
    }
}

TEST_F(PaginationTest, TheMenuWarnsAndIExplains)
{
    make_page_index({{10, {"whales, 2|5"}}});
    ASSERT_EQ(run_pagination("snapshot menu\nI\nsnapshot information\nx\nEnter\n"), 0);
    const std::string menu = screen("menu");
    EXPECT_EQ(testing::dumped_screen_row(menu, 0),
              std::string(25, ' ') + " VELDOR PAGINATION SUBPROGRAM");
    EXPECT_TRUE(contains(menu, "E - Enter first pages of chapters")) << menu;
    EXPECT_TRUE(contains(menu, "M - Main Menu")) << menu;
    EXPECT_EQ(testing::dumped_screen_row(menu, 19), "Important message:");
    EXPECT_EQ(testing::dumped_screen_row(menu, 20),
              "Pagination is irreversible. If you get any of the chapter numbers wrong");
    const std::string information = screen("information");
    EXPECT_TRUE(contains(information, "\"5|^6^{ figure}\"")) << information;
    EXPECT_TRUE(contains(information, "Press any key to return to menu ==>")) << information;
    // Nothing was entered: leaving keeps no first-pages file.
    EXPECT_FALSE(fs::exists(folder / "paginate.dat"));
}

// With messages on the printer, a problem is printed too: with no printer queue the page is
// kept beside the index as a PDF, which the printer says when the pass ends.
TEST_F(PaginationTest, ProblemsGoToThePrinterWhenAsked)
{
    make_page_index({{10, {"whales, 4|1"}}});
    const std::string script =
        std::string(FIRST_PAGES_1_20_45) + "S\nY\nEnter\nwait 100\nx\nsnapshot printed\nx\nM\n";
    ASSERT_EQ(run_pagination(script), 0);
    std::vector<std::string> pdfs;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path().filename().string());
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_TRUE(contains(screen("printed"), "Printed to the PDF file")) << screen("printed");
    std::string text;
    ASSERT_EQ(plat::proc::run_filter({"pdftotext", folder / pdfs[0], "-"}, {}, &text, 20000), 0);
    EXPECT_TRUE(contains(text, "4|1")) << text;
    EXPECT_TRUE(contains(text, "No first page given for this chapter, can't paginate")) << text;
}

}  // namespace
}  // namespace veldor
