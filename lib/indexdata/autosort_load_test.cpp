#include "indexdata/autosort_load.h"

#include "indexdata/entry_batches.h"
#include "indexdata/entry_store.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "platform/memory_device.h"
#include "pool_index_fixture.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veldor {
namespace {

using testing::Texts;

class AutosortLoadTest : public testing::PoolIndexTest {
protected:
    AutosortLoadTest()
    {
        for (const char* text : {"apple", "acorn", "banana", "? query", "avocado", "aardvark",
                                 "cherry", "blueberry"})
            EXPECT_EQ(add_entry_to_batch(store_batch(text), text, entry_count), 0);
        SAVE_INTERVAL = 300;
    }
    BatchHeader& header(int batch) { return batch_table[static_cast<std::size_t>(batch)].header; }
    void mark(int batch, std::int32_t record, std::string_view marker)
    {
        ASSERT_EQ(write_batch_record(batch, record, marker), 1);
    }
};

TEST_F(AutosortLoadTest, LoadingPutsEveryBatchInOrderInThePool)
{
    INSTASORT = 1;
    layout_memory_pool();
    EXPECT_EQ(INSTASORT, 1);
    EXPECT_EQ(memory_batch(1), (Texts{"aardvark", "acorn", "apple", "avocado"}));
    EXPECT_EQ(memory_batch(2), (Texts{"banana", "blueberry"}));
    EXPECT_EQ(memory_batch(3), Texts{"cherry"});
    expect_sorted_batches();
    EXPECT_EQ(header(1).sorted_letter_by_letter, 0);  // the other order starts again
    EXPECT_EQ(get_entry_text(8), "? query");
    EXPECT_EQ(entry_count, 9);
    EXPECT_TRUE(pool_modified);
    EXPECT_EQ(SAVE_INTERVAL, 300);
    EXPECT_TRUE(screen_shows("Loading index: " + index + " into memory for automatic sort"));
    EXPECT_TRUE(screen_shows("Sorting batch: 1. Number of entries: 4"));
    EXPECT_FALSE(screen_shows("Sorting batch: 3"));  // one entry is in order
}

TEST_F(AutosortLoadTest, MarkersAreLeftOutAndNoLongerCountInTheSortedPrefix)
{
    // Batch 1 on disk: apple, acorn, avocado, aardvark; its first two taken as in order, then
    // the second deleted: the one entry left of the prefix is all that is known to be in order.
    header(1).sorted_word_by_word = 1;
    mark(1, 2, DELETED_MARKER);
    mark(2, 2, MOVED_MARKER);
    INSTASORT = 1;
    layout_memory_pool();
    EXPECT_EQ(memory_batch(1), (Texts{"aardvark", "apple", "avocado"}));
    EXPECT_EQ(memory_batch(2), Texts{"banana"});
    expect_sorted_batches();
    EXPECT_EQ(entry_count, 7);
    EXPECT_EQ(get_entry_text(6), "? query");
}

TEST_F(AutosortLoadTest, AMarkerInAFullySortedBatchDoesNotHideTheEntriesAfterIt)
{
    // acorn, apple and a marker in order (prefix 2), then two entries added unsorted.
    EXPECT_EQ(add_entry_to_batch(1, "ant", entry_count), 0);
    const Texts records = {"acorn", "apple", std::string(DELETED_MARKER), "aardvark", "ant"};
    for (std::int32_t record = 1; record <= 5; ++record)
        mark(1, record, records[static_cast<std::size_t>(record) - 1]);
    header(1).sorted_word_by_word = 2;
    INSTASORT = 1;
    layout_memory_pool();
    EXPECT_EQ(memory_batch(1), (Texts{"aardvark", "acorn", "ant", "apple"}));
    expect_sorted_batches();
}

class AutosortGiveUpTest : public AutosortLoadTest {
protected:
    // Loads into a pool of `pool` bytes, expecting the load to give up with `message`: the
    // message box waits for its key (with none to come, the screen shows it), and the index
    // is used from disk as before.
    void expect_given_up(std::size_t pool, std::string_view message)
    {
        const Texts batch1 = disk_batch(1);
        const BatchHeader before = header(1);
        const std::int32_t count = entry_count;
        allocate_memory_pool(pool);
        INSTASORT = 1;
        EXPECT_THROW(layout_memory_pool(), plat::con::ScriptExhausted);
        EXPECT_TRUE(screen_shows(message));
        EXPECT_EQ(INSTASORT, 0);
        EXPECT_EQ(entry_count, count);
        EXPECT_EQ(header(1), before);
        EXPECT_EQ(pool_text_end, pool_text_start);
        EXPECT_EQ(SAVE_INTERVAL, 300);
        EXPECT_EQ(disk_batch(1), batch1);
        EXPECT_EQ(get_entry_text(1), batch1.front());
    }
};

TEST_F(AutosortGiveUpTest, F1StopsTheLoad)
{
    dev.key(plat::con::VK_F1);
    expect_given_up(1 << 16, "Loading for automatic sort interrupted");
}

TEST_F(AutosortGiveUpTest, AnIndexTooBigForThePoolStaysOnDisk)
{
    // Twelve more entries of 60 bytes: more than the 532 bytes of text the pool has.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(add_entry_to_batch(1, "a" + std::string(59, 'x'), entry_count), 0);
    expect_given_up(PAGE_REF_RECORD_BYTES * page_ref_capacity + 640, "Index too big for autosort");
}

// A batch whose file ends before the records its header counts: the pool would hold empty
// entries in their place, which the next save would write over the batch.
TEST_F(AutosortGiveUpTest, ABatchThatCannotBeReadWholeStaysOnDisk)
{
    ASSERT_EQ(header(2).record_count, 3);
    std::filesystem::resize_file(batch_file_name(index, 2), std::uintmax_t{2} * RECSIZE - 5);
    expect_given_up(1 << 16, "Error reading file");
}

}  // namespace
}  // namespace veldor
