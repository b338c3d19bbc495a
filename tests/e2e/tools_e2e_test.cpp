// The backup-file tools run as a user runs them: headless on key scripts (every prompt
// answered, the screens checked, the output compared byte for byte) and once in a real
// terminal.

#include "platform/process.h"

#include "headless_fixture.h"
#include "temp_folder.h"
#include "tmux_fixture.h"
#include "text_contains.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using namespace std::chrono_literals;
using plat::proc::run_filter;
using testing::TempFolder;
using testing::TmuxTest;

using testing::bin;

using testing::contains;

// Each test builds its input files in `folder`, calls run() with a key script, then compares
// status, dumped screens and output files. A script line is one key, a `type` line that enters
// text, or a `snapshot` line that stores the screen under a label. screen() reads the dump of the
// latest run only, so look at the screens of one run before starting the next.
class ToolsHeadlessTest : public testing::HeadlessProgramTest {
protected:
    // Runs `tool` with `arguments` in the test's folder on `script`, after the shell commands
    // of `setup`; its exit status.
    int run(const std::string& tool, const std::string& script,
            const std::vector<std::string>& arguments = {}, const std::string& setup = ":")
    {
        folder.write("script.txt", script);
        // A dump left by an earlier run in the same test could satisfy a check the new run should
        // fail, so it goes first. A missing file is no error here.
        std::filesystem::remove(folder / "dump.txt");
        // The shell gets the tool's path as $0 and the folder as $1; after `shift`, "$@" holds
        // just the tool's own arguments, so names with spaces survive. `setup` runs in the same
        // shell, so its limits, redirections and variables carry over to the tool. With `exec` the
        // tool replaces the shell, and the status returned is the tool's. The path is used after
        // `cd`, so a relative `bin` would not be found.
        std::vector<std::string> command = {"sh", "-c", setup + "; cd \"$1\" && shift && exec \"$0\" \"$@\"",
                                            bin + "/" + tool, folder.path().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run_filter(command, {}, nullptr, 20'000);
    }

    // The screen dumped under `label` ("exit" for the last one).
    std::string screen(const std::string& label)
    {
        return testing::dumped_screen(folder.read("dump.txt"), label);
    }

};

// Walks through every option letter once. Of the four lines only the first passes: "brown cows,
// 12" has no cheese, "COWS, CHEESE, 4" fails once C is set to Y, and the dogs line has neither
// word.
TEST_F(ToolsHeadlessTest, VdselectWritesTheSelectedLines)
{
    folder.write("index.vbk", "cows, and cheese 12\r\nbrown cows, 12\r\nCOWS, CHEESE, 4\r\n"
                              "dogs, 3\r\n");
    const int status = run("vdselect",
                           "snapshot start\n"
                           "type index.vbk\nEnter\n"
                           "type cows.vbk\nEnter\n"
                           "snapshot options\n"
                           "A\n"
                           "snapshot field\n"
                           "type cows?*cheese\nEnter\n"
                           "B\nN\n"
                           "C\nY\n"
                           "D\nN\n"
                           "E\nsnapshot help\nEnter\n"
                           "snapshot changed\n"
                           "Enter\n"
                           "snapshot report\n"
                           "Enter\n");
    // A completed run of vdselect ends with 1, as do vdheads and vdstrip; 0 is what F1 gives.
    // tomefix differs: it ends with 0 when it completes.
    EXPECT_EQ(status, 1);
    const std::string start = screen("start");
    EXPECT_TRUE(contains(start, "V E L D O R   S E L E C T   P R O G R A M")) << start;
    EXPECT_TRUE(contains(start, "This program will allow you to create a sub-index")) << start;
    EXPECT_TRUE(contains(start, "Enter the name of the VBK file to be read ==>")) << start;
    const std::string options = screen("options");
    // This snapshot was taken before any option was changed, so these are the defaults, which the
    // "changed" screen is then compared with.
    for (const char* line :
         {"A - Text used for selection", "B - Select entries which do not contain text No",
          "C - Case sensitive selection? No", "D - Select only at beginning? No",
          "E - Help on text for selection", "Change as required; press <RETURN> when done ==>"})
        EXPECT_TRUE(contains(options, line)) << line << "\n" << options;
    EXPECT_TRUE(contains(screen("field"),
                         "The current text used to select the entries for the subindex is"));
    EXPECT_TRUE(contains(screen("help"), "To find entries with the words cows and cheese in "
                                         "them - cows?*cheese"));
    const std::string changed = screen("changed");
    EXPECT_TRUE(contains(changed, "A - Text used for selection cows?*cheese")) << changed;
    EXPECT_TRUE(contains(changed, "C - Case sensitive selection? Yes")) << changed;
    const std::string report = screen("report");
    EXPECT_TRUE(contains(report, "Copying index.vbk to cows.vbk")) << report;
    EXPECT_TRUE(contains(report, "Number of lines in source file (index.vbk): 4")) << report;
    EXPECT_TRUE(contains(report, "Number of lines in changed file (cows.vbk): 1")) << report;
    EXPECT_TRUE(contains(report, "Press any key ==>")) << report;
    EXPECT_EQ(folder.read("cows.vbk"), "cows, and cheese 12\r\n");
}

// The case option is left at its default No, so "cows" matches both "cows, 12" and "brown COWS,
// 12"; with B set to Y those two are dropped and the dogs line remains. The result also shows that
// the old content of rest.vbk is replaced, not added to.
TEST_F(ToolsHeadlessTest, VdselectWithoutCaseAndWithNotKeepsTheOtherLines)
{
    folder.write("index.vbk", "cows, 12\r\nbrown COWS, 12\r\ndogs, 3\r\n");
    // The output name exists: N asks again, Enter then answers Y.
    folder.write("rest.vbk", "old\r\n");
    // After N the name typed before is still in the editor, so the first Enter submits rest.vbk
    // again and the second answers the overwrite question. The last two Enters start the copying
    // and leave the report.
    EXPECT_EQ(run("vdselect", "type index.vbk\nEnter\n"
                              "type rest.vbk\nEnter\nN\nsnapshot again\nEnter\nEnter\n"
                              "A\ntype cows\nEnter\nB\nY\nEnter\nEnter\n"),
              1);
    EXPECT_TRUE(contains(screen("again"), "Edit and try again or F1 to quit"));
    EXPECT_EQ(folder.read("rest.vbk"), "dogs, 3\r\n");
}

// F1 is pressed at different depths: at the output name, at the options, at the very first
// question and at the text to strip. Two of the runs had already accepted out.vbk as the output
// name, and still no such file may exist afterwards.
TEST_F(ToolsHeadlessTest, F1EndsAToolWithCode0AndNoOutput)
{
    folder.write("index.vbk", "cows, 12\r\n");
    EXPECT_EQ(run("vdselect", "type index.vbk\nEnter\nF1\n"), 0);
    EXPECT_EQ(run("vdselect", "type index.vbk\nEnter\ntype out.vbk\nEnter\nF1\n"), 0);
    EXPECT_EQ(run("vdheads", "F1\n"), 0);
    EXPECT_EQ(run("vdstrip", "type index.vbk\nEnter\ntype out.vbk\nEnter\nF1\n"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.vbk"));
}

// A script that runs out is a failure: status 1 and the reason on standard error, although
// F1 or a lost terminal ends these tools with 0.
TEST_F(ToolsHeadlessTest, AToolWhoseScriptRunsOutEndsWith1AndSaysSo)
{
    folder.write("index.vbk", "cows, 12\r\n");
    const std::string errors = folder / "errors.txt";
    for (const char* tool : {"vdselect", "vdheads", "vdstrip", "tomefix"}) {
        // `exec 2>` in the setup redirects the shell's own standard error, which the tool
        // inherits. The file is truncated for each tool, so the exact comparison below sees only
        // that tool's message and would fail on any extra output.
        EXPECT_EQ(run(tool, "type index.vbk\n", {}, "exec 2>\"" + errors + "\""), 1) << tool;
        EXPECT_EQ(folder.read("errors.txt"), "waited for input past the end of the script\n")
            << tool;
    }
}

// Ctrl+C does not stop a tool: it is an ordinary key, which the first question passes over.
TEST_F(ToolsHeadlessTest, CtrlCIsAnOrdinaryKeyAndF1Leaves)
{
    EXPECT_EQ(run("vdheads", "snapshot before\nCtrl+C\nsnapshot after\nF1\n"), 0);
    EXPECT_TRUE(contains(screen("after"), "Press 1 for heading list")) << screen("after");
    // Comparing the two whole screens shows that the key changed nothing, not even a message or an
    // echoed character.
    EXPECT_EQ(screen("after"), screen("before"));
}

// The two plain cows lines give one heading, "cows", and the dogs line another. The line holding
// the see-also text is kept whole as a third, so four lines give three headings.
TEST_F(ToolsHeadlessTest, VdheadsListsTheMainHeadings)
{
    folder.write("index.vbk", "cows, 12\r\ncows, milk, 14\r\ndogs, 3\r\ncows, ^see also^ cattle\r\n");
    // N declines roman numerals and the Enter after the "see also" snapshot accepts the text
    // offered. A snapshot label may contain spaces, as that one does.
    const int status = run("vdheads",
                           "snapshot start\n"
                           "1\n"
                           "type index.vbk\nEnter\n"
                           "type heads.txt\nEnter\n"
                           "snapshot roman\n"
                           "N\n"
                           "snapshot see also\n"
                           "Enter\n"
                           "snapshot report\n"
                           "Enter\n");
    EXPECT_EQ(status, 1);
    const std::string start = screen("start");
    EXPECT_TRUE(contains(start, "VELDOR HEADING LIST GENERATOR")) << start;
    EXPECT_TRUE(contains(start, "This program can do two things")) << start;
    EXPECT_TRUE(contains(start, "Press 1 for heading list or 2 for stripping page numbers ==>"));
    const std::string roman = screen("roman");
    // The choice shown has a row of its own under the line editor's status line.
    EXPECT_EQ(testing::dumped_screen_row(roman, 0), "Ins \xc3\xa4\xc3\xa1.. a-z   9") << roman;
    EXPECT_EQ(testing::dumped_screen_row(roman, 1), "Make heading list selected.") << roman;
    EXPECT_TRUE(contains(roman, "Account for roman numerals in page references (Y or N)?"));
    EXPECT_TRUE(contains(screen("see also"),
                         "Edit the \"see also\" text if needed ==>   ^see also^"));
    const std::string report = screen("report");
    EXPECT_TRUE(contains(report, "Number of lines in source file (index.vbk): 4")) << report;
    EXPECT_TRUE(contains(report, "Number of headings found: 3")) << report;
    EXPECT_EQ(folder.read("heads.txt"), "cows\r\ndogs\r\ncows, ^see also^ cattle\r\n");
}

// The other choice of vdheads. All references at the end of a line go, so "cows, milk, 14, 16"
// becomes "cows, milk", and with Y the numeral in "preface, xiv" goes too. A line without
// references is copied as it is. No see-also question comes in this mode, so the script goes
// straight from Y to the report.
TEST_F(ToolsHeadlessTest, VdheadsStripsPageReferences)
{
    folder.write("index.vbk", "cows, milk, 14, 16\r\nno references\r\npreface, xiv\r\n");
    EXPECT_EQ(run("vdheads", "2\ntype index.vbk\nEnter\ntype bare.vbk\nEnter\n"
                             "snapshot roman\nY\nsnapshot report\nEnter\n"),
              1);
    EXPECT_EQ(testing::dumped_screen_row(screen("roman"), 1), "Strip page numbers selected.")
        << screen("roman");
    EXPECT_FALSE(contains(screen("report"), "Number of headings found"));
    EXPECT_EQ(folder.read("bare.vbk"), "cows, milk\r\nno references\r\npreface\r\n");
}

// The help key of a tool's question opens the page of the help folder beside the programs. No
// browser can show it here, so it is shown in a window of the console.
TEST_F(ToolsHeadlessTest, AToolsHelpKeyShowsThePageOfTheProgramsHelpFolder)
{
    folder.write("index.vbk", "cows, 12\r\n");
    const struct {
        const char* tool;
        const char* question;  // the option letter that asks a question with a help page
    } cases[] = {{"tomefix", "A"}, {"vdselect", "B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // With PATH emptied the shell can still start the tool, because its path contains slashes
        // and `cd`, `shift` and `exec` are built in. In the script, Esc closes the help window, N
        // answers the question that was left open, and F1 then ends the tool with 0.
        EXPECT_EQ(run(c.tool,
                      "type index.vbk\nEnter\ntype out.vbk\nEnter\n" + std::string(c.question) +
                          "\n?\nsnapshot help\nEsc\nN\nF1\n",
                      {}, "unset DISPLAY WAYLAND_DISPLAY BROWSER; PATH=/nonexistent"),
                  0);
        const std::string help = screen("help");
        EXPECT_TRUE(contains(help, "Help not written yet")) << help;
        EXPECT_FALSE(contains(help, "There is no help page")) << help;
    }
}

// INDEX.VBK is refused although a case-sensitive file system would treat it as another file: the
// tool compares the two names without regard to case. The nine Backspaces remove exactly the nine
// characters of that name before a new one is typed.
TEST_F(ToolsHeadlessTest, VdstripKeepsTheLinesWithThePrefixAndNeverOverwritesItsInput)
{
    folder.write("index.vbk", "a, Smith, John, 12\r\ns, dairy, 4\r\na, Jones, 7\r\n");
    const int status = run("vdstrip",
                           "snapshot start\n"
                           "type index.vbk\nEnter\n"
                           "type INDEX.VBK\nEnter\n"
                           "snapshot refused\n"
                           "Backspace*9\ntype authors.vbk\nEnter\n"
                           "snapshot text\n"
                           "type a, \nEnter\n"
                           "snapshot report\n"
                           "Enter\n");
    EXPECT_EQ(status, 1);
    const std::string start = screen("start");
    EXPECT_TRUE(contains(start, "V E L D O R   S T R I P   P R O G R A M")) << start;
    EXPECT_TRUE(contains(screen("refused"),
                         "Can't write over the file being read.  Edit and try again"));
    EXPECT_TRUE(contains(screen("text"), "Enter a the text to be removed ==>"));
    const std::string report = screen("report");
    EXPECT_TRUE(contains(report, "Selecting lines beginning with a,")) << report;
    EXPECT_TRUE(contains(report, "Number of lines in source file (index.vbk): 3")) << report;
    EXPECT_TRUE(contains(report, "Number of lines in stripped file (authors.vbk): 2")) << report;
    // The prefix "a, " both selects and is cut off: "a, Smith, John, 12" becomes "Smith, John,
    // 12", while "s, dairy, 4" is left out. Hence three lines read and two written.
    EXPECT_EQ(folder.read("authors.vbk"), "Smith, John, 12\r\nJones, 7\r\n");
    EXPECT_EQ(folder.read("index.vbk"), "a, Smith, John, 12\r\ns, dairy, 4\r\na, Jones, 7\r\n");
}

TEST_F(ToolsHeadlessTest, TomefixCorrectsABackupFileAndAnEntryEditedOnTheScreen)
{
    // One pair of lines, the keyword and its replacement, which the start screen reports as
    // "Replace 1 keywords".
    folder.write("AMEND.DAT", "#c\r\ncows\r\n");
    // Each line needs a different correction: a keyword to replace, pages lacking their volume, a
    // "_" standing for the heading before it, an entry that cannot be used, and stray spaces.
    // Setting C to N keeps 1995.3 from counting as a volume, so the 4 after it stays a plain 4.
    folder.write("index.vbk", "#c, 12\r\ncows 1.14, 19, 22, 2.11, 33\r\n_, milk, 4\r\n"
                              "dogs {bad, 3\r\n  hens ,  1995.3, 4\r\n");
    // Esc dismisses the error message and leaves the entry in the editor. "dogs {bad, 3" has
    // twelve characters, which the twelve Backspaces clear before the corrected entry is typed.
    const int status = run("tomefix",
                           "snapshot start\n"
                           "type index.vbk\nEnter\n"
                           "type fixed.vbk\nEnter\n"
                           "snapshot options\n"
                           "C\nN\n"
                           "snapshot changed\n"
                           "Enter\n"
                           "snapshot error\n"
                           "Esc\n"
                           "snapshot edit\n"
                           "Backspace*12\ntype dogs, bad, 3\nEnter\n"
                           "snapshot report\n"
                           "Enter\n");
    EXPECT_EQ(status, 0);
    const std::string start = screen("start");
    for (const char* line :
         {"V E L D O R    T O M E F I X    P R O G R A M", "Replace 1 keywords", "#c  by  cows",
          "iii) Duplicate subheadings denoted by _",
          "\"cows 1.14, 19, 22, 2.11, 33\" is changed to \"cows 1.14, 1.19, 1.22, 2.11, 2.33\"",
          "Enter the name of the file to be corrected ==>"})
        EXPECT_TRUE(contains(start, line)) << line << "\n" << start;
    const std::string options = screen("options");
    for (const char* line :
         {"A - Allow for roman numerals in page numbers? No", "B - Maximum entry length 300",
          "C - Treat \"1234.5\" as a volume number? Yes",
          "Set options if needed.  Press <RETURN> to proceed ==>"})
        EXPECT_TRUE(contains(options, line)) << line << "\n" << options;
    EXPECT_TRUE(contains(screen("changed"), "C - Treat \"1234.5\" as a volume number? No"));
    const std::string edit = screen("edit");
    EXPECT_TRUE(contains(edit, "Copying index.vbk to fixed.vbk")) << edit;
    // Entries are numbered from 0, so number 3 is the fourth line of the file.
    EXPECT_TRUE(contains(edit, "Can't use entry number 3")) << edit;
    EXPECT_TRUE(contains(edit, "Edit entry then press <return>")) << edit;
    EXPECT_TRUE(contains(edit, "dogs {bad, 3")) << edit;
    const std::string report = screen("report");
    EXPECT_TRUE(contains(report, "Finished correcting 5 lines")) << report;
    // The longest corrected line, "cows 1.14, 1.19, 1.22, 2.11, 2.33", has 33 characters; the
    // reported figure is one more than that.
    EXPECT_TRUE(contains(report, "Maximum length found = 34")) << report;
    EXPECT_EQ(folder.read("fixed.vbk"), "cows, 12\r\ncows 1.14, 1.19, 1.22, 2.11, 2.33\r\n"
                                        "cows, milk, 4\r\ndogs, bad, 3\r\nhens, 1995.3, 4\r\n");
}

// With the names and options given as arguments no question comes before the first bad entry, "12,
// 3", and no key is awaited at the end. The final report is therefore read from the "exit" screen
// instead of a snapshot.
TEST_F(ToolsHeadlessTest, TomefixFromTheCommandLineAsksOnlyForTheEntryThatFails)
{
    folder.write("index.vbk", "cows 1.14, 19\r\npreface, xiv\r\n12, 3\r\n");
    // Home moves to the start of the entry and typing inserts there, so "12, 3" becomes "cattle
    // 12, 3".
    const int status = run("tomefix",
                           "snapshot error\nEsc\nsnapshot edit\n"
                           "Home\ntype cattle \nEnter\n",
                           {"index.vbk", "fixed.vbk", "3003", "-", "-"});
    EXPECT_EQ(status, 0);
    const std::string edit = screen("edit");
    EXPECT_TRUE(contains(edit, "Can't use entry number 2")) << edit;
    EXPECT_FALSE(contains(edit, "Enter the name")) << edit;
    EXPECT_TRUE(contains(screen("exit"), "Finished correcting 3 lines")) << screen("exit");
    EXPECT_EQ(folder.read("fixed.vbk"), "cows 1.14, 1.19\r\npreface, xiv\r\ncattle 12, 3\r\n");

    // With the roman flag the numeral is a page reference, and F1 stops the run there.
    folder.write("index.vbk", "preface, xiv\r\ncows, 12^\r\ndogs, 3\r\n");
    // fixed.vbk still exists from the run above, yet the script answers no overwrite question: the
    // command line replaces the file without asking. Y confirms the F1, and the entry written
    // before the stop stays in the output.
    EXPECT_EQ(run("tomefix", "snapshot error\nEsc\nsnapshot stop\nF1\nY\n",
                  {"index.vbk", "fixed.vbk", "3003", "+", "-"}),
              0);
    EXPECT_TRUE(contains(screen("stop"), "Can't use entry number 1")) << screen("stop");
    EXPECT_EQ(folder.read("fixed.vbk"), "preface, xiv\r\n");
}

TEST_F(ToolsHeadlessTest, TomefixRefusesBadCommandLines)
{
    folder.write("index.vbk", "cows, 12\r\n");
    // Too few arguments show the usage and end with 0, whereas the refusals below end with 1.
    EXPECT_EQ(run("tomefix", "snapshot usage\nEnter\n", {"index.vbk"}), 0);
    EXPECT_TRUE(contains(screen("usage"), "TOMEFIX <input-file> <output-file> <record-length> "
                                          "<check-flag> <roman-flag>"));
    // Each row pairs a full argument list with the message expected for it, one bad argument per
    // row. The fourth again differs from the input name only in case.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
        {{"missing.vbk", "out.vbk", "3003", "-", "-"}, "Can't find file."},
        {{"index.vbk", "out.vbk", "3006", "-", "-"}, "Unusable record length: 3006"},
        {{"index.vbk", "out.vbk", "-1", "-", "-"}, "Unusable record length: -1"},
        {{"index.vbk", "INDEX.VBK", "3003", "-", "-"}, "Can't write over the file being read."},
        {{"index.vbk", "no/such/out.vbk", "3003", "-", "-"}, "Can't open file."},
    };
    for (const auto& [arguments, message] : refusals) {
        EXPECT_EQ(run("tomefix", "snapshot refused\nEnter\n", arguments), 1) << message;
        EXPECT_TRUE(contains(screen("refused"), message)) << screen("refused");
        EXPECT_TRUE(contains(screen("refused"), "Press any key ==>")) << message;
    }
    // Checked once after the loop: none of the refused runs may have created the output or touched
    // the input.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.vbk"));
    EXPECT_EQ(folder.read("index.vbk"), "cows, 12\r\n");
}

// A run whose output cannot be written ends with 1, not with the 0 of a completed run, and
// leaves no output behind.
TEST_F(ToolsHeadlessTest, TomefixEndsWith1WhenItsOutputCannotBeWritten)
{
    // Output beyond the file-size limit fails (the tool ignores the signal the limit raises);
    // the screen dump at the end still fits.
    std::string lines;
    // These lines come to 34,890 bytes, while `ulimit -f 16` allows 16 blocks of 512 bytes, 8,192
    // in all. The input is written by the test process, to which the limit does not apply.
    for (int i = 0; i < 3000; ++i)
        lines += "cows, " + std::to_string(i) + "\r\n";
    folder.write("index.vbk", lines);
    EXPECT_EQ(run("tomefix", "", {"index.vbk", "fixed.vbk", "3003", "-", "-"},
                  "ulimit -f 16"),
              1);
    // The status alone proves little, since a script that runs out also gives 1; this message
    // shows that the write failed.
    EXPECT_TRUE(contains(screen("exit"), "disk is probably full")) << screen("exit");
    EXPECT_FALSE(std::filesystem::exists(folder / "fixed.vbk"));
}

// vdselect in a real terminal: it starts, shows its first screen, and F1 ends it with the
// terminal given back.
TEST(ToolsTmuxTest, VdselectStartsAndQuitsInARealTerminal)
{
    if (plat::proc::find_program("tmux").empty())
        GTEST_SKIP() << "tmux is not installed";
    // The tmux server started below inherits this process's environment and passes it on to the
    // shell and the tool, so settings meant for the headless runs must be gone before then.
    for (const char* name : {"VELDOR_CONSOLE", "VELDOR_CONSOLE_NESTED", "VELDOR_KEYS",
                             "VELDOR_SCREEN_DUMP"})
        unsetenv(name);
    // A socket name of its own gives the test a private tmux server, so that neither the user's
    // sessions nor a parallel run can interfere, and `kill-server` at the end stops only this one.
    const std::string socket = "veldor-tools-" + std::to_string(plat::proc::process_id()) + "-" +
                               std::to_string(std::random_device{}());
    auto tmux = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket});
        std::string out;
        run_filter(args, {}, &out);
        return out;
    };
    // tmux returns before the program in the pane has reacted, so the screen is polled until the
    // text shows or five seconds have passed.
    auto wait_for = [&](const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < until) {
            if (contains(tmux({"capture-pane", "-p"}), text))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    // `-f /dev/null` keeps the user's tmux configuration out, and the size and prompt are fixed so
    // that the screen does not depend on the machine.
    tmux({"-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30", "env PS1='$ ' sh"});
    // `-l` sends the text literally, so Enter has to follow as a key in a call of its own. The
    // typed line shows "ended-$?" on the screen; only the shell's echo can produce "ended-0", so
    // waiting for that really waits for the end.
    tmux({"send-keys", "-l", bin + "/vdselect; echo ended-$?"});
    tmux({"send-keys", "Enter"});
    EXPECT_TRUE(wait_for("V E L D O R   S E L E C T   P R O G R A M"))
        << tmux({"capture-pane", "-p"});
    EXPECT_TRUE(wait_for("Enter the name of the VBK file to be read ==>"));
    EXPECT_EQ(tmux({"display-message", "-p", "#{alternate_on}"}), "1\n");
    tmux({"send-keys", "F1"});
    EXPECT_TRUE(wait_for("ended-0")) << tmux({"capture-pane", "-p"});
    EXPECT_EQ(tmux({"display-message", "-p", "#{alternate_on}"}), "0\n");
    // The checks since the session started are EXPECTs, which do not leave the test, so this line
    // is reached and the server stopped even when one of them fails.
    tmux({"kill-server"});
}

// vdstrip in a real terminal writing past the file-size limit (the signal ignored): the failure
// it shows as it ends, with no key awaited, stays on the normal screen once the terminal is
// given back; a run the user ends with F1 leaves nothing behind.
TEST_F(TmuxTest, AToolsLastWordsStayOnTheScreenAfterItEnds)
{
    TempFolder folder;
    folder.write("index.vbk", "cows, 12\r\na, cats 4\r\n");
    testing::Tmux tmux(false);
    // The inner `sh -c` confines the limit and the ignored signal to the tool, leaving the pane's
    // own shell as it was. An ignored signal stays ignored across `exec`. With a limit of 0 not a
    // single byte can be written to a file.
    tmux.literal("cd " + folder.path().string() + " && sh -c \"trap '' XFSZ; ulimit -f 0; exec " +
                 bin + "/vdstrip\"; echo ended-$?");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Enter the name of the VBK file to be read ==>")) << tmux.screen();
    // The prefix "a, " matches the second input line, so there is something to write and the
    // failure does occur. It ends vdstrip with 0, hence "ended-0", where tomefix gives 1 for a
    // failed write.
    testing::play(tmux, {{{}, "index.vbk", "index.vbk"},
                         {{"Enter"}, "", "Enter a name for the output file ==>"},
                         {{}, "out.vbk", "out.vbk"},
                         {{"Enter"}, "", "Enter a the text to be removed ==>"},
                         {{}, "a, ", "==>  a,"},
                         {{"Enter"}, "", "ended-0"}});
    const std::string after = tmux.screen();
    EXPECT_EQ(tmux.flag("#{alternate_on}"), "0\n");
    EXPECT_TRUE(contains(after, "Can't close out.vbk disk is probably full")) << after;
    EXPECT_TRUE(contains(after, "Copying index.vbk to out.vbk")) << after;
    // The message must stand above the shell's echo, that is, on the normal screen before the
    // prompt came back.
    EXPECT_LT(after.find("disk is probably full"), after.find("ended-0")) << after;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.vbk"));

    // A marker other than "ended-" is used because the first run's "ended-0" may still be on the
    // screen and would satisfy the wait at once.
    tmux.literal(bin + "/vdstrip; echo quit-$?");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Enter the name of the VBK file to be read ==>")) << tmux.screen();
    tmux.keys({"F1"});
    EXPECT_TRUE(tmux.wait_for("quit-0")) << tmux.screen();
    // The title is written with spaced capitals, so the "vdstrip" in the typed command cannot
    // match it; a match would mean that part of the tool's screen was left behind.
    EXPECT_FALSE(contains(tmux.screen(), "S T R I P")) << tmux.screen();
}

}  // namespace
}  // namespace veldor
