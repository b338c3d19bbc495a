#include "indexdata/index_save.h"

#include "console/key_reader.h"
#include "indexdata/entry_store.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "pool_index_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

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

TEST_F(IndexSaveTest, AFailedWriteKeepsThePoolAndTheOldFiles)
{
    add("avocado");
    std::filesystem::remove_all(folder.path());
    EXPECT_EQ(save_index(1), -1);
    EXPECT_TRUE(pool_modified);
    EXPECT_EQ(memory_batch(1), (Texts{"acorn", "apple", "avocado"}));
    EXPECT_EQ(SAVE_INTERVAL, 300);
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
