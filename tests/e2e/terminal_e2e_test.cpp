// The console on a real terminal (tmux) and headless, driven from outside through the key
// view program: what the terminal sends must arrive as the records a console gives, and the
// terminal must be usable again however the program ends.

#include "platform/process.h"

#include "headless_fixture.h"
#include "temp_folder.h"
#include "tmux_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace veldor {
namespace {

using namespace std::chrono_literals;
using plat::proc::run_filter;
using testing::TempFolder;
using testing::contains;
using testing::play;
using testing::Step;
using testing::Tmux;
using testing::TmuxTest;

const std::string keyview = VELDOR_KEYVIEW;

// The shell's own kill, present wherever tmux can run.
int signal_process(const std::string& sig, const std::string& pid)
{
    // Both values go into the shell's command text unquoted, so callers pass a bare signal name
    // and a pid rebuilt from an integer. The result is the shell's exit status: 0 says the signal
    // was sent, not that the process has acted on it.
    return run_filter({"sh", "-c", "kill -s " + sig + " " + pid}, {}, nullptr);
}

TEST_F(TmuxTest, ExtendedKeysGiveEveryModifier)
{
    Tmux tmux(true);
    tmux.start(keyview);
    // The mode line on the screen shows that the program is up and has settled how it reads keys.
    // Keys sent before that could still reach the shell.
    ASSERT_TRUE(tmux.wait_for("keys modify")) << tmux.screen();
    // Each step sends its keys, or raw bytes, and names text the screen must then show. In the
    // records vk, ch and b are hexadecimal and sc is decimal: F1 is vk=70 (112) with sc=59, and
    // Ctrl+Q gives ch=11, which is 17. A letter's vk is its capital whatever was typed, so "a" has
    // vk=41 but ch=61. For the accented letter ch is the Unicode value E9 and b its code page byte
    // 82.
    play(tmux, {
                   {{"F1"}, "", "KEY F1 vk=70 sc=59 ch=0 b=0"},
                   {{"F12"}, "", "KEY F12 vk=7B sc=88"},
                   {{"C-q"}, "", "KEY Ctrl+Q vk=51 sc=16 ch=11 b=11"},
                   {{"M-e"}, "", "KEY Alt+E vk=45 sc=18 ch=65 b=65"},
                   {{"S-F3"}, "", "KEY Shift+F3 vk=72 sc=61"},
                   {{"C-S-h"}, "", "KEY Ctrl+Shift+H vk=48 sc=35 ch=8 b=8"},
                   {{"C-Enter"}, "", "KEY Ctrl+Enter vk=D sc=28 ch=A b=A"},
                   {{"C-Up"}, "", "KEY Ctrl+Up vk=26 sc=72 ch=0 b=0 enh"},
                   {{"M-S-Left"}, "", "KEY Alt+Shift+Left vk=25 sc=75 ch=0 b=0 enh"},
                   {{"C-BSpace"}, "", "KEY Ctrl+Backspace vk=8 sc=14 ch=7F"},
                   {{"PPage"}, "", "KEY Page Up vk=21 sc=73"},
                   {{"a"}, "", "KEY A vk=41 sc=30 ch=61 b=61"},
                   {{"\xc3\xa9"}, "", "KEY char vk=E7 sc=0 ch=E9 b=82"},
               });
}

// With --codes the program prints the single number the key reader makes of a key, in place of the
// console record the other tests look at.
TEST_F(TmuxTest, TheKeyReaderGivesItsCodes)
{
    Tmux tmux(true);
    tmux.start(keyview, {}, "--codes");
    ASSERT_TRUE(tmux.wait_for("keys modify")) << tmux.screen();
    play(tmux, {
                   {{"F1"}, "", "CODE 17"},
                   {{"C-Left"}, "", "CODE 12"},
                   {{"KP*"}, "", "CODE 96"},
                   {{"S-F3"}, "", "CODE 105"},  // slot 14 plays "hi"
                   {{"M-e"}, "", "CODE 137"},   // e with diaeresis in code page 850
               });
    // The Shift+F3 step above waits for 105 only, the "i" of "hi". The "h" is 104 and must have
    // come as a code of its own.
    EXPECT_TRUE(contains(tmux.screen(), "CODE 104")) << tmux.screen();
    tmux.keys({"F10"});
    EXPECT_TRUE(tmux.wait_for("PRELAUNCH-MARK")) << tmux.screen();
}

TEST_F(TmuxTest, LegacyKeysMouseAndPaste)
{
    Tmux tmux(false);
    // The mode is forced through the environment, and the wait below confirms that it took effect
    // before any key is sent.
    tmux.start(keyview, "VELDOR_KEYS=legacy");
    ASSERT_TRUE(tmux.wait_for("keys legacy")) << tmux.screen();
    // Mouse reports count cells from 1 and the records from 0, so 11;6 becomes col=10 row=5. A
    // final M is a press and m a release. The second press on the same cell is expected as a
    // double click, flags=2, so those two steps must stay next to each other; the right button's
    // press on another cell has flags=0 again.
    play(tmux, {
                   {{"F1"}, "", "KEY F1 vk=70 sc=59"},
                   {{"C-q"}, "", "KEY Ctrl+Q vk=51 sc=16 ch=11"},
                   {{"M-e"}, "", "KEY Alt+E vk=45 sc=18 ch=65"},
                   {{"S-F3"}, "", "KEY Shift+F3 vk=72 sc=61"},
                   {{"C-Up"}, "", "KEY Ctrl+Up vk=26 sc=72 ch=0 b=0 enh"},
                   // Without extended keys a terminal sends Ctrl+Shift+H as Ctrl+H (tmux
                   // sends nothing at all), so the byte comes raw.
                   {{}, "\x08", "KEY Ctrl+H vk=48 sc=35 ch=8"},
                   {{}, "\x1b[<0;11;6M\x1b[<0;11;6m", "MOUSE col=10 row=5 buttons=1 flags=0"},
                   {{}, "\x1b[<0;11;6M\x1b[<0;11;6m", "MOUSE col=10 row=5 buttons=1 flags=2"},
                   {{}, "\x1b[<2;3;4M", "MOUSE col=2 row=3 buttons=2 flags=0"},
               });
    // The buffer holds the bytes of an Up arrow key. With -p tmux puts paste brackets round the
    // text if the program asked for them, and these let it tell pasted bytes from typed ones. The
    // paste is expected as a Ctrl+V key followed by the text, its escape byte shown as "?".
    tmux.run({"set-buffer", "pasted \x1b[A text"});
    tmux.run({"paste-buffer", "-p"});
    EXPECT_TRUE(tmux.wait_for("KEY Ctrl+V vk=56 sc=47 ch=16")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for("PASTE \"pasted ?[A text\"")) << tmux.screen();
    // Checked after both waits, since before the paste had arrived it would hold for no good
    // reason. The earlier Ctrl+Up record does not match, as its text is "KEY Ctrl+Up".
    EXPECT_FALSE(contains(tmux.screen(), "KEY Up"));  // pasted bytes never act as keys

    tmux.run({"resize-window", "-x", "90", "-y", "28"});
    EXPECT_TRUE(tmux.wait_for("RESIZE 90x28")) << tmux.screen();

    // Esc twice ends the program; each Esc is known once the ESC delay has passed.
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_for("KEY Esc vk=1B sc=1 ch=1B")) << tmux.screen();
    // Sent only once the first Esc has been shown, so that the two escape bytes cannot be read
    // together as one sequence.
    tmux.keys({"Escape"});
    EXPECT_TRUE(tmux.wait_for("PRELAUNCH-MARK")) << tmux.screen();
}

// F2 starts a second key view on the same terminal and F10 ends it. The parent must then draw its
// own screen again and still have the terminal set up as it needs it.
TEST_F(TmuxTest, NestedProgramAndTheParentTakesOver)
{
    Tmux tmux(true);
    tmux.start(keyview);
    ASSERT_TRUE(tmux.wait_for("keys modify")) << tmux.screen();
    play(tmux, {
                   {{"F1"}, "", "KEY F1"},
                   {{"F2"}, "", "nested key view"},
                   {{"C-S-h"}, "", "KEY Ctrl+Shift+H"},
                   {{"F10"}, "", "CHILD ENDED 0"},
               });
    // One copy of the screen serves the three checks below, so they all judge the same moment. The
    // F1 record dates from before the child, so it is back only if the parent redrew it.
    const std::string parent = tmux.screen();
    EXPECT_TRUE(contains(parent, "VELDOR key view"));
    EXPECT_TRUE(contains(parent, "KEY F1"));
    EXPECT_FALSE(contains(parent, "nested key view"));
    // The child's end must not take the terminal out of the alternate screen while the parent
    // still runs; only the parent's own end does, as the last check shows.
    EXPECT_EQ(tmux.flag("#{alternate_on}"), "1\n");
    // Ctrl+Shift+Q arrives with its Shift only while extended keys are on, so this shows that the
    // child did not leave them switched off for its parent.
    play(tmux, {{{"C-S-q"}, "", "KEY Ctrl+Shift+Q"}, {{"F10"}, "", "PRELAUNCH-MARK"}});
    EXPECT_EQ(tmux.flag("#{alternate_on}"), "0\n");
}

TEST_F(TmuxTest, TerminalIsUsableAfterTheProgramIsKilled)
{
    // Each signal gets a terminal of its own, so nothing one run leaves behind can hide a failure
    // in the next.
    for (const char* sig : {"TERM", "HUP", "SEGV"}) {
        SCOPED_TRACE(sig);
        Tmux tmux(true);
        tmux.start(keyview);
        ASSERT_TRUE(tmux.wait_for("keys modify")) << tmux.screen();
        tmux.run({"set-buffer", "x"});  // a paste would show whether bracketing is still on
        const std::string screen = tmux.screen();
        const auto at = screen.find("pid ");
        ASSERT_NE(at, std::string::npos);
        // stoi stops at the first character that is no digit, so "pid 4242 x" yields 4242, and
        // whatever follows the number on the screen never reaches the shell command.
        const std::string pid = std::to_string(std::stoi(screen.substr(at + 4)));
        // The flags are alternate screen, mouse reporting and line wrap, in that order. They are
        // checked before the kill too, so that "0 0 1" afterwards proves a change and not a
        // terminal that was never set up.
        EXPECT_EQ(tmux.flag("#{alternate_on} #{mouse_any_flag} #{wrap_flag}"), "1 1 0\n");

        ASSERT_EQ(signal_process(sig, pid), 0);
        // The main screen is back, with what was there before the program started.
        EXPECT_TRUE(tmux.wait_for("PRELAUNCH-MARK")) << tmux.screen();
        EXPECT_EQ(tmux.flag("#{alternate_on} #{mouse_any_flag} #{wrap_flag}"), "0 0 1\n");
        // Line editing and echo work again: the shell runs what is typed.
        tmux.literal("echo restored-$((40+2))");
        tmux.keys({"Enter"});
        // The typed line itself shows "$((40+2))"; "restored-42" can appear only if the shell
        // received the line and worked out the sum.
        EXPECT_TRUE(tmux.wait_for("restored-42")) << tmux.screen();
    }
}

// A stop must restore the terminal as an end does, but the program lives on and has to set
// everything up again when it continues.
TEST_F(TmuxTest, StoppedProgramGivesTheTerminalBackUntilItContinues)
{
    Tmux tmux(true);
    tmux.start(keyview);
    ASSERT_TRUE(tmux.wait_for("keys modify")) << tmux.screen();
    play(tmux, {{{"F1"}, "", "KEY F1"}});
    const std::string screen = tmux.screen();
    const std::string pid = std::to_string(std::stoi(screen.substr(screen.find("pid ") + 4)));

    ASSERT_EQ(signal_process("TSTP", pid), 0);
    // The shell's job control prints this word, so the program has really stopped and not merely
    // put the terminal back.
    EXPECT_TRUE(tmux.wait_for("Stopped")) << tmux.screen();
    EXPECT_EQ(tmux.flag("#{alternate_on} #{mouse_any_flag} #{wrap_flag}"), "0 0 1\n");

    tmux.literal("fg");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for("KEY F1 vk=70")) << tmux.screen();  // drawn again
    EXPECT_EQ(tmux.flag("#{alternate_on} #{mouse_any_flag} #{wrap_flag}"), "1 1 0\n");
    // The Shift in this record shows that extended keys were switched on again after the stop,
    // which the three flags above do not cover.
    play(tmux, {{{"C-S-h"}, "", "KEY Ctrl+Shift+H"}, {{"F10"}, "", "PRELAUNCH-MARK"}});
}

class HeadlessTest : public testing::HeadlessProgramTest {
protected:
    // The dump's screens, each with the heading line before it.
    std::vector<std::pair<std::string, std::string>> screens()
    {
        std::vector<std::pair<std::string, std::string>> out;
        const std::string dump = folder.read("dump.txt");
        std::size_t pos = 0;
        // A heading runs to its line's end, and its screen up to the next line that starts with
        // "=== " or to the end of the dump. For "=== a ===\nX\n=== b ===\n", end is 9 and next is
        // 11, so two characters are taken from 10 on: "X\n", the last line break included.
        while ((pos = dump.find("=== ", pos)) != std::string::npos) {
            const auto end = dump.find('\n', pos);
            const auto next = dump.find("\n=== ", end);
            out.emplace_back(dump.substr(pos, end - pos),
                             dump.substr(end + 1, next == std::string::npos ? next : next - end));
            // Searching on from the heading's end keeps the same heading from being found again.
            pos = end;
        }
        return out;
    }

};

TEST_F(HeadlessTest, AScriptDrivesAChainOfPrograms)
{
    // Parent and child read one script in turn: F2 starts the child, which takes "type hi" and the
    // first F10, and the parent goes on from the second snapshot line to the F10 that ends it.
    folder.write("script.txt",
                 "size 100 30\n"
                 "F1 Ctrl+Q\n"
                 "Alt+E Shift+F3\n"
                 "click 10 5\n"
                 "paste \"pasted text\"\n"
                 "snapshot first\n"
                 "F2\n"
                 "type hi\n"
                 "F10\n"
                 "snapshot after the child\n"
                 "resize 90 28\n"
                 "F10\n");
    EXPECT_EQ(run_filter({keyview}, {}, nullptr, 10'000), 0);
    const auto s = screens();
    // Two snapshots of the parent and an exit screen from each program, in the order they were
    // made. The test stops here on another count, as the checks below index all four.
    ASSERT_EQ(s.size(), 4u) << folder.read("dump.txt");
    EXPECT_EQ(s[0].first, "=== veldor_keyview snapshot first ===");
    for (const char* seen : {"headless", "KEY F1 vk=70 sc=59", "KEY Ctrl+Q vk=51 sc=16 ch=11",
                             "KEY Alt+E vk=45 sc=18 ch=65", "KEY Shift+F3 vk=72 sc=61",
                             "MOUSE col=10 row=5 buttons=1 flags=0", "PASTE \"pasted text\""})
        EXPECT_TRUE(contains(s[0].second, seen)) << seen;
    // The child went on with the script where its parent stood and ended at its F10.
    EXPECT_EQ(s[1].first, "=== veldor_keyview exit ===");
    EXPECT_TRUE(contains(s[1].second, "nested key view"));
    EXPECT_TRUE(contains(s[1].second, "KEY I vk=49 sc=23 ch=69"));
    // The blank after F1 keeps a record of F10 from matching.
    EXPECT_FALSE(contains(s[1].second, "KEY F1 "));
    EXPECT_EQ(s[2].first, "=== veldor_keyview snapshot after the child ===");
    EXPECT_TRUE(contains(s[2].second, "CHILD ENDED 0"));
    EXPECT_FALSE(contains(s[2].second, "KEY I "));
    EXPECT_EQ(s[3].first, "=== veldor_keyview exit ===");
    EXPECT_TRUE(contains(s[3].second, "RESIZE 90x28"));
    EXPECT_EQ(s[3].second.find("\xe2\x95\x94"), 0u);  // the window's corner at the top left
}

TEST_F(HeadlessTest, AProgramEndsWhenTheScriptRunsOut)
{
    folder.write("script.txt", "F1\nwait 100\n");
    const auto start = std::chrono::steady_clock::now();
    // Without an F10 the program has no regular end: it must give up with status 1, and soon, yet
    // still leave its exit screen in the dump.
    EXPECT_EQ(run_filter({keyview}, {}, nullptr, 10'000), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    const auto s = screens();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(contains(s[0].second, "KEY F1"));
}

// Whatever stops a headless program, it says why on standard error and ends with status 1,
// never with an uncaught exception.
TEST_F(HeadlessTest, EveryStopIsExplainedOnStandardError)
{
    const std::string script = folder / "script.txt";
    struct Case {
        std::string text;     // the script
        std::string console;  // VELDOR_CONSOLE
        std::string keys;     // VELDOR_KEYS
        std::string said;
    };
    const Case cases[] = {
        {"type \xff\n", "script:" + script, "", "script line 1: not UTF-8 text\n"},
        {"size 32767 32767\n", "script:" + script, "",
         "script line 1: \"size\" takes two numbers from 1 to 1000\n"},
        {"F1\nDown*10000\n", "script:" + script, "",
         "script line 2: the count in \"Down*10000\" must be a number from 1 to 5000\n"},
        {"Down*0\n", "script:" + script, "",
         "script line 1: the count in \"Down*0\" must be a number from 1 to 5000\n"},
        {"F1\n", "script:" + script, "", "waited for input past the end of the script\n"},
        {"F1\n", "script:", "", "VELDOR_CONSOLE=script: is missing the script file's name\n"},
        {"F1\n", "headless", "",
         "VELDOR_CONSOLE=\"headless\" is not script:<file> (unset it to use the terminal)\n"},
        {"F1\n", "", "fancy",
         "VELDOR_KEYS=\"fancy\" is none of win32, kitty, modify and legacy\n"},
    };
    for (const Case& c : cases) {
        folder.write("script.txt", c.text);
        std::string out;
        // The arguments after the command text become $0, $1 and $2: the program, VELDOR_CONSOLE
        // and VELDOR_KEYS. Thanks to exec the status is the program's own, and 2>&1 brings
        // standard error into the captured output.
        const std::string command = "VELDOR_CONSOLE=\"$1\" VELDOR_KEYS=\"$2\" exec \"$0\" 2>&1";
        const int status =
            run_filter({"sh", "-c", command, keyview, c.console, c.keys}, {}, &out, 10'000);
        EXPECT_EQ(status, 1) << c.said;
        // The whole output is compared, so anything printed besides the one message fails the
        // case.
        EXPECT_EQ(out, c.said);
    }
}

TEST_F(HeadlessTest, ABadScriptIsReported)
{
    folder.write("script.txt", "F1\nCtrl+Nothing\n");
    std::string out;
    // Standard error goes nowhere here; the exit code tells.
    EXPECT_EQ(run_filter({keyview}, {}, &out, 10'000), 1);
    // Unlike a script that runs out, one with a bad line leaves no screen at all, although its
    // first line is good.
    EXPECT_FALSE(std::filesystem::exists(folder / "dump.txt"));
}

}  // namespace
}  // namespace veldor
