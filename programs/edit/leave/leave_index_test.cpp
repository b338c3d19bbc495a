/*
 * Drives leave_index and autosave_when_idle through typed keys on a fake screen and clock, then
 * checks the exit code, the screen and the files left behind. index_in_memory prepares an entry
 * that only a save can bring to disk, so on_disk tells a saved session from an abandoned one.
 * leave separates an ended program from a return to the menu. Keys are queued before the call
 * because leave_index reads them while it runs.
 */
#include "leave/leave_index.h"

#include "edit_session_fixture.h"

#include "console/key_reader.h"
#include "indexdata/batch_file.h"
#include "indexdata/handover_file.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/memory_pool.h"
#include "indexdata/recent_list.h"
#include "indexdata/unicode_table.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

class LeaveIndexTest : public testing::EditSessionTest {
protected:
    // apple and banana on disk; avocado added since, held only in the pool.
    void index_in_memory()
    {
        add("apple");
        add("banana");
        // The order matters: apple and banana go in before the pool is laid out, avocado after it.
        // A nonzero INSTASORT also makes leave_index call save_index.
        INSTASORT = 1;
        layout_memory_pool();
        add("avocado");
    }

    // Gives the exit code when the program ended, or nullopt when leave_index returned, its value
    // then being in `result`.
    std::optional<int> leave(int code, int no_save = 0)
    {
        return run([&] { result = leave_index(code, no_save, index); });
    }

    // Searches the raw bytes of the one batch file the text belongs to, so a text written to
    // another batch does not count.
    bool on_disk(std::string_view text) const
    {
        return folder.read("BOOK" + std::to_string(store_batch(text)) + ".IND").find(text) !=
               std::string::npos;
    }

    bool has_backup() const
    {
        // The number in the name varies, so only the last extension is compared: for BOOK.000.vbk
        // that is ".vbk".
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            if (file.path().extension() == ".vbk")  // numbered: BOOK.000.vbk
                return true;
        return false;
    }

    // Stays 1000 when leave_index ends the program, so a 0 can only come from a real return.
    int result = 1000;
};

TEST_F(LeaveIndexTest, NewIndexContinuedChangesNothing)
{
    const std::int64_t before = last_save_time;
    // The letter, the default taken by Enter, and F1 must all continue with the index.
    for (const std::function<void()>& answer :
         std::vector<std::function<void()>>{[&] { dev.type("c"); }, [&] { dev.type("\n"); },
                                            [&] { dev.key(VK_F1); }}) {
        answer();
        // Moves the clock off `before`, so that a renewed save time can be told from the old one.
        dev.fake_clock().advance_seconds(5);
        EXPECT_EQ(leave(EXIT_NEW_INDEX), std::nullopt);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(screen_shows("Abandon, Save or Continue current index (" + index + ")"));
        EXPECT_EQ(SAVE_INTERVAL, 300);
        EXPECT_EQ(last_save_time, plat::clock().now_seconds());
        EXPECT_NE(last_save_time, before);
    }
    EXPECT_FALSE(exists("BOOK.vd9"));
    EXPECT_FALSE(exists("BOOK.tmp"));
}

TEST_F(LeaveIndexTest, NewIndexSavedEndsWithCodeThree)
{
    index_in_memory();
    // The "s" chooses Save and the "x" answers the wait after the time summary. The save runs as
    // EXIT_END_SESSION, yet the exit code stays the one first asked for.
    dev.type("s").type("x");
    EXPECT_EQ(leave(EXIT_NEW_INDEX), EXIT_NEW_INDEX);
    EXPECT_TRUE(screen_shows("Saving index!"));
    EXPECT_TRUE(screen_shows("Finishing current index .."));
    EXPECT_TRUE(on_disk("avocado"));
    EXPECT_TRUE(has_backup());
    EXPECT_TRUE(exists("BOOK.vd9"));
    EXPECT_FALSE(exists("BOOK.tmp"));
}

TEST_F(LeaveIndexTest, NewIndexAbandonedAsksOnlyForExit)
{
    index_in_memory();
    // The typed word is compared exactly, so lower-case "exit" declines and the index goes on.
    dev.type("a").type("exit\n");
    EXPECT_EQ(leave(EXIT_NEW_INDEX), std::nullopt);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(screen_shows("(Y or N)"));

    dev.type("a").type("EXIT\n").type("x");
    EXPECT_EQ(leave(EXIT_NEW_INDEX), EXIT_NEW_INDEX);
    EXPECT_FALSE(on_disk("avocado"));
    EXPECT_TRUE(exists("BOOK.vd9"));
    EXPECT_FALSE(has_backup());
}

TEST_F(LeaveIndexTest, ForgetAndQuitAsksTwice)
{
    index_in_memory();
    const struct {
        const char* keys;
        bool ends;
    } cases[] = {
        {"n", false},
        {"\n", false},
        {"yexit\n", false},
        {"yEXITS\n", false},
        {"yEXIT\nx", true},
    };
    // Enter alone takes the default N, and "EXITS" fails the exact comparison. Only the last case
    // gets as far as the time summary, whose wait takes the "x".
    for (const auto& c : cases) {
        reset_key_reader();
        dev.type(c.keys);
        result = 1000;
        EXPECT_EQ(leave(LEAVE_FORGET), c.ends ? std::optional<int>(EXIT_END_SESSION) : std::nullopt)
            << c.keys;
        // An ended program never assigns `result`, so it is checked only where the user declined.
        if (!c.ends) {
            EXPECT_EQ(result, 0) << c.keys;
        }
    }
    EXPECT_TRUE(screen_shows("Time spent using VELDOR"));
    // The memory is forgotten; the definition, lists and histories are written.
    EXPECT_FALSE(on_disk("avocado"));
    EXPECT_TRUE(on_disk("apple"));
    for (const char* name : {"BOOK.vd9", "BOOK.kwd", "BOOK.pairs", "BOOK.rpl", "BOOK.ign",
                             "BOOK.strings", "BOOK.CMD", "BOOK.SBF"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_FALSE(has_backup());
}

// With the memory already written (an autosave, Write to disk) the user still leaves this way.
TEST_F(LeaveIndexTest, ForgetAndQuitWithNothingUnsavedStillEnds)
{
    index_in_memory();
    // Only the flag is cleared; avocado is still missing from the disk, so the last check also
    // proves that leaving wrote no entries.
    pool_modified = false;
    dev.type("yEXIT\nx");
    EXPECT_EQ(leave(LEAVE_FORGET), EXIT_END_SESSION);
    EXPECT_TRUE(screen_shows("Time spent using VELDOR"));
    EXPECT_FALSE(on_disk("avocado"));
}

TEST_F(LeaveIndexTest, ExitAndSaveWritesEverything)
{
    index_in_memory();
    start_unicode_table(default_dir);
    recent_list_add(entry_buffer, "avocado", "");
    dev.type("x");
    EXPECT_EQ(leave(EXIT_END_SESSION), EXIT_END_SESSION);
    // The time summary follows the backup under "Saving index!", readable to the end.
    EXPECT_EQ(dev.row_text(19), "Saving index!");
    // The screen is tall enough for "Saving index!" on its usual row 19, which puts the summary's
    // lines on rows 21 and 23.
    EXPECT_EQ(dev.row_text(21).rfind("Time spent using VELDOR was", 0), 0u) << dev.row_text(21);
    const std::string total = dev.row_text(23);
    EXPECT_EQ(total.rfind("Total time spent on index ", 0), 0u) << total;
    EXPECT_NE(total.find("BOOK so far is "), std::string::npos) << total;
    EXPECT_TRUE(total.ends_with(" seconds")) << total;
    EXPECT_TRUE(screen_shows("Finishing current index .."));
    EXPECT_TRUE(on_disk("avocado"));
    EXPECT_TRUE(has_backup());
    EXPECT_TRUE(exists("unicode.ini"));
    EXPECT_NE(folder.read("BOOK.SBF").find("avocado"), std::string::npos);
    EXPECT_FALSE(exists("BOOK.tmp"));
}

// An emptied table leaves no codes behind for the other programs: the file is replaced too.
TEST_F(LeaveIndexTest, ExitAndSaveReplacesTheSharedUnicodeFileWithAnEmptyTable)
{
    index_in_memory();
    folder.write("unicode.ini", "; old\r\n0x4e00\t\tone\r\n0x0\t\tend\r\n");
    // The empty file expected below only follows from a table without codes.
    ASSERT_EQ(unicode_table.count(), 0);
    dev.type("x");
    EXPECT_EQ(leave(EXIT_END_SESSION), EXIT_END_SESSION);
    EXPECT_EQ(folder.read("unicode.ini"), "; Default Unicode Table\r\n");
}

// The add screen's exit on a full disk: nothing is saved or backed up, the session ends.
TEST_F(LeaveIndexTest, ExitWithoutSavingLeavesTheBatches)
{
    index_in_memory();
    dev.type("x");
    // INSTASORT is on, so it is `no_save` 1 alone that holds back the save; the definition is
    // written all the same.
    EXPECT_EQ(leave(EXIT_END_SESSION, 1), EXIT_END_SESSION);
    EXPECT_FALSE(on_disk("avocado"));
    EXPECT_FALSE(has_backup());
    EXPECT_TRUE(exists("BOOK.vd9"));
}

TEST_F(LeaveIndexTest, QuickRtfHandsTheIndexOver)
{
    index_in_memory();
    SAVE_INTERVAL = 300;
    EXPECT_EQ(leave(EXIT_QUICK_RTF), EXIT_QUICK_RTF);
    EXPECT_TRUE(screen_shows("Loading printing subprogram"));
    EXPECT_TRUE(on_disk("avocado"));
    EXPECT_TRUE(exists("BOOK.tmp"));
    EXPECT_FALSE(has_backup());
    // The session's autosave interval travels on, not the 0 that held it off while leaving.
    SAVE_INTERVAL = 77;
    // The 77 set just before is neither 300 nor 0, so the 300 can only come from the file.
    EXPECT_EQ(read_handover_file(index_path), EXIT_QUICK_RTF);
    EXPECT_EQ(SAVE_INTERVAL, 300);
}

TEST_F(LeaveIndexTest, IdleAutosaveWritesThePoolAndKeepsIt)
{
    index_in_memory();
    recent_list_add(entry_buffer, "avocado", "");
    dev.fake_clock().advance_seconds(400);
    autosave_when_idle();
    EXPECT_TRUE(on_disk("avocado"));
    EXPECT_FALSE(pool_modified);
    // Batch 1 holds both texts in sorted order, on disk and in memory alike.
    EXPECT_EQ(memory_batch(1), (testing::Texts{"apple", "avocado"}));  // still in the pool
    EXPECT_EQ(last_save_time, plat::clock().now_seconds());
    EXPECT_NE(folder.read("BOOK.SBF").find("avocado"), std::string::npos);
}

TEST_F(LeaveIndexTest, IdleAutosaveWithoutAutomaticSortFlushesTheBatches)
{
    add("apple");
    autosave_when_idle();
    EXPECT_TRUE(on_disk("apple"));
    // Unlike leaving, the autosave must keep the batch open, since the session goes on.
    EXPECT_TRUE(batch_table[1].file);
    EXPECT_EQ(last_save_time, plat::clock().now_seconds());
}

}  // namespace
}  // namespace veldor
