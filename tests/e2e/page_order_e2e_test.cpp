// vd9pgno run as the launcher runs it, headless on key scripts over a small index: the
// page-order index of -B with its batches compared byte for byte, its definition and hand-over
// file; the text file of -T with its screens, prefix, limits, queries and questions; the memory
// block that needs eleven run files and the one that would need twelve.

#include "expected_files.h"
#include "failing_reads.h"
#include "file_size_limit.h"
#include "page_order_program_fixture.h"

#include "indexdata/memory_pool.h"
#include "indexdata/page_order_leftovers.h"
#include "indexdata/program_options.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

// Entries enough for eleven run files in a small block; many references share a page, so that
// their order across runs shows.
std::map<int, std::vector<std::string>> page_order_entries()
{
    std::map<int, std::vector<std::string>> batches;
    for (int i = 0; i < 6000; ++i) {
        const std::string word = {static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26),
                                  static_cast<char>('a' + i / 676 % 26)};
        batches[1 + i % 10].push_back(word + " entry, " + std::to_string(i % 97 + 1) + ", " +
                                      std::to_string(i % 13 + 1));
    }
    return batches;
}

class PageOrderTest : public testing::PageOrderProgramTest {
protected:
    // References of every kind the key reads, a marker, an entry without references, a real
    // entry beginning "zzz", and queries with a marker.
    static const std::map<int, std::vector<std::string>>& page_entries()
    {
        static const std::map<int, std::vector<std::string>> entries = {
            {1, {"apples, 3, 1", "zzzz !!! DELETED !!!"}},
            {3, {"cats, 12, 15-17, {x}20"}},
            {4, {"dogs, 2.15, 15"}},
            {6, {"kings, xii, 3"}},
            {10, {"zebra ^see^ horse", "zzz top, 7"}},
            {11, {"? query, 4", "? Query Deleted"}},
        };
        return entries;
    }

    std::string batch(int n) const { return folder.read(batch_name(n)); }
};

TEST_F(PageOrderTest, BMakesThePageOrderIndexWithoutAScreen)
{
    make_page_index(page_entries(), [] {
        INSTASORT = 1;
        INSTAMERGE = 1;
        FORMATTED_LIST = 0;
    });
    ASSERT_EQ(run_page_order("wait 100\nsnapshot done\nx\n", {"-B"}), 0);
    const std::string done = screen("done");
    EXPECT_FALSE(contains(done, "PAGE ORDER UTILITY")) << done;
    // From row 15, each number left-aligned in ten places (the dump cuts the rows' ends).
    const std::vector<std::string> report = {
        "Alphabetical index (" + index() + ") 7          lines",
        "Page order index 11         lines",
        "Lowest volume found = 0",
        "Highest volume found = 2",
        "Lowest page found   = 0",
        "Highest page found   = 15",
    };
    const std::string finished = screen("exit");
    for (std::size_t i = 0; i < report.size(); ++i)
        EXPECT_EQ(testing::dumped_screen_row(finished, 15 + static_cast<int>(i)), report[i]);
    EXPECT_EQ(testing::dumped_screen_row(finished, 22), "Page sort completed");
    EXPECT_EQ(testing::dumped_screen_row(finished, 24), "Press any key ==>");

    testing::expect_fixture(batch(1), "index_book1.IND");
    testing::expect_fixture(batch(11), "index_book11.IND");
    BatchHeader empty;
    empty.next_entry_number = 14;
    const auto header = encode_batch_header(empty);
    std::string empty_batch(header.begin(), header.end());
    empty_batch.resize(103, '\0');
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(batch(n), empty_batch) << n;

    reset_library_state();
    ASSERT_EQ(read_handover_file(index()), 11);
    EXPECT_EQ(ALLOW_SORT, 0);
    reset_library_state();
    ASSERT_EQ(load_index_definition(index() + ".vd9"), 0);
    EXPECT_EQ(RECSIZE, 103);
    EXPECT_EQ(ALLOW_SORT, 0);
    EXPECT_EQ(FORMATTED_LIST, 2);
    EXPECT_EQ(INSTASORT, 0);
    EXPECT_EQ(INSTAMERGE, 0);
    EXPECT_EQ(OLD_INSTASORT, 1);
    EXPECT_EQ(OLD_INSTAMERGE, 1);
    reset_library_state();
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().string().ends_with(".$$$") ||
                     contains(entry.path().filename().string(), ".chg"))
            << entry.path();
}

// The text-file screen empties the prefix and takes limits; left for the page-order index (F1
// there, or N to the overwrite question), the index is made as -B makes it: every reference,
// each under "a, ", and the text file is not touched.
// Shrunk at the last key, the message and its prompt stay together on the new bottom rows.
TEST_F(PageOrderTest, TheLastMessageStaysWithItsPromptThroughAShrink)
{
    make_page_index(page_entries());
    ASSERT_EQ(run_page_order("size 132 43\nwait 100\nsnapshot done\nresize 80 25\n"
                             "snapshot small\nx\n",
                             {"-B"}),
              0);
    ASSERT_EQ(testing::dumped_screen_row(screen("done"), 40), "Page sort completed");
    const std::string small = screen("small");
    EXPECT_EQ(testing::dumped_screen_row(small, 22), "Page sort completed") << small;
    EXPECT_EQ(testing::dumped_screen_row(small, 24), "Press any key ==>") << small;
}

TEST_F(PageOrderTest, APageOrderIndexMadeThroughTheScreensTakesThePrefixAndEveryReference)
{
    const std::string limits = "B\nCtrl+Y\ntype 4\nEnter\nC\nCtrl+Y\ntype 12\nEnter\n";
    const std::string make_index_instead = "B\nN\nEnter\nwait 100\nx\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> routes = {
        {{"-T"}, limits + "F1\n" + make_index_instead},
        {{}, "B\nY\nEnter\n" + limits + "Enter\nN\n" + make_index_instead},
    };
    for (const auto& [arguments, script] : routes) {
        SCOPED_TRACE(script);
        make_page_index(page_entries());
        folder.write("book.PNO", "old\r\n");
        ASSERT_EQ(run_page_order(script, arguments), 0);
        EXPECT_TRUE(contains(screen("exit"), "Page sort completed")) << screen("exit");
        testing::expect_fixture(batch(1), "index_book1.IND");
        testing::expect_fixture(batch(11), "index_book11.IND");
        EXPECT_EQ(folder.read("book.PNO"), "old\r\n");
    }
}

// Batch headers that count records impossibly (fewer than their own, or more than the file
// holds) are refused as the editor refuses them, before anything is written.
TEST_F(PageOrderTest, ABatchHeaderWithAnImpossibleCountStopsTheSortWithTheIndexUnchanged)
{
    const std::vector<std::pair<int, std::int32_t>> damaged = {{3, -5}, {4, 0}, {11, 0}, {6, 9}};
    for (const auto& [damaged_batch, count] : damaged) {
        SCOPED_TRACE(damaged_batch);
        make_page_index(page_entries());
        set_batch_record_count(damaged_batch, count);
        const std::map<std::string, std::string> before = index_files();
        ASSERT_EQ(run_page_order("wait 100\nsnapshot refused\nx\nx\n", {"-B"}), 1);
        EXPECT_TRUE(contains(screen("refused"),
                             "Can't read file " + batch_file_name(index(), damaged_batch)))
            << screen("refused");
        EXPECT_TRUE(index_files() == before);
    }
}

// An index already in page order gets no second prefix, but the longer records all the same.
TEST_F(PageOrderTest, AnIndexInPageOrderIsSortedAgainWithoutAPrefix)
{
    make_page_index({{1, {"a, cats, 5", "a, dogs, 2"}}}, [] { ALLOW_SORT = 0; });
    ASSERT_EQ(run_page_order("wait 100\nx\n", {"-B"}), 0);
    const std::string bytes = batch(1);
    ASSERT_EQ(bytes.size(), 3u * 103);
    EXPECT_EQ(bytes.substr(103, 11), std::string("a, dogs, 2\0", 11));
    EXPECT_EQ(bytes.substr(206, 11), std::string("a, cats, 5\0", 11));
}

TEST_F(PageOrderTest, F1OnTheFirstScreenEndsWith0AndChangesNothing)
{
    make_page_index(page_entries());
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_page_order("snapshot first\nF1\n"), 0);
    const std::string first = screen("first");
    EXPECT_EQ(testing::dumped_screen_row(first, 0),
              "Veldor Version 9.10R046: PAGE ORDER UTILITY - INDEX " + index());
    EXPECT_TRUE(contains(first, "A - Drive for temporary files? /")) << first;
    EXPECT_TRUE(contains(first, "B - Make a text (.PNO) file? No")) << first;
    EXPECT_TRUE(contains(testing::dumped_screen_row(first, 6),
                         "Set options if needed.  Press <ENTER> to proceed, F1 to cancel ==>"))
        << first;
    EXPECT_EQ(testing::dumped_screen_row(first, 13),
              "This will convert the index into page number order and, at the same time,");
    EXPECT_TRUE(index_files() == before);
}

// xii and 3: ROMAN_POS 1 puts the roman page first, 2 last, 0 orders them by value.
TEST_F(PageOrderTest, TheRomanPositionPlacesRomanPagesInTheTextFile)
{
    const std::map<std::int16_t, std::vector<std::string>> cases = {
        {0, {"kings, 3", "kings, xii"}},
        {1, {"kings, xii", "kings, 3"}},
        {2, {"kings, 3", "kings, xii"}},
    };
    for (const auto& [roman_position, lines] : cases) {
        const std::int16_t position = roman_position;
        SCOPED_TRACE(position);
        make_page_index({{6, {"kings, xii, 3"}}}, [position] { ROMAN_POS = position; });
        fs::remove(index() + ".PNO");
        ASSERT_EQ(run_page_order("Enter\nwait 100\nx\n", {"-T"}), 0);
        EXPECT_EQ(text_lines("book.PNO"), lines);
    }
}

TEST_F(PageOrderTest, TTakesThePrefixLimitsAndQueriesOfTheTextFileScreen)
{
    make_page_index(page_entries());
    const std::string script =
        "snapshot text\nA\ntype x y,\nEnter\nB\nCtrl+Y\ntype 3\nEnter\nC\nCtrl+Y\n"
        "type 9223372036854775807\nEnter\nsnapshot limits\nEnter\nsnapshot sure\nY\n"
        "wait 100\nsnapshot done\nx\n";
    ASSERT_EQ(run_page_order(script, {"-T"}), 0);
    const std::string text = screen("text");
    EXPECT_EQ(testing::dumped_screen_row(text, 0),
              "VELDOR PAGE ORDER TEXT FILE UTILITY - INDEX " + index());
    EXPECT_TRUE(contains(text, "F - Name of page order index " + index() + ".PNO")) << text;
    EXPECT_TRUE(contains(text, "G - Include queries and keywords? Yes")) << text;
    const std::string limits = screen("limits");
    EXPECT_TRUE(contains(limits, "A - Prefix to be added to each line xy,")) << limits;
    EXPECT_TRUE(contains(limits, "B - Lowest page number to be included 3")) << limits;
    EXPECT_TRUE(contains(limits, "C - Highest page number to be included 9223372036854775807"))
        << limits;
    EXPECT_TRUE(contains(screen("sure"),
                         "Are you sure you want a prefix with a text file (Y or N) ?"))
        << screen("sure");
    testing::expect_fixture(folder.read("book.PNO"), "prefix_limits.PNO");
    // The index is as it was: only the text file is new.
    reset_library_state();
    ASSERT_EQ(load_index_definition(index() + ".vd9"), 0);
    EXPECT_EQ(RECSIZE, 100);
    EXPECT_EQ(ALLOW_SORT, 1);
    reset_library_state();
}

TEST_F(PageOrderTest, AnExistingTextFileIsOverwrittenOnlyWhenTheUserSaysSo)
{
    make_page_index({{1, {"apples, 3"}}});
    folder.write("book.PNO", "old\r\n");
    ASSERT_EQ(run_page_order("Enter\nsnapshot exists\nN\nsnapshot first\nF1\n", {"-T"}), 0);
    EXPECT_TRUE(contains(screen("exists"), "File: " + index() + ".PNO exists."))
        << screen("exists");
    EXPECT_TRUE(contains(screen("exists"), "Overwrite (Y or N)?")) << screen("exists");
    EXPECT_TRUE(contains(screen("first"), "PAGE ORDER UTILITY")) << screen("first");
    EXPECT_EQ(folder.read("book.PNO"), "old\r\n");
    ASSERT_EQ(run_page_order("Enter\nY\nwait 100\nx\n", {"-T"}), 0);
    EXPECT_EQ(folder.read("book.PNO"), "apples, 3\r\n");
}

TEST_F(PageOrderTest, ARecordLengthPast3000IsRefusedBeforeAnythingChanges)
{
    record_size = 3001;
    make_page_index(page_entries());
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_page_order("snapshot refused\nx\n", {"-B"}), 0);
    EXPECT_TRUE(contains(screen("refused"), "Record length too long for page sort"))
        << screen("refused");
    EXPECT_TRUE(index_files() == before);
}


// 64,000 bytes hold the entries in eleven runs: ten run files and the run in memory take
// turns with equal pages, and the index comes out as from one run. 63,000 bytes would need a
// twelfth: the sort stops and the index is as it was.
TEST_F(PageOrderTest, ElevenRunsSortAsOneAndTwelveStopWithTheIndexUnchanged)
{
    make_page_index(page_order_entries());
    ASSERT_EQ(run_page_order("wait 100\nx\n", {"-B"}), 0);
    const std::string one_run = batch(1);
    ASSERT_EQ(one_run.size(), 12'001u * 103);

    make_page_index(page_order_entries());
    ASSERT_EQ(run_page_order("wait 100\nx\n", {"-B", "-M64"}), 0);
    EXPECT_TRUE(batch(1) == one_run);

    make_page_index(page_order_entries());
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_page_order("wait 100\nsnapshot stopped\nx\nx\n", {"-B", "-M63"}), 1);
    EXPECT_TRUE(contains(screen("stopped"), "Veldor sort error - too many temporary files"))
        << screen("stopped");
    EXPECT_TRUE(index_files() == before);
}

// A disk that fills while the run files, the page-order index or the text file are written:
// the message of each, and the index as it was with nothing of the sort left beside it.
TEST_F(PageOrderTest, ADiskThatFillsLeavesTheIndexAsItWas)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string script;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"-B", "-M64"}, "wait 100\nsnapshot full\nx\nx\n", 1, "PGNO1.$$$ - Disk full?"},
        {{"-B"}, "wait 100\nsnapshot full\nx\n", 0,
         "Can't write final file - disk is probably full"},
        {{"-T"}, "Enter\nwait 100\nsnapshot full\nx\nx\n", 1,
         "Can't write final file - Disk full?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        make_page_index(page_order_entries());
        const std::map<std::string, std::string> before = index_files();
        {
            const testing::FileSizeLimit full(20'000);
            ASSERT_EQ(run_page_order(c.script, c.arguments), c.code);
        }
        EXPECT_TRUE(contains(screen("full"), c.message)) << screen("full");
        EXPECT_TRUE(index_files() == before);
    }
}

// Every write of the sort that fails, for each cause the system can give: the first line says
// the disk is full only when it is, and the line under it names the cause; the index is as it
// was.
TEST_F(PageOrderTest, EveryFailedWriteIsHeadedByTheFailureAsItWas)
{
    struct Cause {
        std::string error;
        std::string text;
    };
    const std::string denied = "Permission denied - index already open?";
    const std::vector<Cause> causes = {{"ENOSPC", "Disk full"}, {"EDQUOT", "Disk full"},
                                       {"EACCES", denied}, {"EROFS", denied},
                                       {"EIO", "Input/output error"}};
    struct Place {
        std::string what;
        std::vector<std::string> arguments;
        std::string writes;
        bool many_entries;
        int code;
        // The first line when the disk is full, and for any other cause.
        std::string full;
        std::string other;
    };
    const std::string run = page_run_file_name(index(), 1);
    const std::vector<Place> places = {
        {"a run file", {"-B", "-M64"}, "PGNO1", true, 1, "Can't write " + run + " - Disk full?",
         "Can't write " + run},
        {"the page-order index", {"-B"}, "book.chg", true, 0,
         "Can't write final file - disk is probably full", "Can't write final file"},
        {"the text file", {"-T"}, ".PNO", true, 1, "Can't write final file - Disk full?",
         "Can't write final file"},
        {"the text file's end", {"-T"}, ".PNO", false, 1,
         "Can't close page order file - Disk full?", "Can't close page order file"},
    };
    for (const Place& place : places) {
        for (const Cause& cause : causes) {
            SCOPED_TRACE(place.what + " " + cause.error);
            if (place.many_entries)
                make_page_index(page_order_entries());
            else
                make_page_index(page_entries());
            fs::remove(index() + ".PNO");
            const std::map<std::string, std::string> before = index_files();
            {
                const testing::ScopedFailingReads failing(
                    {.ending = "", .error = cause.error, .writes = place.writes});
                // A failure of the page-order index abandons the sort, which ends with 0
                // without a second key.
                const std::string script =
                    std::string(place.arguments.front() == "-T" ? "Enter\n" : "") +
                    "wait 100\nsnapshot stopped\nx\n" + (place.code == 1 ? "x\n" : "");
                ASSERT_EQ(run_page_order(script, place.arguments), place.code);
            }
            const std::string stopped = screen("stopped");
            // The failure waits at its own prompt before the program's ending: the prompt
            // after a file that could not be closed was written and passed over.
            EXPECT_FALSE(contains(stopped, "VELDOR finished")) << stopped;
            const bool full = cause.text == "Disk full";
            std::vector<std::string> rows;
            for (int row = 0; row < 25; ++row)
                rows.push_back(testing::dumped_screen_row(stopped, row));
            const auto heading =
                std::find(rows.begin(), rows.end(), full ? place.full : place.other);
            ASSERT_NE(heading, rows.end()) << stopped;
            ASSERT_NE(heading + 1, rows.end()) << stopped;
            EXPECT_EQ(heading[1], cause.text) << stopped;
            if (!full) {
                EXPECT_FALSE(contains(stopped, "isk full")) << stopped;
            }
            EXPECT_TRUE(index_files() == before);
        }
    }
}

// A read of a batch, or of a run file, that fails or meets the end of its file early stops
// the sort with its message: no entry read as empty and left out, and the index as it was. A
// batch's message names the batch and, on the line under it, why (it was "Can't read file"
// alone).
TEST_F(PageOrderTest, AReadThatFailsStopsTheSortWithTheIndexUnchanged)
{
    struct Case {
        std::string what;
        std::vector<std::string> arguments;
        // The file whose one read fails, and the byte that read takes in.
        std::string ending;
        std::string at;
        std::string as;
        std::string message;
        std::string cause;  // the line under the message, if one is said
    };
    make_page_index(page_order_entries());
    const std::string middle = std::to_string(folder.read(batch_name(1)).size() / 2);
    const std::string batch = "/" + batch_name(1);
    const std::string cant_read = "Can't read file " + batch_file_name(index(), 1);
    const std::vector<Case> cases = {
        {"a batch", {"-B"}, batch, middle, "", cant_read, "Input/output error"},
        {"a batch's end met early", {"-B"}, batch, middle, "end", cant_read,
         "Unexpected end of file"},
        // Part of the read given, then the read after it at the failing byte fails.
        {"a batch's read failing part way", {"-B"}, batch, middle, "part", cant_read,
         "Input/output error"},
        {"a batch's header", {"-B"}, batch, "10", "",
         "Can't read file first record of file " + batch_file_name(index(), 1),
         "Input/output error"},
        {"a run file", {"-B", "-M64"}, "PGNO1.$$$", "2000", "",
         "Can't read temporary file - Disk error?", ""},
        {"a run file's end met early", {"-B", "-M64"}, "PGNO1.$$$", "2000", "end",
         "Can't read temporary file - Disk error?", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_page_index(page_order_entries());
        const std::map<std::string, std::string> before = index_files();
        {
            const testing::ScopedFailingReads failing(
                {.ending = c.ending, .at = c.at, .times = c.as == "part" ? "2" : "1", .as = c.as});
            ASSERT_EQ(run_page_order("wait 100\nsnapshot stopped\nx\nx\n", c.arguments), 1);
        }
        const std::string stopped = screen("stopped");
        std::vector<std::string> rows;
        for (int row = 0; row < 25; ++row)
            rows.push_back(testing::dumped_screen_row(stopped, row));
        const auto heading = std::find(rows.begin(), rows.end(), c.message);
        ASSERT_NE(heading, rows.end()) << stopped;
        if (!c.cause.empty()) {
            ASSERT_NE(heading + 1, rows.end()) << stopped;
            EXPECT_EQ(heading[1], c.cause) << stopped;
        }
        EXPECT_TRUE(index_files() == before);
    }
}

TEST_F(PageOrderTest, WithoutAHandOverFileTheProgramEndsWith1)
{
    make_page_index(page_entries());
    fs::remove(index() + ".tmp");
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_page_order("wait 100\nx\n", {"-B"}), 1);
    EXPECT_TRUE(contains(screen("exit"), "VELDOR finished")) << screen("exit");
    EXPECT_TRUE(index_files() == before);
}

}  // namespace
}  // namespace veldor
