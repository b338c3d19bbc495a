/*
 * Runs block_delete in an editing session of twelve entries, with all keys queued beforehand
 * because the prompts wait for them. PauseSnapshots collects the screens, from which the tests see
 * which questions were asked. The results are then checked in the entry count, the batches on disk
 * and the lines added to the list file. The tests differ in the value of BLOCK_DELETE and in the
 * size of the range.
 */
#include "find/block_delete.h"

#include "edit_session_fixture.h"
#include "pause_snapshots.h"

#include "console/scoped_value.h"
#include "indexdata/entry_batches.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;
using testing::PauseSnapshots;
using testing::shows;
using testing::Texts;

class BlockDeleteTest : public testing::EditSessionTest {
protected:
    // Adds "apple b, 1" to "apple m, 12", which makes entry_count 13, one more than the last
    // number. The list file's contents at this point are kept so that logged() can return only
    // what a test adds.
    BlockDeleteTest()
    {
        for (int i = 1; i <= 12; ++i)
            add("apple " + std::string(1, static_cast<char>('a' + i)) + ", " + std::to_string(i));
        EXPECT_EQ(open_list_file(index + ".LST"), 0);
        logged_before = folder.read("BOOK.LST");
    }
    ~BlockDeleteTest() override { close_list_file(); }

    std::string logged() const { return folder.read("BOOK.LST").substr(logged_before.size()); }
    std::string logged_before;

    // Block delete from entry 2 to `last` (typed over the offered number), then `answers`.
    std::vector<std::vector<std::string>> delete_to(int last, const std::string& answers)
    {
        // The first Enter accepts the offered 2 as the start of the range.
        dev.idle(2000).type("\r").idle(2000);
        // The second prompt then offers 3; three backspaces are more than enough to clear it
        // before the wanted number is typed.
        for (int i = 0; i < 3; ++i)
            dev.key(VK_BACK);
        dev.type(std::to_string(last) + "\r").idle(2000).type(answers).idle(2000);
        const PauseSnapshots pauses(dev);
        run([] { entry_count = block_delete(2, entry_count); });
        return pauses.shots();
    }

    // Looks through every screen, since the question may have gone by the time the command ends.
    static bool asked_to_confirm(const std::vector<std::vector<std::string>>& shots)
    {
        for (const auto& shot : shots)
            if (shows(shot, "Are you sure you want to delete"))
                return true;
        return false;
    }
};

TEST_F(BlockDeleteTest, DisabledItSaysWhereToEnableIt)
{
    // BLOCK_DELETE is not set here, so the test relies on its start value being 0. The key closes
    // the message.
    dev.idle(2000).type("x").idle(2000);
    const PauseSnapshots pauses(dev);
    run([] { entry_count = block_delete(2, entry_count); });
    ASSERT_FALSE(pauses.shots().empty());
    EXPECT_TRUE(shows(pauses.shots()[0], "<CTRL>D (Block delete) is disabled"));
    EXPECT_TRUE(shows(pauses.shots()[0], "You can enable it from Options->General Options 2"));
    EXPECT_EQ(entry_count, 13);
}

// Ten entries go without a question at the default threshold; eleven ask first. Each deleted
// entry is kept as a query in the final batch.
TEST_F(BlockDeleteTest, TheThresholdAsksAndDeletedEntriesBecomeQueries)
{
    const ScopedValue keep{BLOCK_DELETE, std::int16_t{1}};
    // From 2 to 11 is ten entries, which is not above the threshold.
    const auto ten = delete_to(11, "");
    EXPECT_FALSE(asked_to_confirm(ten));
    // The final batch is number 11 here, and the queries stand in it in the order of deletion.
    EXPECT_EQ(disk_batch(11).size(), 10u);
    EXPECT_EQ(disk_batch(11).front(), "? apple c, 2");
    EXPECT_EQ(disk_batch(11).back(), "? apple l, 11");
    const std::string list = logged();
    EXPECT_TRUE(list.starts_with("2 DELETED:-  apple c, 2\r\n3 DELETED:-  apple d, 3\r\n")) << list;
    EXPECT_TRUE(list.ends_with("11 DELETED:-  apple l, 11\r\n")) << list;
    // On disk the deleted records stay as markers; the queries are ten entries more.
    ASSERT_FALSE(INSTASORT);
    const Texts batch = disk_batch(1);
    ASSERT_EQ(batch.size(), 12u);
    EXPECT_EQ(batch[0], "apple b, 1");
    EXPECT_EQ(batch[1], DELETED_MARKER);
    EXPECT_EQ(batch[10], DELETED_MARKER);
    EXPECT_EQ(batch[11], "apple m, 12");
    // The ten markers still count as entries, so the ten queries raise 13 to 23.
    EXPECT_EQ(entry_count, 23);
}

TEST_F(BlockDeleteTest, ElevenEntriesAskFirstAndNoKeepsThem)
{
    // The value 2 leaves block delete on but keeps no queries.
    const ScopedValue plain{BLOCK_DELETE, std::int16_t{2}};
    // From 2 to 12 is eleven entries, one above the threshold, and "n" must leave the count at 13.
    const auto eleven = delete_to(12, "n");
    EXPECT_TRUE(asked_to_confirm(eleven));
    EXPECT_EQ(entry_count, 13);
    EXPECT_TRUE(disk_batch(11).empty());
}

}  // namespace
}  // namespace veldor
