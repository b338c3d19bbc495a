/*
 * Runs the tidying on real batch files in a test folder and compares the records on disk, the
 * header words, the entry count and the followed entries with what should be left. One group of
 * tests calls the tidy directly, the other reaches it by deleting a query through replace_entry.
 * The questions and the report are driven by scripted keys on a memory device.
 */
#include "indexdata/final_batch_tidy.h"

#include "console/key_reader.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_store.h"
#include "indexdata/followed_entries.h"
#include "platform/key_layout.h"
#include "platform/memory_device.h"
#include "folder_listing.h"
#include "pool_index_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;
using plat::con::MemoryDevice;
using plat::con::VK_ESCAPE;

const std::string deleted_query(QUERY_DELETED_MARKER);
const std::string moved_query(QUERY_MOVED_MARKER);

class FinalBatchTidyTest : public testing::PoolIndexTest {
protected:
    // "apple" in batch 1, then the given records in batch 11.
    void write_final_batch(const Texts& records)
    {
        // The one entry in batch 1 shifts the numbering: record r of the final batch is entry r +
        // 1.
        add("apple, 1");
        for (const std::string& text : records)
            add(text);
        // Deleted and relocated queries are written over records that were queries.
        for (std::int32_t record = 1; record <= static_cast<std::int32_t>(records.size());
             ++record)
            write_batch_record(final_batch, record, records[static_cast<std::size_t>(record) - 1]);
    }
    void add(std::string_view text)
    {
        // The text alone picks the batch: what begins "apple" goes to batch 1, everything else to
        // the final batch.
        const int batch = text.starts_with("apple") ? 1 : final_batch;
        ASSERT_EQ(add_entry_to_batch(batch, text, entry_count), 0) << text;
    }
    BatchHeader& header(int batch) { return batch_table[static_cast<std::size_t>(batch)].header; }
};

TEST_F(FinalBatchTidyTest, QueriesDeletedOrRelocatedAreRemovedAndTheCountsFollow)
{
    write_final_batch({"? first", deleted_query, "*kw", "#keyword text", moved_query, "? last"});
    header(final_batch).sorted_word_by_word = 4;  // records 1 to 5 were in order
    header(final_batch).sorted_letter_by_letter = -1;
    // The count is one above the number of entries: "apple" and six records make 7, so it stands
    // at 8.
    ASSERT_EQ(entry_count, 8);

    tidy_final_batch(entry_count, false);
    EXPECT_EQ(disk_batch(final_batch), (Texts{"? first", "*kw", "#keyword text", "? last"}));
    EXPECT_EQ(entry_count, 6);
    for (int batch = 1; batch <= final_batch; ++batch)
        EXPECT_EQ(header(batch).next_entry_number, 6) << batch;
    // Records 1, 3 and 4 are left of the five that were in order, and a prefix of three records is
    // written as 2.
    EXPECT_EQ(header(final_batch).sorted_word_by_word, 2);
    EXPECT_EQ(header(final_batch).sorted_letter_by_letter, -1);
    // The file holds the header row and the kept records, nothing after them; no temporary
    // file is left beside it.
    EXPECT_EQ(folder.read("BOOK11.IND").size(), std::size_t{5} * RECSIZE);
    // A leftover from the rewrite would show up here as an extra name.
    EXPECT_EQ(testing::names_besides_batches(folder), Texts{});
    // The batch reads and writes through its new file.
    add("? another");
    EXPECT_EQ(disk_batch(final_batch).back(), "? another");
    EXPECT_EQ(get_entry_text(1), "apple, 1");
}

TEST_F(FinalBatchTidyTest, DeletingAQueryTidiesTheBatchAtOnce)
{
    write_final_batch({"? first", "? second"});
    std::string text;
    // The empty text makes this a deletion, and the marker stored in its place comes back in the
    // same string.
    ASSERT_EQ(replace_entry(2, entry_count, text), 0);
    EXPECT_EQ(text, deleted_query);
    EXPECT_EQ(disk_batch(final_batch), Texts{"? second"});
    EXPECT_EQ(entry_count, 3);
    EXPECT_FALSE(screen_shows("Finished tidying batch"));
}

TEST_F(FinalBatchTidyTest, FollowedEntriesKeepTheirQueriesWhenTheBatchIsTidied)
{
    // Entries: apple 1, "? first" 2, the relocated marker 3, "? second" 4, "? third" 5.
    write_final_batch({"? first", moved_query, "? second", "? third"});
    // Entry 3, the marker, is left out of the list, as no screen would be showing it.
    followed_entries = {1, 2, 4, 5};
    std::string text;
    ASSERT_EQ(replace_entry(4, entry_count, text), 0);
    EXPECT_EQ(disk_batch(final_batch), (Texts{"? first", "? third"}));
    // The drops go from the top down: removing entry 4 turns the list into 1, 2, 0, 4, and
    // removing entry 3 then brings the last one to 3.
    EXPECT_EQ(followed_entries, (std::vector<std::int32_t>{1, 2, 0, 3}));
    EXPECT_EQ(get_entry_text(3), "? third");
    // The list is a global, so it is emptied for the tests that follow.
    followed_entries.clear();
}

TEST_F(FinalBatchTidyTest, AskedOnceWhetherTheKeywordsGoAndToldWhatWent)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> answers;
        Texts kept;
        const char* report;
    };
    // Esc at "*a" keeps that record and the question returns at "#alpha"; the yes then removes
    // three records, which the report halves to 1.
    const Case cases[] = {
        {"yes", [](MemoryDevice& d) { d.type("y"); },
         Texts{"? first"}, "1 deleted queries removed\n2 deleted keywords removed"},
        {"no", [](MemoryDevice& d) { d.type("n"); },
         Texts{"? first", "*a", "#alpha", "*b", "#beta"},
         "1 deleted queries removed\n0 deleted keywords removed"},
        {"Esc keeps one record, then yes",
         [](MemoryDevice& d) { d.key(VK_ESCAPE).type("y"); },
         Texts{"? first", "*a"}, "1 deleted queries removed\n1 deleted keywords removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty batches: the files are reset, deleted and opened anew, so
        // nothing kept by the case before is counted.
        reset_batch_files();
        for (int batch = 1; batch <= final_batch; ++batch)
            std::filesystem::remove(batch_file_name(index, batch));
        entry_count = open_batches(index) + 1;
        write_final_batch({"? first", deleted_query, "*a", "#alpha", "*b", "#beta"});
        reset_key_reader();
        c.answers(dev);
        // The report stays until a key is pressed: the script has none left for it.
        EXPECT_THROW(tidy_final_batch(entry_count, true), plat::con::ScriptExhausted);
        // The box comes after the rewrite, so the batch is already complete on disk when the
        // script runs out.
        EXPECT_EQ(disk_batch(final_batch), c.kept);
        // The 2 stands for "apple" and for the count being one above the entries.
        EXPECT_EQ(entry_count, static_cast<std::int32_t>(c.kept.size()) + 2);
        std::string report = c.report;
        // The expected report is cut at its line feeds and each line is looked for separately; the
        // last one has no line feed and is checked after the loop.
        for (std::size_t lf; (lf = report.find('\n')) != std::string::npos;) {
            EXPECT_TRUE(screen_shows(report.substr(0, lf))) << report.substr(0, lf);
            report.erase(0, lf + 1);
        }
        EXPECT_TRUE(screen_shows(report));
        EXPECT_TRUE(screen_shows("Finished tidying batch"));
    }
}

}  // namespace
}  // namespace veldor
