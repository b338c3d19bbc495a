// The terminal closed under an indexer at work: the tmux server holding VELDOR is killed while
// Add only holds entries typed under automatic sort. The index is then saved as Exit and Save
// saves it, marked closed, and opens again with every entry stored.

#include "headless_fixture.h"
#include "program_folder.h"
#include "temp_folder.h"
#include "text_contains.h"
#include "tmux_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace veldor {
namespace {

using namespace std::chrono_literals;
using testing::bin;
using testing::contains;
using testing::TempFolder;
using testing::TmuxTest;

// Whether the launcher has marked the index closed, waiting a while for it.
bool marked_closed_in_time(const TempFolder& data)
{
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        if (contains(data.read("book.vd9"), "\"CLOSED: \""))
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The main menu of vd9main opened headless on the index again, as a screen.
std::string reopened_menu(const TempFolder& data)
{
    data.write("script.txt", "wait 100\nsnapshot menu\nQ\nEnter\n");
    const std::string folder = data.path().string();
    plat::proc::run_filter({"env", "VELDOR_CONSOLE=script:" + folder + "/script.txt",
                            "VELDOR_SCREEN_DUMP=" + folder + "/dump.txt", "TZ=UTC0",
                            bin + "/vd9main.vdc", "-D" + folder, "-N" + folder + "/book"},
                           {}, nullptr, 20'000);
    return testing::dumped_screen(data.read("dump.txt"), "menu");
}

TEST_F(TmuxTest, AHangUpDuringAddOnlySavesTheEntriesTyped)
{
    TempFolder home;
    TempFolder data;
    testing::Tmux tmux(false);
    tmux.literal("cd " + home.path().string() + " && HOME=" + home.path().string() +
                 " VELDOR9=" + data.path().string() + " " + bin + "/vd9start");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Load a backup (VBK) file into a new index")) << tmux.screen();
    testing::play(tmux, {{{"Enter"}, "", "Name for the new index"},
                         {{}, "book", "book"},
                         {{"Enter"}, "", "Edit this description"},
                         {{"Enter"}, "", "Enter the maximum length of entries"},
                         {{"Enter"}, "", "M A I N    M E N U"},
                         {{"A"}, "", "F6 Del word"},
                         {{}, "banana, 5", "banana, 5"},
                         {{"Enter"}, "", "2   banana, 5"},
                         {{}, "apple, 7", "apple, 7"},
                         {{"Enter"}, "", "3   apple, 7"},
                         {{}, "cherry, 12", "cherry, 12"},
                         {{"Enter"}, "", "4   cherry, 12"}});
    tmux.run({"kill-server"});

    ASSERT_TRUE(marked_closed_in_time(data)) << data.read("book.vd9");
    // Nothing half-written is left beside the index.
    for (const auto& file : std::filesystem::directory_iterator(data.path()))
        EXPECT_FALSE(contains(file.path().filename().string(), "$$$")) << file.path();
    EXPECT_FALSE(std::filesystem::exists(data / "book.tmp"));
    const std::string menu = reopened_menu(data);
    EXPECT_TRUE(contains(menu, "Total entries/Maximum 3/")) << menu;
    EXPECT_TRUE(contains(data.read("book1.IND"), std::string("apple, 7\0", 9)));
    EXPECT_TRUE(contains(data.read("book2.IND"), std::string("banana, 5\0", 10)));
    EXPECT_TRUE(contains(data.read("book3.IND"), std::string("cherry, 12\0", 11)));
}

}  // namespace
}  // namespace veldor
