/*
 * Runs the page sort on small batch files in a temporary folder and checks the text file, the
 * counts, the messages and the exit codes. The pool size passed to sorted_lines decides the path
 * taken: a large pool sorts in memory, a smaller one goes through run files, and a very tight one
 * makes the sort give up. Program ends arrive as ProgramExit exceptions, and keys must be queued
 * beforehand wherever a message waits for one. The last tests drive PagePool directly.
 */
#include "sort/page_sort.h"

#include "sort/page_runs.h"
#include "state/page_order_state.h"

#include "batch_file_bytes.h"
#include "console_fixture.h"
#include "temp_folder.h"

#include "console/program_exit.h"
#include "indexdata/index_definition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

// A word for `i` without digits, which would be taken for page references.
std::string name_of(int i)
{
    // Counts in base 26 with the lowest letter first: 27 gives "bba". Names repeat only after
    // 17,576 values, more than any test here uses.
    return {static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26),
            static_cast<char>('a' + i / 676 % 26)};
}

class PageSortTest : public testing::ConsoleTest {
protected:
    PageSortTest()
    {
        // Set anew for each test, so a test that raises the record size does not affect the next
        // one in this fixture.
        RECSIZE = 60;
        reset_page_order_state();
    }
    ~PageSortTest() override { reset_page_order_state(); }

    std::string index() const { return folder / "book"; }

    // Writes a file for each batch number, empty where the map has none, because the reader ends
    // the program on a missing batch. A second call replaces the files of the first.
    void make_batches(const std::map<int, std::vector<std::string>>& batches)
    {
        for (int batch = 1; batch <= final_batch; ++batch) {
            const auto found = batches.find(batch);
            folder.write(fs::path(batch_file_name(index(), batch)).filename().string(),
                         testing::batch_file_bytes(found == batches.end()
                                                       ? std::vector<std::string>{}
                                                       : found->second,
                                                   1, RECSIZE));
        }
    }

    PageSortJob text_job() const
    {
        PageSortJob job;
        job.index_path = index();
        job.text_file = true;
        job.text_file_name = folder / "book.PNO";
        job.limits.on = false;
        job.include_queries = false;
        job.rule = {true, 1};
        job.new_record_length = RECSIZE;
        return job;
    }

    // The lines of the text file the job makes in a pool of `pool_size` bytes.
    std::vector<std::string> sorted_lines(const PageSortJob& job, std::size_t pool_size,
                                          PageSortResult* result = nullptr)
    {
        // The pool works inside this block, so the block has to outlive it.
        std::vector<std::byte> block(pool_size);
        PagePool pool(block);
        const PageSortResult got = run_page_sort(job, pool, nullptr);
        if (result)
            *result = got;
        std::vector<std::string> lines;
        std::istringstream text(folder.read("book.PNO"));
        for (std::string line; std::getline(text, line);) {
            // getline strips only the LF; the CR left at the end shows that the line was closed
            // with CR LF.
            EXPECT_EQ(line.back(), '\r');
            lines.push_back(line.substr(0, line.size() - 1));
        }
        return lines;
    }

    // Any key the program waits for, as many as it reads (a sort reads and drops keys).
    void answer_every_key()
    {
        // Refilling on demand is needed because a key queued in advance could be dropped by the
        // sort before the message waits for it.
        dev.set_refill([this] { dev.type("x"); });
    }

    bool run_files_left() const
    {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().string().ends_with(".$$$"))
                return true;
        return false;
    }

    testing::TempFolder folder;
};

TEST_F(PageSortTest, TheTextFileHoldsEveryReferenceByPageQueriesFirstMarkersLeftOut)
{
    make_batches({{1, {"apples, 3, 1", "zebra crossing"}},
                  {3, {"cats, 12, 15-17, {x}20", "zzzz !!! DELETED !!!"}},
                  {10, {"zzz entry, 2"}},
                  {11, {"? what, 4", "? Query Deleted", "keyword"}}});
    PageSortJob job = text_job();
    job.include_queries = true;
    job.prefix = "p, ";
    PageSortResult result;
    EXPECT_EQ(sorted_lines(job, 100'000, &result),
              (std::vector<std::string>{"p, ? what, 4", "p, keyword", "p, zebra crossing",
                                        "p, apples, 1", "p, zzz entry, 2", "p, apples, 3",
                                        "p, cats, 12", "p, cats, 15-17", "p, cats, {x}20"}));
    // Batches 1 to 10 hold five entries, the deleted one included. Seven of the nine lines come
    // from them; the two queries are not in the count.
    EXPECT_EQ(result.entries_read, 5);
    EXPECT_EQ(result.records_written, 7);
    // The entry without a page reference has the default key, which sorts before any page.
    EXPECT_EQ(result.lowest, PageKey{});
    // The flag is masked off so that only the page number, from "{x}20", is compared.
    EXPECT_EQ(result.highest.page & ~ROMAN_POSITION_FLAG, 20u);
}

// Equal keys come out in reading order whether they meet in one run or across run files;
// a pool that takes a few hundred entries a run gives the same file as one that takes them all.
TEST_F(PageSortTest, RunFilesMergeToTheSameOrderAsOneRunAndAreRemoved)
{
    std::map<int, std::vector<std::string>> batches;
    // Two references an entry, the page number and "2.1", turn 3,000 entries into 6,000 records,
    // with many equal keys among them.
    for (int i = 0; i < 3000; ++i)
        batches[1 + i % 10].push_back(std::string(1, static_cast<char>('a' + i % 26)) +
                                      "entry " + name_of(i) + ", " + std::to_string(i % 40) +
                                      ", 2.1");
    make_batches(batches);
    PageSortResult result;
    const std::vector<std::string> whole = sorted_lines(text_job(), 1'000'000, &result);
    ASSERT_EQ(whole.size(), 6000u);
    EXPECT_EQ(result.run_files, 0);
    // This proves only that keys do not fall; the order among equal keys is checked by comparing
    // the small pool's lines with these.
    for (std::size_t i = 1; i < whole.size(); ++i)
        EXPECT_LE(record_key(whole[i - 1], {true, 1}), record_key(whole[i], {true, 1})) << i;
    EXPECT_EQ(sorted_lines(text_job(), 50'000, &result), whole);
    EXPECT_GT(result.run_files, 3);
    EXPECT_FALSE(run_files_left());
}

TEST_F(PageSortTest, ATwelfthRunStopsWithExit1LeavingNoRunFileAndNoTextFile)
{
    std::map<int, std::vector<std::string>> batches;
    for (int i = 0; i < 12'000; ++i)
        batches[1].push_back("apples " + name_of(i) + ", " + std::to_string(i));
    make_batches(batches);
    answer_every_key();
    try {
        // Each run written takes PAGE_RUN_BUFFER off the pool, so after eleven runs only 400 bytes
        // are left above the reserve, far too few for the entries still to come.
        sorted_lines(text_job(), PAGE_POOL_RESERVE + 11 * PAGE_RUN_BUFFER + 400);
        ADD_FAILURE() << "the sort went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }

    EXPECT_TRUE(screen_shows("Veldor sort error - too many temporary files"));
    EXPECT_FALSE(run_files_left());
    EXPECT_FALSE(fs::exists(folder / "book.PNO"));
}

TEST_F(PageSortTest, AnEntryWhoseRecordsDoNotFitStopsWithExit0)
{
    std::string entry = "apples";
    for (int page = 1; page < 150; ++page)
        entry += ", " + std::to_string(page);
    // The entry is 643 characters long: 6 for the word, then 27, 360 and 250 for pages of one, two
    // and three digits. The record size must be raised before the batches are written with it.
    RECSIZE = 1000;
    make_batches({{1, {entry}}});
    answer_every_key();
    try {
        sorted_lines(text_job(), PAGE_POOL_RESERVE + 100);
        ADD_FAILURE() << "the sort went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_TRUE(screen_shows("Too many page references on this entry"));
    EXPECT_TRUE(screen_shows("Split it up and try again"));
}

TEST_F(PageSortTest, AMissingBatchOrAShortOneStopsWithItsMessage)
{
    make_batches({{1, {"apples, 3"}}});
    // Batches 1 to 3 are still there, so the reader gets through them before it stops.
    fs::remove(batch_file_name(index(), 4));
    answer_every_key();
    EXPECT_THROW(sorted_lines(text_job(), 100'000), ProgramExit);
    EXPECT_TRUE(screen_shows("Can't find " + batch_file_name(index(), 4)));

    make_batches({{2, {"bananas, 3"}}});
    // Header and one record take 120 bytes at 60 each. Cut to 80, the file keeps its header, but
    // the record that the header counts is no longer whole.
    fs::resize_file(batch_file_name(index(), 2), 80);
    answer_every_key();
    EXPECT_THROW(sorted_lines(text_job(), 100'000), ProgramExit);
    EXPECT_TRUE(screen_shows("Can't read file"));
}

TEST_F(PageSortTest, F1ThenYStopsWithExit0AndNThenGoesOn)
{
    std::map<int, std::vector<std::string>> batches;
    for (int i = 0; i < 30; ++i)
        batches[1].push_back("apples " + name_of(i) + ", " + std::to_string(i));
    make_batches(batches);
    dev.key(0x70).type("n");
    EXPECT_EQ(sorted_lines(text_job(), 100'000).size(), 30u);
    // Without this, the file from the first sort would still be there and the last check could not
    // tell whether the stopped sort had made one.
    fs::remove(folder / "book.PNO");
    dev.key(0x70).type("y");
    try {
        sorted_lines(text_job(), 100'000);
        ADD_FAILURE() << "the sort went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_FALSE(fs::exists(folder / "book.PNO"));
}

class PagePoolTest : public ::testing::Test {
protected:
    // Declared before the pool, since members are built in this order and the pool is given the
    // block.
    std::vector<std::byte> block = std::vector<std::byte>(PAGE_POOL_RESERVE + 200);
    PagePool pool{block};
};

TEST_F(PagePoolTest, IsFullOnceFewerThanTheReserveIsFreeAndRefusesWhatDoesNotFit)
{
    EXPECT_FALSE(pool.full());
    // Text and overhead use exactly 200 bytes, leaving just the reserve free, which is not yet
    // full. The empty record then costs its overhead and tips it over.
    EXPECT_TRUE(pool.add(std::string(200 - PAGE_RECORD_OVERHEAD, 'a'), {}));
    EXPECT_FALSE(pool.full());
    EXPECT_TRUE(pool.add("", {}));
    EXPECT_TRUE(pool.full());
    // Uses up the last free byte, so that even an empty text is refused next.
    EXPECT_TRUE(pool.add(std::string(PAGE_POOL_RESERVE - 2 * PAGE_RECORD_OVERHEAD, 'b'), {}));
    EXPECT_FALSE(pool.add("", {}));
    EXPECT_EQ(pool.size(), 3);
    pool.start_run();
    // One byte more than the whole block: the request is refused, and the pool reports itself full
    // although its records are gone.
    EXPECT_FALSE(pool.take_from_bottom(PAGE_POOL_RESERVE + 201));
    EXPECT_TRUE(pool.full());
}

TEST_F(PagePoolTest, SortsByKeyKeepingTheOrderOfEqualKeys)
{
    const std::vector<std::pair<std::string, PageKey>> records = {
        {"c", {0, 5}}, {"a", {0, 2}}, {"d", {1, 0}}, {"b", {0, 2}}, {"e", {0, ROMAN_POSITION_FLAG}}};
    for (const auto& [text, key] : records)
        ASSERT_TRUE(pool.add(text, key));
    pool.sort();
    std::string order;
    for (std::int32_t i = 0; i < pool.size(); ++i)
        order += pool.text(i);
    // "a" stays before "b", added later with the same key. The flagged "e" follows page 5, and "d"
    // is last because the first part of the key outweighs the second.
    EXPECT_EQ(order, "abced");
}

}  // namespace
}  // namespace veldor
