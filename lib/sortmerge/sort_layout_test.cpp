// The sort's screen at a new terminal's size, 80 x 25, when it cannot read a batch: its lines
// scroll up above its last report, which names the batch left, and it ends with the cause over
// its progress, beside that report, the interrupt line gone; a resize while it waits for its
// last key lays them out again at the new size. Sorted on disk, a batch's lines alone would
// fill the screen.

#include "sortmerge/sort_driver.h"

#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "sort_batch_fixture.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/record_window.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

class SortLayoutTest : public testing::SortBatchTest {
protected:
    SortLayoutTest() : SortBatchTest({80, 25})
    {
        RECSIZE = 64;
        RE_SORT = 1;
        FIRST = 'A';
        LAST = 'T';
        sort_worker_threads = 1;
    }

    // `entries` entries out of order in each of batches 1 to 10; those of `cut` end early, as
    // a file cut short under the program reads.
    void write_cut_batches(int entries, const std::vector<int>& cut)
    {
        std::map<int, Texts> batches;
        for (int batch = 1; batch <= 10; ++batch)
            for (int i = entries; i > 0; --i)
                batches[batch].push_back(std::string(1, batch_letters[batch - 1]) + "nt " +
                                         std::to_string(i));
        write_batches(batches);
        for (const int batch : cut) {
            std::string bytes = folder.read(batch_name(batch));
            bytes.resize(bytes.size() - RECSIZE - 10);
            folder.write(batch_name(batch), bytes);
        }
    }
};

const std::string failed_prompt = "Error reading file -- Press any key ==>";

std::string left_line(int batch)
{
    return "Error reading file therefore batch " + std::to_string(batch) + " left unsorted";
}

// A table of sorts that each leave batches: the closing line, then the report of the last
// batch left, are the screen's last rows, each whole, and the lines above the closing line are
// the sort's last lines, none written over another; each batch left is named on its own line
// as well. The sort waits for its last key, which never comes: the screen is the one it waited
// under.
TEST_F(SortLayoutTest, TheLastBatchLeftStaysNamedBesideTheClosingLine)
{
    const std::size_t disk_pool = 20 * (WINDOW_DATA + 2) + 1200;
    const struct {
        const char* what;
        int entries;
        std::vector<int> cut;
        // The pool of a sort on disk; none for one in memory.
        std::size_t pool_bytes;
        // The rows right above the closing line.
        std::vector<std::string> above;
    } cases[] = {
        {"every batch left, in memory",
         4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         0,
         {"Batch 9: 4 entries", left_line(9), "Batch 10: 4 entries", left_line(10)}},
        {"one batch left, in memory",
         4,
         {4},
         0,
         {"Batch 4: 4 entries", left_line(4), "Batch 5: 4 entries", "Batch 6: 4 entries",
          "Batch 7: 4 entries", "Batch 8: 4 entries", "Batch 9: 4 entries", "Batch 10: 4 entries"}},
        {"one batch left, the others on disk",
         60,
         {4},
         disk_pool,
         {"Batch 10: 60 entries", "Disk sort operating", " Final block. Number of entries 5",
          " Writing final file"}},
        {"the last batch left on disk",
         60,
         {10},
         disk_pool,
         {" Writing final file", "Batch 10: 60 entries", "Disk sort operating", left_line(10)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pool_bytes > 0)
            allocate_memory_pool(c.pool_bytes, 12);
        else
            allocate_memory_pool(1 << 20, 20000);
        write_cut_batches(c.entries, c.cut);
        EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_READ_FAILED);
        const std::vector<std::string> rows = dev.text();
        EXPECT_EQ(rows_from(failed_prompt),
                  (std::vector<std::string>{failed_prompt, index_line(), left_line(c.cut.back())}))
            << ::testing::PrintToString(rows);
        const auto closing = std::find(rows.begin(), rows.end(), failed_prompt);
        ASSERT_GE(closing - rows.begin(), static_cast<std::ptrdiff_t>(c.above.size()));
        EXPECT_EQ(std::vector<std::string>(closing - static_cast<std::ptrdiff_t>(c.above.size()),
                                           closing),
                  c.above)
            << ::testing::PrintToString(rows);
        EXPECT_FALSE(screen_shows("Press F1 or ^Q to interrupt"));
    }
}

// The terminal resized while the sort waits for its last key: the closing line stays where it
// stood or moves up over the lines above it, and the report goes to the new bottom, whole.
TEST_F(SortLayoutTest, AResizeAtTheLastKeyKeepsTheReportWhole)
{
    dev.set_largest_window({200, 60});
    const struct {
        const char* what;
        plat::con::Size from;
        plat::con::Size to;
    } cases[] = {
        {"shrunk to a new terminal's size", {100, 30}, {80, 25}},
        {"grown", {80, 25}, {100, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(fit_console_to_terminal(c.from), 1);
        write_cut_batches(4, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        dev.idle(1000).resize(c.to.cols, c.to.rows);
        EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_READ_FAILED);
        ASSERT_EQ(screen_rows, c.to.rows);
        const std::vector<std::string> rows = dev.text();
        EXPECT_EQ(rows_from(failed_prompt),
                  (std::vector<std::string>{failed_prompt, index_line(), left_line(9)}))
            << ::testing::PrintToString(rows);
        EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end() - 2),
                  (std::vector<std::string>{index_line(), left_line(9)}))
            << ::testing::PrintToString(rows);
        EXPECT_TRUE(screen_shows("Batch 10: 4 entries"));
        EXPECT_FALSE(screen_shows("Press F1 or ^Q to interrupt"));
    }
}

// The user asks to abandon the sort, with F1 or Esc, and answers no, the terminal resized
// while the question waits or not: the sort goes on, and nothing of the question stays on the
// screen, nor beside the lines written after it.
TEST_F(SortLayoutTest, AQuestionAnsweredNoLeavesNothingOfItself)
{
    dev.set_largest_window({100, 30});
    for (const std::uint16_t key : {plat::con::VK_F1, plat::con::VK_ESCAPE})
        for (const bool resized : {false, true}) {
            SCOPED_TRACE(::testing::Message() << key << (resized ? ", resized" : ""));
            ASSERT_EQ(fit_console_to_terminal(resized ? plat::con::Size{100, 30}
                                                      : plat::con::Size{80, 25}),
                      1);
            allocate_memory_pool(1 << 20, 20000);
            write_cut_batches(4, {});
            const testing::ScreenWhileWaiting asked(dev);
            dev.key(key).idle(1000);
            if (resized)
                dev.resize(80, 25).idle(1000);
            dev.type("n");
            EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
            EXPECT_TRUE(asked.shows("Abandon sort (Y or N)?"))
                << ::testing::PrintToString(asked.text());
            for (const char* part : {"Abandon", "(Y or N)"})
                EXPECT_FALSE(screen_shows(part)) << part << ::testing::PrintToString(dev.text());
            const std::vector<std::string> rows = dev.text();
            EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.begin() + 6),
                      (std::vector<std::string>{"Batch 1: 4 entries", "Batch 2: 4 entries",
                                                "Batch 3: 4 entries"}))
                << ::testing::PrintToString(rows);
        }
}

}  // namespace
}  // namespace veldor
