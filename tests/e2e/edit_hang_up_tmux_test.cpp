// The terminal closed under an indexer at work: the tmux window (or the whole server) holding
// VELDOR, started from bash as most users have it, goes while Add only holds entries typed,
// with automatic sort on and off. bash sends its jobs SIGHUP again as it exits, after the
// kernel's own, so each closing is repeated. The index is then saved as Exit and Save saves it,
// with what that writes beside it, marked closed, and opens again with every entry stored.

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

// A new index "book" made from the launcher's STARTUP menu, and its main menu shown.
void start_new_index(testing::Tmux& tmux, const TempFolder& home, const TempFolder& data)
{
    tmux.literal("cd " + home.path().string() + " && HOME=" + home.path().string() +
                 " VELDOR9=" + data.path().string() + " " + bin + "/vd9start");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Load a backup (VBK) file into a new index")) << tmux.screen();
    testing::play(tmux, {{{"Enter"}, "", "Name for the new index"},
                         {{}, "book", "book"},
                         {{"Enter"}, "", "Edit this description"},
                         {{"Enter"}, "", "Enter the maximum length of entries"},
                         {{"Enter"}, "", "M A I N    M E N U"}});
}

// General Options 1, Autosort: No, and back to the main menu.
void switch_automatic_sort_off(testing::Tmux& tmux)
{
    testing::play(tmux, {{{"O"}, "", "G E N E R A L  O P T I O N S"},
                         {{"J"}, "", "Do you want automatic sorting?"},
                         {{"N"}, "", "Autosort  Off"},
                         {{"Enter"}, "", "M A I N    M E N U"}});
}

void type_three_entries(testing::Tmux& tmux)
{
    testing::play(tmux, {{{"A"}, "", "F6 Del word"},
                         {{}, "banana, 5", "banana, 5"},
                         {{"Enter"}, "", "2   banana, 5"},
                         {{}, "apple, 7", "apple, 7"},
                         {{"Enter"}, "", "3   apple, 7"},
                         {{}, "cherry, 12", "cherry, 12"},
                         {{"Enter"}, "", "4   cherry, 12"}});
}

// The index as Exit and Save leaves it: closed, nothing half-written or handed over beside it,
// the session's histories written, and every entry stored.
void expect_left_as_exit_and_save_leaves_it(const TempFolder& data)
{
    ASSERT_TRUE(marked_closed_in_time(data)) << data.read("book.vd9");
    for (const auto& file : std::filesystem::directory_iterator(data.path()))
        EXPECT_FALSE(contains(file.path().filename().string(), "$$$")) << file.path();
    EXPECT_FALSE(std::filesystem::exists(data / "book.tmp"));
    EXPECT_TRUE(contains(data.read("book.LST"), " --- STOPPING TIME ==> ")) << data.read("book.LST");
    EXPECT_TRUE(contains(data.read("book.SBF"), "cherry, 12\r\napple, 7\r\nbanana, 5\r\n"))
        << data.read("book.SBF");
    EXPECT_TRUE(std::filesystem::exists(data / "book.CMD"));
    EXPECT_TRUE(std::filesystem::exists(data / "book.toa"));
    const std::string menu = reopened_menu(data);
    EXPECT_TRUE(contains(menu, "Total entries/Maximum 3/")) << menu;
    EXPECT_TRUE(contains(data.read("book1.IND"), std::string("apple, 7\0", 9)));
    EXPECT_TRUE(contains(data.read("book2.IND"), std::string("banana, 5\0", 10)));
    EXPECT_TRUE(contains(data.read("book3.IND"), std::string("cherry, 12\0", 11)));
}

class EditHangUpTmuxTest : public testing::TmuxTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditHangUpTmuxTest, ClosingABashTerminalDuringAddOnlySavesTheEntriesTyped)
{
    const bool automatic_sort = GetParam();
    for (int round = 0; round < 5; ++round) {
        // The window alone, or the whole server, goes.
        const char* closing = round % 2 == 0 ? "kill-server" : "kill-window";
        SCOPED_TRACE(std::string(closing) + ", round " + std::to_string(round));
        TempFolder home;
        TempFolder data;
        testing::Tmux tmux(true, testing::Shell::bash);
        start_new_index(tmux, home, data);
        if (!automatic_sort)
            switch_automatic_sort_off(tmux);
        type_three_entries(tmux);
        tmux.run({closing});
        expect_left_as_exit_and_save_leaves_it(data);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(AutomaticSort, EditHangUpTmuxTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace veldor
