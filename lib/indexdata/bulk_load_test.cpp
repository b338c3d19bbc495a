// A backup read gathers its batch records a block at a time and places its automatic-sort
// entries in order once at the end; the index it leaves must be byte for byte the one that
// storing the same entries one at a time (as typed entries are stored) leaves.

#include "indexdata/backup_reader.h"

#include "indexdata/entry_store.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_save.h"
#include "indexdata/program_options.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/batch_workers.h"
#include "pool_index_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

// Entries already in the index: several in batch 1, one in batch 2, none in batch 3, a query.
const Texts already_there = {"apple 3", "almond 1", "? old query", "banana 9", "avocado 2",
                             "apple 3"};

// Lines of a backup: headings that repeat, in both cases (equal keys, whose order only the
// stability of the insertion decides), every letter batch but C and D-F, which get one line
// each, and queries.
Texts backup_lines()
{
    const char* words[] = {"apple", "Apple", "apricot", "almond", "banana", "Banana", "grape",
                           "kiwi",  "lemon", "mango",   "pear",   "quince", "sage",   "Sage",
                           "tea",   "zebra"};
    Texts lines;
    for (int i = 0; i < 3000; ++i) {
        if (i % 97 == 0)
            lines.push_back("? check " + std::to_string(i));
        std::string line = std::string(words[(i * 7) % 16]) + " " + words[(i / 16) % 16];
        if (i % 5 == 0)
            line += ", " + std::string(words[i % 16]);
        lines.push_back(line + " " + std::to_string(i % 40 + 1));
        if (i == 1500)
            lines.push_back("cherry 7");
        if (i == 2000)
            lines.push_back("egg 8");
    }
    return lines;
}

struct Setting {
    const char* name;
    std::int16_t automatic_sort;
    // The ordering on several threads, as a large batch is ordered.
    bool in_parts;
};

class BulkLoadTest : public testing::PoolIndexTest,
                     public ::testing::WithParamInterface<Setting> {
protected:
    BulkLoadTest() { BEEP_ON = 0; }

    struct Result {
        std::map<int, std::string> files;
        std::int32_t count = 0;
        std::int32_t last_position = 0;
        std::vector<std::int32_t> followed;
    };

    // Opens an index in `where` holding the entries already there, under the setting.
    void open_index(const testing::TempFolder& where)
    {
        reset_batch_files();
        INSTASORT = 0;
        index_path = where / "BOOK";
        open_batches(index_path);
        entry_count = 1;
        for (const std::string& text : already_there)
            ASSERT_EQ(add_entry_to_batch(store_batch(text), text, entry_count), 0);
        write_all_batch_headers(entry_count);
        INSTASORT = GetParam().automatic_sort;
        allocate_memory_pool(1 << 20);
        layout_memory_pool();
        last_stored_position = 0;
        // Entries a screen keeps on show: the first, one in batch 2, the query.
        followed_entries = {1, 5, 6};
    }

    // What the index holds once saved, with the state the storing leaves.
    Result finish(const testing::TempFolder& where)
    {
        Result result{{}, entry_count, last_stored_position, followed_entries};
        if (INSTASORT) {
            EXPECT_EQ(save_index(1), 0);
        }
        for (int batch = 1; batch <= final_batch; ++batch) {
            close_batch_file(batch);
            result.files[batch] = where.read("BOOK" + std::to_string(batch) + ".IND");
        }
        return result;
    }
};

TEST_P(BulkLoadTest, AReadLeavesTheBatchesThatStoringEachEntryInTurnLeaves)
{
    if (GetParam().in_parts) {
        sort_worker_threads = 4;
        parallel_sort_min_entries = 16;
    }
    const Texts lines = backup_lines();

    testing::TempFolder one_at_a_time;
    open_index(one_at_a_time);
    for (const std::string& line : lines)
        ASSERT_EQ(add_entry_to_batch(store_batch(line), line, entry_count), 0) << line;
    if (!INSTASORT)
        write_all_batch_headers(entry_count);
    const Result expected = finish(one_at_a_time);

    open_index(folder);
    std::string backup;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        backup += lines[i] + "\r\n";
        // A line refused half-way: the reading settles what it gathered before its box waits.
        if (i == lines.size() / 2)
            backup += "1 refused\r\n";
    }
    folder.write("IN.VBK", backup);
    plat::fs::Stream file = plat::fs::fopen(folder / "IN.VBK", "rb");
    ASSERT_TRUE(file);
    dev.idle(1000).key(plat::con::VK_ESCAPE).idle(1000).key(plat::con::VK_ESCAPE);
    load_backup_stream(file, folder / "IN.VBK", entry_count, RestoreChoice{});
    EXPECT_EQ(cells(0, 8, 9), "1 refused");
    const Result loaded = finish(folder);

    EXPECT_EQ(loaded.count, expected.count);
    EXPECT_EQ(loaded.last_position, expected.last_position);
    EXPECT_EQ(loaded.followed, expected.followed);
    for (int batch = 1; batch <= final_batch; ++batch)
        EXPECT_TRUE(loaded.files.at(batch) == expected.files.at(batch)) << "batch " << batch;
}

INSTANTIATE_TEST_SUITE_P(, BulkLoadTest,
                         ::testing::Values(Setting{"OnDisk", 0, false},
                                           Setting{"AutomaticSort", 1, false},
                                           Setting{"AutomaticSortOnThreads", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veldor
