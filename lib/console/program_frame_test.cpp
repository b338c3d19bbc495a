#include "console/program_frame.h"

#include "console/program_exit.h"
#include "console/program_hooks.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "platform/console_device.h"
#include "platform/process.h"
#include "platform/terminal_device.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {
namespace {

void leftover_hook() {}
void programs_hook() {}
void install_hooks() { idle_autosave = programs_hook; }

// Headless, on a script of one key.
class ProgramFrameTest : public ::testing::Test {
protected:
    ProgramFrameTest()
    {
        folder.write("keys.txt", "F1\n");
        setenv("VELDOR_CONSOLE", ("script:" + folder / "keys.txt").c_str(), 1);
        unsetenv("VELDOR_CONSOLE_NESTED");
        unsetenv("VELDOR_SCREEN_DUMP");
    }
    ~ProgramFrameTest() override
    {
        unsetenv("VELDOR_CONSOLE");
        reset_library_state();
    }

    testing::TempFolder folder;
};

TEST_F(ProgramFrameTest, TheProgramRunsAfterTheResetWithItsHooks)
{
    idle_autosave = leftover_hook;
    BEEP_ON = 0;
    bool ran = false;
    EXPECT_EQ(program_main({.install_hooks = install_hooks, .run = [&] {
                                ran = true;
                                EXPECT_EQ(idle_autosave, programs_hook);
                                EXPECT_EQ(BEEP_ON, 1);
                                EXPECT_NE(plat::con::installed_device(), nullptr);
                                // The console's own: a child program goes on with the script.
                                EXPECT_NE(plat::proc::before_child_hook, nullptr);
                                EXPECT_NE(plat::proc::after_child_hook, nullptr);
                            }}),
              0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(plat::con::installed_device(), nullptr);
}

TEST_F(ProgramFrameTest, TheExitCodeIsTheProgramsEnd)
{
    struct Case {
        const char* what;
        std::function<void()> run;
        int code;
    };
    const Case cases[] = {
        {"returned", [] {}, 0},
        {"ended", [] { throw ProgramExit{7}; }, 7},
        {"terminal gone", [] { throw plat::con::TerminalGone("hung up"); }, 4},
        {"script used up", [] {
             for (;;)
                 plat::con::device().read_input();
         },
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(program_main({.run = c.run, .ended_code = 4}), c.code) << c.what;
        EXPECT_EQ(plat::con::installed_device(), nullptr) << c.what;
    }
}

// A terminal smaller than 80 x 25 would hide the screens' bottom rows: the program shows the
// line asking for a larger window, drops what is typed meanwhile, and starts once a resize
// brings a terminal large enough, on a blank console of its size; a program started by another
// on the same terminal waits the same way. Without such a resize it never starts.
TEST_F(ProgramFrameTest, ASmallTerminalHoldsTheProgramBackUntilItIsLargeEnough)
{
    constexpr std::string_view asks =
        "Please make the window at least 80 columns wide and 25 rows high";
    struct Case {
        std::string script;
        bool nested;
        std::optional<plat::con::Size> started;  // none: the program never starts
        int asked;  // screens dumped (each snapshot and the one at exit) that show the line
    };
    const Case cases[] = {
        {"size 80 24\nsnapshot small\nresize 80 25\n", false, plat::con::Size{80, 25}, 1},
        {"size 79 25\nsnapshot small\nEnter\ntype x\nresize 90 24\nsnapshot small\n"
         "resize 100 30\n",
         true, plat::con::Size{100, 30}, 2},
        {"size 80 24\nsnapshot small\n", false, std::nullopt, 2},
        {"size 80 25\n", false, plat::con::Size{80, 25}, 0},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(++number);
        folder.write(name + ".txt", c.script);
        setenv("VELDOR_CONSOLE", ("script:" + folder / (name + ".txt")).c_str(), 1);
        setenv("VELDOR_SCREEN_DUMP", (folder / (name + ".dump")).c_str(), 1);
        if (c.nested)
            setenv("VELDOR_CONSOLE_NESTED", "1", 1);
        else
            unsetenv("VELDOR_CONSOLE_NESTED");
        std::optional<plat::con::Size> started;
        std::string top_row;
        const int code = program_main({.run = [&] {
            plat::con::Device& console = plat::con::device();
            started = console.buffer_size();
            EXPECT_EQ(started, console.terminal_size()) << c.script;
            EXPECT_FALSE(console.peek_input()) << c.script;
            std::vector<plat::con::Cell> cells(static_cast<std::size_t>(started->cols));
            console.read_cells(0, 0, cells);
            for (const plat::con::Cell& cell : cells)
                top_row += static_cast<char>(cell.ch);
        }});
        EXPECT_EQ(code, c.started ? 0 : 1) << c.script;
        EXPECT_EQ(started, c.started) << c.script;
        if (c.started) {
            EXPECT_EQ(top_row, std::string(static_cast<std::size_t>(c.started->cols), ' '));
        }
        const std::string dump = folder.read(name + ".dump");
        int asked = 0;
        for (auto at = dump.find(asks); at != std::string::npos; at = dump.find(asks, at + 1))
            ++asked;
        EXPECT_EQ(asked, c.asked) << dump;
    }
    unsetenv("VELDOR_SCREEN_DUMP");
}

// On a terminal that cannot grow, the keys that leave a question leave the wait: the program
// ends as when its terminal hangs up (with the code it gives for that), without starting, and
// the keys after them are never read. The screen says so, under the line asking for a larger
// window, both wrapped between words on a narrow terminal.
TEST_F(ProgramFrameTest, AtTheWaitForALargerWindowTheLeavingKeysEndTheProgramAsAHangUp)
{
    const std::string dump_path = folder / "leave.dump";
    setenv("VELDOR_SCREEN_DUMP", dump_path.c_str(), 1);
    const struct {
        const char* size;
        const char* key;
        std::vector<std::string> rows;
    } cases[] = {
        {"70 20", "Ctrl+C",
         {"Please make the window at least 80 columns wide and 25 rows high",
          "or press Ctrl+C to leave, keeping your work"}},
        {"80 24", "F1",
         {"Please make the window at least 80 columns wide and 25 rows high",
          "or press Ctrl+C to leave, keeping your work"}},
        {"40 30", "Ctrl+Q",
         {"Please make the window at least 80", "columns wide and 25 rows high",
          "or press Ctrl+C to leave, keeping your", "work"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::filesystem::remove(dump_path);
        folder.write("keys.txt", std::string("size ") + c.size + "\nsnapshot small\n" + c.key +
                                     "\ntype x\nresize 100 30\n");
        bool started = false;
        EXPECT_EQ(program_main({.run = [&] { started = true; }, .ended_code = 6}), 6);
        EXPECT_FALSE(started);
        const std::string dump = folder.read("leave.dump");
        const std::size_t shown = dump.find("snapshot small ===\n");
        ASSERT_NE(shown, std::string::npos) << dump;
        std::string expected;
        for (const std::string& row : c.rows)
            expected += row + "\n";
        EXPECT_EQ(dump.substr(shown + 19, expected.size()), expected) << dump;
    }
    unsetenv("VELDOR_SCREEN_DUMP");
}

}  // namespace
}  // namespace veldor
