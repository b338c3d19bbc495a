#pragma once
// An index of eleven empty batches in a temporary folder, opened, with a memory pool laid out
// for it; and views of what the pool and the batch files hold.

#include "console_fixture.h"
#include "indexdata/batch_file.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "sortmerge/entry_order.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor::testing {

using Texts = std::vector<std::string>;

class PoolIndexTest : public ConsoleTest {
protected:
    PoolIndexTest() : ConsoleTest({80, 40})
    {
        index = folder / "BOOK";
        index_path = index;
        RECSIZE = 64;
        open_batches(index);
        entry_count = 1;
        allocate_memory_pool(1 << 16);
        layout_memory_pool();
        free_disk_bytes = 1 << 30;
    }

    // The texts the pool holds for `batch`.
    static Texts memory_batch(int batch)
    {
        Texts texts;
        for (std::int32_t slot = batch_slot_base[static_cast<std::size_t>(batch)] + 1;
             slot <= batch_slot_base[static_cast<std::size_t>(batch) + 1]; ++slot)
            texts.emplace_back(pool_entry_text(slot));
        return texts;
    }

    // Records 1 to record count - 1 of `batch` as the file holds them.
    static Texts disk_batch(int batch)
    {
        Texts texts;
        for (std::int32_t record = 1;
             record < batch_table[static_cast<std::size_t>(batch)].header.record_count; ++record)
            texts.push_back(read_batch_record(batch, record));
        return texts;
    }

    // What automatic sort promises of batches 1 to 10 in the pool: consecutive slot ranges
    // that the headers count, each in order with its sorted prefix complete, and entry n in
    // slot n.
    static void expect_sorted_batches()
    {
        EXPECT_EQ(batch_slot_base[1], 0);
        for (int batch = 1; batch <= 10; ++batch) {
            const BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
            const std::int32_t held = batch_slot_base[static_cast<std::size_t>(batch) + 1] -
                                      batch_slot_base[static_cast<std::size_t>(batch)];
            EXPECT_EQ(held, header.record_count - 1) << "batch " << batch;
            if (held > 0) {
                EXPECT_EQ(header.sorted_word_by_word, held - 1) << "batch " << batch;
            }
            const Texts texts = memory_batch(batch);
            for (std::size_t i = 1; i < texts.size(); ++i)
                EXPECT_LE(compare_entry_order(texts[i - 1], texts[i]), 0) << texts[i];
        }
        for (std::int32_t entry = 1; entry <= batch_slot_base[11]; ++entry)
            EXPECT_EQ(get_entry_text(entry), pool_entry_text(entry));
    }

    TempFolder folder;
    std::string index;
};

}  // namespace veldor::testing
