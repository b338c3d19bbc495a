/*
 * Exercises the recent lists in three parts: adding and dropping strings, the history file with
 * its failure cases, and the pop-up driven by scripted keys and clicks. The file tests write into
 * a temporary folder and compare exact bytes, and the save tests run the write under a size limit
 * or kill it midway to see that the old file survives. Where a pop-up test leaves the box open,
 * the script runs dry and the exception lets it read the screen.
 */
#include "indexdata/recent_list.h"

#include "console/key_reader.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"
#include "keys_fixture.h"
#include "kill_at_random.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::con::VK_RETURN;
using plat::con::VK_UP;
using plat::con::VK_PRIOR;

class RecentListTest : public testing::KeysTest {
protected:
    std::vector<std::string> items(const RecentList& list) const
    {
        return {list.items.begin(), list.items.end()};
    }
    // A small list whose pop-up fits the screen: three visible rows.
    RecentList small(int count)
    {
        RecentList list;
        recent_list_init(list, 4, 2, 10, 20, 100);
        // The highest number is added last, so small(5) has "entry 5" at index 0 and "entry 1" at
        // index 4.
        for (int n = 1; n <= count; ++n)
            recent_list_add(list, "entry " + std::to_string(n), "");
        return list;
    }

    testing::TempFolder folder;
};

TEST_F(RecentListTest, AddingKeepsTheNewestFirstOnceEach)
{
    RecentList list;
    recent_list_init(list, 14, 9, 9, 22, 100);
    recent_list_add(list, "Apple, 12", "");
    recent_list_add(list, "Apple, 12", "");  // the same text again
    recent_list_add(list, "", "");
    recent_list_add(list, "Pear, 3", "");
    EXPECT_EQ(items(list), (std::vector<std::string>{"Pear, 3", "Apple, 12"}));
    // Editing the entry added last updates it.
    recent_list_add(list, "Pear, 4", "Pear, 3");
    EXPECT_EQ(items(list), (std::vector<std::string>{"Pear, 4", "Apple, 12"}));
    // An old text that is not the newest adds the new one.
    recent_list_add(list, "Apple, 13", "Apple, 12");
    // "Pear, 4" was the newest, so nothing is replaced and the edited entry's old text stays
    // further down.
    EXPECT_EQ(items(list), (std::vector<std::string>{"Apple, 13", "Pear, 4", "Apple, 12"}));
}

TEST_F(RecentListTest, TheHundredAndFirstCommandPushesOutTheOldest)
{
    for (int n = 1; n <= 101; ++n)
        recent_list_add(command_history, "command " + std::to_string(n), "");
    // The list is full at 100, so adding the last command first drops "command 1" from the back.
    EXPECT_EQ(recent_list_count(command_history), 100);
    EXPECT_EQ(command_history.items.front(), "command 101");
    EXPECT_EQ(command_history.items.back(), "command 2");
}

TEST_F(RecentListTest, TheHistoryFileIsOneLineAnItemNewestFirst)
{
    recent_list_add(entry_buffer, "Apple, 12", "");
    recent_list_add(entry_buffer, "Pear, 3", "");
    const std::string index = folder / "book";
    ASSERT_EQ(recent_list_save(entry_buffer, index, ENTRY_BUFFER_EXTENSION), 0);
    EXPECT_EQ(folder.read("book.SBF"), "Pear, 3\r\nApple, 12\r\n");
    RecentList back;
    recent_list_init(back, 17, 3, 25, 50, 100000);
    recent_list_load(back, index, ENTRY_BUFFER_EXTENSION, "entry buffer");
    EXPECT_EQ(items(back), items(entry_buffer));
    EXPECT_TRUE(screen_shows("Loading entry buffer ...."));
}

TEST_F(RecentListTest, LoadingSkipsBlankLinesAndStopsAtTheCapacity)
{
    // Covers the line endings a reader may meet: CR LF, a lone LF and a lone CR each end a line,
    // blank lines give no item, and the control byte after "third" is not kept. With a capacity of
    // 3, "fourth" stays unread.
    folder.write("book.CMD", "\r\nfirst\r\n\r\n\nsecond\rthird\x01\r\nfourth\r\n");
    RecentList list;
    recent_list_init(list, 14, 9, 9, 22, 3);
    recent_list_add(list, "replaced", "");
    recent_list_load(list, folder / "book", COMMAND_HISTORY_EXTENSION, "command buffer");
    EXPECT_EQ(items(list), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(RecentListTest, NothingLoadsWithoutTheOptionOrTheFile)
{
    folder.write("book.CMD", "first\r\n");
    recent_list_add(command_history, "kept", "");
    // With the option off the existing file is not even opened; with it on again, the second call
    // fails on a missing file. Neither may clear the list or print the message.
    KEEP_SCROLL_BUFFER = 0;
    recent_list_load(command_history, folder / "book", COMMAND_HISTORY_EXTENSION, "command buffer");
    KEEP_SCROLL_BUFFER = 1;
    recent_list_load(command_history, folder / "none", COMMAND_HISTORY_EXTENSION, "command buffer");
    EXPECT_EQ(items(command_history), std::vector<std::string>{"kept"});
    EXPECT_FALSE(screen_shows("Loading"));
}

TEST_F(RecentListTest, ASaveOnAFullDiskKeepsTheOldFile)
{
    folder.write("book.SBF", "old\r\n");
    for (int n = 0; n < 200; ++n)
        recent_list_add(entry_buffer, "entry number " + std::to_string(n), "");
    const std::string index = folder / "book";
    // The limit is set in a child process because it would otherwise hold for the rest of the test
    // run.
    EXPECT_TRUE(testing::child_succeeded(testing::fork_child([&] {
        // A file size limit makes the writes fail as a full disk would.
        ::signal(SIGXFSZ, SIG_IGN);
        // The 200 lines need 3490 bytes, so 1000 is reached midway. Going over the limit raises
        // SIGXFSZ, which would end the process; ignored, it lets the write return an error.
        const rlimit file_size{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &file_size);
        return recent_list_save(entry_buffer, index, ENTRY_BUFFER_EXTENSION) == -1;
    })));
    EXPECT_EQ(folder.read("book.SBF"), "old\r\n");
    // One directory entry means that the failed save left no temporary file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(RecentListTest, AKilledSaveLeavesTheOldFileOrTheNewOneWhole)
{
    const std::string old = "old entry\r\n";
    // A large list makes the save last long enough for a kill to land in the middle of it.
    for (int n = 0; n < 20000; ++n)
        recent_list_add(entry_buffer, "Entry " + std::to_string(n) + ", " + std::to_string(n), "");
    const std::string index = folder / "book";
    std::string fresh;
    testing::kill_at_random_moments(
        {.work = [&] { return recent_list_save(entry_buffer, index, ENTRY_BUFFER_EXTENSION) == 0; },
         .whole_done = [&] { fresh = folder.read("book.SBF"); },
         .restore = [&] {
             // Empties the folder first, so that leftovers of a killed save cannot affect the next
             // one.
             for (const auto& file : std::filesystem::directory_iterator(folder.path()))
                 std::filesystem::remove(file.path());
             folder.write("book.SBF", old);
         },
         .check =
             [&] {
                 const std::string now = folder.read("book.SBF");
                 // A mix of both texts or a shortened file would match neither.
                 EXPECT_TRUE(now == old || now == fresh);
             }},
        20);
    // Shows that a finished save was recorded; with fresh still empty, the check above would
    // accept an empty file.
    EXPECT_GT(fresh.size(), old.size());
}

TEST_F(RecentListTest, ThePopupShowsTheNewestAtTheBottomSelected)
{
    const RecentList list = small(5);
    dev.key(VK_RETURN);
    const std::string* chosen = recent_list_choose(list);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(*chosen, "entry 5");
    // Gone again: the screen is as it was.
    EXPECT_FALSE(screen_shows("Recent Entries"));
}

TEST_F(RecentListTest, UpGoesToOlderEntriesAndTheViewFollows)
{
    const RecentList list = small(5);
    dev.key(VK_UP).key(VK_UP).key(VK_UP);
    // Without a final Enter the loop asks for a fourth key and throws, which leaves the pop-up on
    // the screen to be read.
    EXPECT_THROW(recent_list_choose(list), plat::con::ScriptExhausted);
    // The counter numbers from the newest, so three steps up from "entry 5" give position 4, which
    // is "entry 2".
    EXPECT_TRUE(screen_shows("Entry 4 of 5"));
    EXPECT_EQ(cells(11, 3, 7), "entry 2");  // the top row: the selection
    EXPECT_EQ(cells(11, 5, 7), "entry 4");  // the bottom row
    EXPECT_EQ(dev.cell_at(11, 3).attr, colour_menu_selected);
}

TEST_F(RecentListTest, PageUpStopsAtTheOldest)
{
    const RecentList list = small(5);
    // With 3 rows a page is 2 items, so the selection goes from index 0 to 2 to 4, and the third
    // key has nowhere to go.
    dev.key(VK_PRIOR).key(VK_PRIOR).key(VK_PRIOR).key(VK_RETURN);
    EXPECT_EQ(*recent_list_choose(list), "entry 1");
}

TEST_F(RecentListTest, AClickOnARowSelectsItAndASecondChoosesIt)
{
    const RecentList list = small(2);
    // Rows: 3 blank, 4 "entry 1", 5 "entry 2".
    dev.click(12, 3).click(12, 4);
    EXPECT_THROW(recent_list_choose(list), plat::con::ScriptExhausted);
    // The click on the blank row does nothing and the next selects "entry 1", which is second
    // counting from the newest.
    EXPECT_TRUE(screen_shows("Entry 2 of 2"));
    dev.click(12, 4).click(12, 4);
    EXPECT_EQ(*recent_list_choose(list), "entry 1");
}

TEST_F(RecentListTest, AClickOutsideGoesBackToTheCaller)
{
    const RecentList list = small(2);
    // The box spans columns 10 to 30 and rows 2 to 6, so this click is well outside.
    dev.click(60, 20);
    EXPECT_EQ(recent_list_choose(list), nullptr);
    EXPECT_EQ(get_key(0, 0), KEY_MOUSE_CLICK);
    // An empty list returns before any key is read; no key is scripted here, so a read would
    // throw.
    EXPECT_EQ(recent_list_choose(RecentList{}), nullptr);
}

}  // namespace
}  // namespace veldor
