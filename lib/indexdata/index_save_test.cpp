#include "indexdata/index_save.h"

#include "console/key_reader.h"
#include "indexdata/entry_store.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "folder_listing.h"
#include "kill_at_random.h"
#include "pool_index_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

class IndexSaveTest : public testing::PoolIndexTest {
protected:
    IndexSaveTest()
    {
        for (const char* text : {"apple", "banana", "? query", "acorn", "cherry"})
            add(text);
        INSTASORT = 1;
        layout_memory_pool();
        SAVE_INTERVAL = 300;
    }

    void add(std::string_view text)
    {
        EXPECT_EQ(add_entry_to_batch(store_batch(text), text, entry_count), 0) << text;
    }

    // A batch file as it lies on disk: its header and its records' texts.
    struct OnDisk {
        BatchHeader header;
        Texts records;
    };
    OnDisk on_disk(int batch) const
    {
        const std::string bytes = folder.read("BOOK" + std::to_string(batch) + ".IND");
        OnDisk file;
        std::array<char, BATCH_HEADER_SIZE> header{};
        std::copy_n(bytes.begin(), header.size(), header.begin());
        file.header = decode_batch_header(header);
        for (std::size_t at = RECSIZE; at + RECSIZE <= bytes.size(); at += RECSIZE)
            file.records.emplace_back(bytes.c_str() + at);
        return file;
    }

    // The file holds exactly the records its header counts, in order, every record whole.
    void expect_batch_on_disk(int batch, const Texts& records, std::int32_t next_entry)
    {
        const OnDisk file = on_disk(batch);
        EXPECT_EQ(file.records, records) << "batch " << batch;
        EXPECT_EQ(file.header.record_count, static_cast<std::int32_t>(records.size()) + 1);
        EXPECT_EQ(file.header.next_entry_number, next_entry) << "batch " << batch;
        EXPECT_EQ(folder.read("BOOK" + std::to_string(batch) + ".IND").size(),
                  (records.size() + 1) * RECSIZE);
    }
};

TEST_F(IndexSaveTest, TheAutosaveKeepsThePoolAndLeavingEmptiesIt)
{
    add("avocado");
    EXPECT_EQ(save_index(SAVE_REASON_AUTOSAVE), 0);
    expect_batch_on_disk(1, {"acorn", "apple", "avocado"}, 7);
    expect_batch_on_disk(2, {"banana"}, 7);
    expect_batch_on_disk(final_batch, {"? query"}, 7);
    EXPECT_EQ(on_disk(1).header.sorted_word_by_word, 2);  // all three in order
    EXPECT_EQ(dev.beeps(), 2);
    EXPECT_FALSE(pool_modified);
    EXPECT_FALSE(index_modified);
    EXPECT_EQ(memory_batch(1), (Texts{"acorn", "apple", "avocado"}));
    EXPECT_EQ(SAVE_INTERVAL, 300);

    std::string text = "blueberry";
    EXPECT_EQ(replace_entry(1, entry_count, text), 1);
    EXPECT_EQ(save_index(1), 0);
    expect_batch_on_disk(1, {"apple", "avocado"}, 7);
    expect_batch_on_disk(2, {"banana", "blueberry"}, 7);
    EXPECT_EQ(dev.beeps(), 2);
    EXPECT_EQ(pool_text_end, pool_text_start);
    // The batch files are open again: the index reads from disk.
    INSTASORT = 0;
    EXPECT_EQ(get_entry_text(4), "blueberry");
    EXPECT_EQ(get_entry_text(6), "? query");
}

TEST_F(IndexSaveTest, AnUnchangedPoolIsNotWritten)
{
    pool_modified = false;
    const auto before = dev.text();
    const std::string bytes = folder.read("BOOK1.IND");
    EXPECT_EQ(save_index(1), 0);
    EXPECT_EQ(folder.read("BOOK1.IND"), bytes);
    EXPECT_EQ(dev.text(), before);  // the box came and went
    EXPECT_EQ(memory_batch(1), (Texts{"acorn", "apple"}));
}

TEST_F(IndexSaveTest, AnInterruptedSaveStopsAfterAWholeBatch)
{
    add("avocado");
    add("blackberry");
    const OnDisk batch2 = on_disk(2);
    dev.key(plat::con::VK_F1).type("y");
    EXPECT_EQ(save_index(1), 1);
    expect_batch_on_disk(1, {"acorn", "apple", "avocado"}, 8);
    EXPECT_EQ(on_disk(2).records, batch2.records);
    EXPECT_EQ(on_disk(2).header, batch2.header);
    EXPECT_TRUE(pool_modified);
    EXPECT_EQ(memory_batch(2), (Texts{"banana", "blackberry"}));

    // Answering N goes on; keys typed meanwhile are read after the save.
    dev.type("ab").key(plat::con::VK_F1).type("n");
    EXPECT_EQ(save_index(1), 0);
    expect_batch_on_disk(2, {"banana", "blackberry"}, 8);
    EXPECT_EQ(key_buffer, u"ab");
}

// The box says what it saves inside its border, under which it keeps its bottom text; here as
// it stands when F1 asks whether to stop.
TEST_F(IndexSaveTest, TheBoxShowsItsTextInsideTheBorder)
{
    add("avocado");
    std::vector<std::string> shown;
    dev.key(plat::con::VK_F1);
    dev.set_refill([this, &shown] {
        if (shown.empty()) {
            shown = dev.text();
            dev.type("n");
        }
    });
    EXPECT_EQ(save_index(1), 0);
    ASSERT_GT(shown.size(), 16u);
    const auto inside = [&shown](int row) {
        const std::string& line = shown[static_cast<std::size_t>(row)];
        // Past the 28 columns before the box and its left border (three bytes).
        return line.substr(std::min(line.size(), std::string_view("│").size() + 28));
    };
    EXPECT_EQ(inside(9).rfind("Saving Index", 0), 0u) << inside(9);
    EXPECT_EQ(inside(9 + 1).rfind(index_path.substr(0, 10), 0), 0u) << inside(10);
    bool batch_shown = false;
    for (int row = 9; row < 16; ++row)
        batch_shown = batch_shown || inside(row).rfind("Batch: 1", 0) == 0;
    EXPECT_TRUE(batch_shown);
    EXPECT_NE(shown[16].find("Press F1 to interrupt"), std::string::npos) << shown[16];
}

TEST_F(IndexSaveTest, AFailedWriteKeepsThePoolAndTheOldFiles)
{
    add("avocado");
    std::filesystem::remove_all(folder.path());
    EXPECT_EQ(save_index(1), -1);
    EXPECT_TRUE(pool_modified);
    EXPECT_EQ(memory_batch(1), (Texts{"acorn", "apple", "avocado"}));
    EXPECT_EQ(SAVE_INTERVAL, 300);
}

// An index of thousands of entries over every letter batch, held in the pool under automatic
// sort and changed there, so that a save rewrites every batch file and takes a while.
class LargeIndexSaveTest : public IndexSaveTest {
protected:
    LargeIndexSaveTest()
    {
        INSTASORT = 0;
        for (int i = 0; i < 8000; ++i)
            add(std::string(1, static_cast<char>('a' + i % 26)) + "entry " + std::to_string(i));
        allocate_memory_pool(1 << 22);
        INSTASORT = 1;
        layout_memory_pool();
        add("avocado");
        add("zebra");
        old = batch_files();
        // An open batch file is locked: the test lets go of them so that each child, which
        // saves, can take them.
        for (int batch = 1; batch <= final_batch; ++batch)
            close_batch_file(batch);
    }

    // In a child: takes the batch files, then saves. The save's result.
    static int save_in_child()
    {
        for (int batch = 1; batch <= final_batch; ++batch)
            if (open_batch_file(index_path, batch) != 0)
                return -2;
        return save_index(1);
    }

    std::vector<std::string> batch_files() const
    {
        std::vector<std::string> files;
        for (int batch = 1; batch <= final_batch; ++batch)
            files.push_back(folder.read("BOOK" + std::to_string(batch) + ".IND"));
        return files;
    }

    Texts other_files() const { return testing::names_besides_batches(folder); }

    // Every batch file is its old bytes or its new ones, and holds the records its header
    // counts.
    void expect_old_or_new(const std::vector<std::string>& fresh) const
    {
        const std::vector<std::string> files = batch_files();
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_TRUE(files[i] == old[i] || files[i] == fresh[i]);
            const OnDisk file = on_disk(static_cast<int>(i) + 1);
            EXPECT_LE(static_cast<std::size_t>(file.header.record_count) * RECSIZE,
                      files[i].size());
        }
    }

    std::vector<std::string> old;
};

// A save killed at any moment leaves each batch file whole, as it was or as the save writes it.
TEST_F(LargeIndexSaveTest, AKilledSaveLeavesEachBatchOldOrNew)
{
    std::vector<std::string> fresh;
    testing::kill_at_random_moments(
        {.work = [] { return save_in_child() == 0; },
         .whole_done =
             [&] {
                 fresh = batch_files();
                 for (std::size_t i = 0; i + 1 < fresh.size(); ++i)
                     EXPECT_NE(fresh[i], old[i]) << "batch " << i + 1;
                 EXPECT_EQ(other_files(), Texts{});
             },
         .restore =
             [&] {
                 for (const std::string& name : other_files())
                     std::filesystem::remove(folder / name);
                 for (std::size_t i = 0; i < old.size(); ++i)
                     folder.write("BOOK" + std::to_string(i + 1) + ".IND", old[i]);
             },
         .check = [&] { expect_old_or_new(fresh); }},
        12);
}

// A full disk fails the save (-1) with the pool kept, still changed, and no new file left: the
// batches before the one that did not fit are new, it and the rest as they were.
TEST_F(LargeIndexSaveTest, AFullDiskFailsTheSaveAndKeepsTheFilesWhole)
{
    ASSERT_TRUE(testing::child_succeeded(testing::fork_child([] { return save_in_child() == 0; })));
    const std::vector<std::string> fresh = batch_files();
    for (const rlim_t limit : {rlim_t{2048}, rlim_t{fresh[0].size() + 4096}}) {
        SCOPED_TRACE(limit);
        for (std::size_t i = 0; i < old.size(); ++i)
            folder.write("BOOK" + std::to_string(i + 1) + ".IND", old[i]);
        ASSERT_TRUE(testing::child_succeeded(testing::fork_child([&] {
            // A file size limit makes the writes fail as a full disk would.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit file_size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &file_size);
            return save_in_child() == -1 && pool_modified && memory_batch(1).size() > 300;
        })));
        const std::vector<std::string> files = batch_files();
        std::size_t fitted = 0;
        while (fresh[fitted].size() <= limit)
            ++fitted;
        ASSERT_LT(fitted, std::size_t{10});  // a letter batch did not fit
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(files[i] == (i < fitted ? fresh[i] : old[i])) << "batch " << i + 1;
        EXPECT_EQ(other_files(), Texts{});
    }
}

TEST_F(IndexSaveTest, FlushingReopensTheBatchFiles)
{
    ASSERT_EQ(save_index(1), 0);
    INSTASORT = 0;
    add("apricot");
    ASSERT_TRUE(index_modified);
    flush_added_entries();
    EXPECT_FALSE(index_modified);
    for (int batch = 1; batch <= final_batch; ++batch)
        EXPECT_TRUE(batch_table[static_cast<std::size_t>(batch)].file.is_open()) << batch;
    EXPECT_EQ(get_entry_text(3), "apricot");
    expect_batch_on_disk(1, {"acorn", "apple", "apricot"}, 7);
}

}  // namespace
}  // namespace veldor
