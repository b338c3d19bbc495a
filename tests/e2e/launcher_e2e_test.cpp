// vd9start run headless with stand-in components: shell scripts installed under the
// components' names in a program folder of the test's own. Each logs its start (its name, every
// argument in brackets, the index's open marker in braces, "{tmp}" while a hand-over file is
// there) and ends with the next code scripted for it, or is killed or crashes; a code with "+tmp"
// after it leaves a hand-over file first, as a component leaving for another does.

#include "indexdata/launcher_codes.h"
#include "platform/process.h"

#include "binary_bytes.h"
#include "headless_fixture.h"
#include "text_contains.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::bin;

constexpr const char* MAIN = "vd9main.vdc";
constexpr const char* UTIL = "vd9util.vdc";
constexpr const char* PGNO = "vd9pgno.vdc";
constexpr const char* PRINT = "vd9print.vdc";
constexpr const char* PAGI = "vd9pagi.vdc";
constexpr const char* FONT = "vdfont.vdc";

// Ends with the first line of "<own name>.codes" beside it (1 when there is none left), or
// kills itself for "kill" and ends as a crashed program does (SIGSEGV) for "crash".
constexpr const char* STAND_IN = R"(#!/bin/sh
name=${0##*/}
line=$name
index=
for a in "$@"; do
  line="$line [$a]"
  case $a in -N*) index=${a#-N} ;; esac
done
if [ -n "$index" ] && [ -f "$index.vd9" ]; then
  while IFS= read -r l; do
    case $l in CURRENTLY_OPEN_STRING*) v=${l#*\"}; line="$line {${v%%\"*}}"; break ;; esac
  done < "$index.vd9"
fi
if [ -n "$index" ] && [ -e "$index.tmp" ]; then line="$line {tmp}"; fi
printf '%s\n' "$line" >> "$STANDIN_LOG"
codes="${0%/*}/$name.codes"
code= rest=
if [ -f "$codes" ]; then
  { read -r code; while IFS= read -r l; do rest="$rest$l
"; done; } < "$codes"
  printf '%s' "$rest" > "$codes"
fi
case $code in *+tmp) code=${code%+tmp}; : > "$index.tmp" ;; esac
[ "$code" = kill ] && kill -9 $$
[ "$code" = crash ] && kill -SEGV $$
exit "${code:-1}"
)";

using testing::contains;

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The arguments every component gets for the index `name` opened with no command-line options:
// the folders, the index and the memory asked for ("~" is the test's folder).
const std::string FOLDERS = " [-D~/index data] [-P~/prog]";
std::string index_entries(const std::string& name)
{
    return " [-N~/index data/" + name + "] [-M40000]";
}
// A start of `component` on the open index smith, with `extra` after the list.
std::string on_smith(const std::string& component, const std::string& extra = "")
{
    return component + FOLDERS + index_entries("smith") + extra + " {OPEN: }";
}

class LauncherTest : public testing::HeadlessProgramTest {
protected:
    void SetUp() override
    {
        HeadlessProgramTest::SetUp();
        root_ = fs::canonical(folder.path()).string();
        fs::create_directory(prog());
        fs::create_directory(data());
        fs::create_directory(root_ + "/tools");
        std::error_code linked;
        fs::create_hard_link(bin + "/vd9start", prog() + "/vd9start", linked);
        if (linked)
            fs::copy_file(bin + "/vd9start", prog() + "/vd9start");
        // Without a display, help opens in a text browser found on the path: a stand-in.
        install_at(root_ + "/tools/w3m");
        const char* path = std::getenv("PATH");
        set_environment("PATH", root_ + "/tools:" + (path ? path : "/usr/bin:/bin"));
        set_environment("VELDOR9", data());
        set_environment("STANDIN_LOG", folder / "starts.log");
        set_environment("DISPLAY", std::nullopt);
        set_environment("WAYLAND_DISPLAY", std::nullopt);
        // What is recycled goes to a trash of the test's own.
        set_environment("XDG_DATA_HOME", root_ + "/share");
    }
    void TearDown() override
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        HeadlessProgramTest::TearDown();
    }

    std::string prog() const { return root_ + "/prog"; }
    std::string data() const { return root_ + "/index data"; }

    // Installs a stand-in as `component` that ends with `codes` one start after another.
    void install(const std::string& component, const std::vector<std::string>& codes = {})
    {
        install_at(prog() + "/" + component);
        std::string lines;
        for (const std::string& code : codes)
            lines += code + "\n";
        folder.write("prog/" + component + ".codes", lines);
    }

    // The real editing program in place of its stand-in.
    void install_editing_program()
    {
        std::error_code linked;
        fs::create_hard_link(bin + "/vd9main.vdc", prog() + "/" + MAIN, linked);
        if (linked)
            fs::copy_file(bin + "/vd9main.vdc", prog() + "/" + MAIN);
    }

    // Runs vd9start in the data folder (or `where`) with `arguments` on the key `script`; its
    // exit status.
    int run(const std::string& script, const std::vector<std::string>& arguments = {},
            const std::string& where = "")
    {
        folder.write("script.txt", script);
        fs::remove(folder / "dump.txt");
        std::vector<std::string> command = {"sh", "-c", "cd \"$1\" && shift && exec \"$0\" \"$@\"",
                                            prog() + "/vd9start", where.empty() ? data() : where};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return plat::proc::run_filter(command, {}, nullptr, 20'000);
    }

    // The starts logged by the stand-ins since the last call.
    std::vector<std::string> starts()
    {
        std::istringstream log(with_home(folder.read("starts.log")));
        fs::remove(folder / "starts.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    // The screen dumped under `label` ("exit" for the last one).
    std::string screen(const std::string& label)
    {
        std::string text = testing::dumped_screen(with_home(folder.read("dump.txt")), label);
        // Blank rows at the bottom say nothing.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // An index definition as a user's editor might leave it: a few settings and the marker.
    void write_definition(const std::string& name, const std::string& marker)
    {
        folder.write("index data/" + name + ".vd9",
                     "INF_DEF9 \"9.10R046 VELDOR Index definition file\"\r\n"
                     "INDEX_DESCRIPTION \"My book\"\r\n"
                     "CURRENTLY_OPEN_STRING \"" + marker + "\"\r\n"
                     "RECSIZE 120\r\n");
    }

    // The value of a definition's line `key` (the text in quotes, or the word after the key).
    std::string definition_value(const std::string& name, const std::string& key)
    {
        std::istringstream text(folder.read("index data/" + name + ".vd9"));
        for (std::string line; std::getline(text, line);) {
            if (line.rfind(key + " ", 0) != 0)
                continue;
            std::istringstream rest(line.substr(key.size()));
            rest >> std::ws;
            if (rest.peek() != '"') {
                std::string word;
                rest >> word;
                return word;
            }
            const std::size_t open = line.find('"');
            return line.substr(open + 1, line.find('"', open + 1) - open - 1);
        }
        return "(no " + key + ")";
    }
    std::string marker(const std::string& name)
    {
        return definition_value(name, "CURRENTLY_OPEN_STRING");
    }
    // The test's folder shown as "~".
    std::string with_home(std::string text) const
    {
        replace_all(text, root_, "~");
        return text;
    }

private:
    void install_at(const std::string& path)
    {
        std::error_code ignored;
        fs::remove(path, ignored);
        folder.write(fs::relative(path, root_).string(), STAND_IN);
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    void set_environment(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};


// One session walks every code after which the editing program runs again. The components
// started with a switch, and the font program (also at the launcher's start), end with 1, which
// would end the session were their codes looked at.
TEST_F(LauncherTest, EveryCodeThatLeadsBackToTheEditingProgram)
{
    struct Then {
        const char* component;
        const char* code;
        std::string extra;  // after the list
    };
    struct Row {
        const char* code;  // of vd9main
        std::vector<Then> then;
    };
    const std::string font_folder = " [-D~/index data]";
    const std::vector<Row> rows = {
        {"7", {{PRINT, "0", ""}}},
        {"10", {{UTIL, "0", ""}}},
        {"10", {{UTIL, "2", ""}, {PGNO, "0", ""}}},
        {"10", {{UTIL, "6", ""}, {PAGI, "0", ""}}},
        {"10", {{UTIL, "3", ""}, {PRINT, "0", ""}}},
        {"10", {{UTIL, "4", ""}, {PRINT, "0", ""}}},
        {"10", {{UTIL, "5", ""}, {PRINT, "0", ""}}},
        {"10", {{UTIL, "255", ""}, {PRINT, "0", ""}}},
        {"11", {{PGNO, "1", " [-B]"}}},
        {"13", {{UTIL, "1", " [-R]"}}},
        {"14", {{PRINT, "1", " [-R]"}}},
        {"15", {{PRINT, "1", " [-T]"}}},
        {"16", {{UTIL, "1", " [-E]"}}},
        {"17", {{UTIL, "1", " [-I]"}}},
        {"19", {{UTIL, "1", " [-A]"}}},
        {"20", {{PGNO, "1", " [-T]"}}},
        // -S goes with the one start after 22 or 23 only.
        {"22", {{FONT, "1", font_folder}}},
        {"24", {{FONT, "1", font_folder}}},
        {"23", {{FONT, "1", font_folder + " [-C1]"}}},
        {"25", {{FONT, "1", font_folder + " [-C1]"}}},
        {"1", {}},
    };
    std::map<std::string, std::vector<std::string>> codes;
    // At start the font program applies the size saved, for the face of veldor.ini (none).
    std::vector<std::string> expected = {FONT + std::string(" [-Q]") + font_folder + " [-C0]"};
    codes[FONT].push_back("1");
    std::string start_flag;
    for (const Row& row : rows) {
        codes[MAIN].push_back(row.code);
        expected.push_back(on_smith(MAIN, start_flag));
        for (const Then& then : row.then) {
            codes[then.component].push_back(then.code);
            expected.push_back(on_smith(then.component, then.extra));
        }
        const std::string code = row.code;
        start_flag = code == "22" || code == "23" ? " [-S]" : "";
    }
    for (const auto& [component, its_codes] : codes)
        install(component, its_codes);
    write_definition("smith", "CLOSED: ");

    EXPECT_EQ(run("", {"smith"}), 0);
    EXPECT_EQ(starts(), expected);
    EXPECT_EQ(marker("smith"), "CLOSED: ");
    EXPECT_EQ(screen("exit"), "");
}

// The codes that end the session, each in a session of its own: what is started on the way,
// what the launcher says last, and the index closed after, unless the editing program was
// killed: it did not leave the index its own way, so the next session is to be warned.
TEST_F(LauncherTest, EveryCodeThatEndsTheSession)
{
    const std::string error = "\nAn error occurred while running VELDOR";
    const std::string no_component = "Can't find VELDOR program component";
    struct Case {
        // The stand-ins installed, each with its code; the other components are missing.
        std::vector<std::pair<const char*, std::string>> installed;
        std::vector<std::string> started;
        std::string last_screen;
        std::string marker = "CLOSED: ";
    };
    const std::vector<std::string> main_only = {MAIN};
    std::vector<Case> cases = {
        {{{MAIN, "1"}}, main_only, ""},
        {{{MAIN, "239"}}, main_only, no_component},
        {{{MAIN, "7"}, {PRINT, "1"}}, {MAIN, PRINT}, ""},
        {{{MAIN, "10"}, {UTIL, "1"}}, {MAIN, UTIL}, ""},
        {{{MAIN, "10"}, {UTIL, "239"}}, {MAIN, UTIL}, no_component},
        {{{MAIN, "10"}}, main_only, "Can't find ~/prog/vd9util.vdc"},
    };
    for (const char* code : {"0", "2", "6", "26", "255"})
        cases.push_back({{{MAIN, code}}, main_only, error});
    cases.push_back({{{MAIN, "kill"}}, main_only, error, "OPEN: "});
    cases.push_back({{{MAIN, "crash"}}, main_only, error, "OPEN: "});
    // A program run from the menus that is killed or crashes ends the session as its own
    // failures do, said as the editing program's crash is; nothing it would have asked for is
    // run, and the index, which the editing program left its own way, is closed.
    for (const char* end : {"kill", "crash"}) {
        cases.push_back({{{MAIN, "10"}, {UTIL, end}, {PRINT, "0"}}, {MAIN, UTIL}, error});
        cases.push_back({{{MAIN, "7"}, {PRINT, end}}, {MAIN, PRINT}, error});
    }
    // The page-order and pagination programs started by the utility program.
    for (const auto& [utility_code, component] : {std::pair{"2", PGNO}, std::pair{"6", PAGI}}) {
        cases.push_back({{{MAIN, "10"}, {UTIL, utility_code}, {component, "1"}},
                         {MAIN, UTIL, component}, ""});
        cases.push_back({{{MAIN, "10"}, {UTIL, utility_code}, {component, "239"}},
                         {MAIN, UTIL, component}, no_component});
        cases.push_back({{{MAIN, "10"}, {UTIL, utility_code}},
                         {MAIN, UTIL},
                         "Can't find ~/prog/" + std::string(component)});
        cases.push_back({{{MAIN, "10"}, {UTIL, utility_code}, {component, "crash"}},
                         {MAIN, UTIL, component}, error});
    }
    write_definition("smith", "CLOSED: ");
    for (const Case& c : cases) {
        std::string what;
        for (const auto& [component, code] : c.installed)
            what += std::string(component) + " " + code + "; ";
        SCOPED_TRACE(what);
        for (const char* component : {MAIN, UTIL, PGNO, PRINT, PAGI, FONT})
            fs::remove(prog() + "/" + component);
        for (const auto& [component, code] : c.installed)
            install(component, {code});
        // What the launcher says last is a failure, which its status says too.
        EXPECT_EQ(run("", {"smith"}),
                  c.last_screen.empty() ? 0 : LAUNCHER_EXIT_COMPONENT_FAILED);
        std::vector<std::string> started;
        for (const std::string& line : starts())
            started.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(screen("exit"), c.last_screen);
        EXPECT_EQ(marker("smith"), c.marker);
        write_definition("smith", "CLOSED: ");
    }
}

// A job started with a switch, or the font program, whose codes are not looked at, and which
// is killed or crashes: the launcher says so and waits for a key before the editing program,
// started again as after the job's own failures, covers the message.
TEST_F(LauncherTest, AJobThatCrashedIsReportedBeforeTheEditingProgramTakesTheIndexBack)
{
    const struct {
        const char* code;  // of vd9main
        const char* component;
        std::string extra;
    } jobs[] = {
        {"11", PGNO, " [-B]"}, {"13", UTIL, " [-R]"}, {"14", PRINT, " [-R]"},
        {"15", PRINT, " [-T]"}, {"16", UTIL, " [-E]"}, {"17", UTIL, " [-I]"},
        {"19", UTIL, " [-A]"}, {"20", PGNO, " [-T]"}, {"24", FONT, " [-D~/index data]"},
    };
    std::map<std::string, std::vector<std::string>> codes;
    codes[FONT].push_back("1");  // the size applied at start
    std::vector<std::string> expected;
    std::string script;
    int n = 0;
    for (const auto& job : jobs) {
        const std::string end = ++n % 2 ? "crash" : "kill";
        codes[MAIN].push_back(job.code);
        codes[job.component].push_back(end);
        expected.push_back(on_smith(MAIN));
        expected.push_back(on_smith(job.component, job.extra));
        script += "snapshot " + std::to_string(n) + "\nx\n";
    }
    codes[MAIN].push_back("1");
    expected.push_back(on_smith(MAIN));
    for (const auto& [component, its_codes] : codes)
        install(component, its_codes);
    write_definition("smith", "CLOSED: ");

    // The session went on after each crash, but its status still says one happened.
    EXPECT_EQ(run(script + "snapshot end\n", {"smith"}), LAUNCHER_EXIT_COMPONENT_FAILED);
    std::vector<std::string> started = starts();
    ASSERT_FALSE(started.empty());
    started.erase(started.begin());  // the font program at start
    EXPECT_EQ(started, expected);
    for (int shown = 1; shown <= n; ++shown) {
        const std::string crashed = screen(std::to_string(shown));
        EXPECT_TRUE(
            contains(crashed, "An error occurred while running VELDOR -- Press any key ==>"))
            << shown << "\n" << crashed;
    }
    EXPECT_EQ(marker("smith"), "CLOSED: ");
}

// An editing program that cannot be started: its path and code, and why.
TEST_F(LauncherTest, AnEditingProgramThatCannotBeStartedIsNamedWithTheReason)
{
    const std::string not_a_program =
        "Specified file is not executable or has invalid executable-file format";
    const struct {
        const char* what;
        std::optional<std::string> content;
        fs::perms mode;
        std::string reason;
    } cases[] = {
        {"missing", std::nullopt, fs::perms::owner_all, "File or path is not found"},
        {"not executable", std::string(STAND_IN), fs::perms::owner_read | fs::perms::owner_write,
         not_a_program},
        {"no program", std::string("\x01\x02 not a program\n"), fs::perms::owner_all,
         not_a_program},
    };
    write_definition("smith", "CLOSED: ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(prog() + "/" + MAIN);
        if (c.content) {
            folder.write(std::string("prog/") + MAIN, *c.content);
            fs::permissions(prog() + "/" + MAIN, c.mode);
        }
        EXPECT_EQ(run("", {"smith"}), LAUNCHER_EXIT_COMPONENT_FAILED);
        EXPECT_EQ(screen("exit"), "Can't find ~/prog/vd9main.vdc exit code -1\n" + c.reason);
        EXPECT_EQ(marker("smith"), "CLOSED: ");
    }
}

// Code 3 closes the index and shows the STARTUP menu; the next index gets the command-line
// options and the folders again, with entries of its own.
TEST_F(LauncherTest, AfterCode3AnotherIndexGetsTheStartUpArgumentsAgain)
{
    install(MAIN, {"3", "1"});
    write_definition("smith", "CLOSED: ");
    write_definition("jones", "CLOSED: ");
    EXPECT_EQ(run("snapshot menu\nAlt+O\ntype jones\nEnter\n", {"-Bx", "smith"}), 0);
    const std::string options = MAIN + std::string(" [-Bx]") + FOLDERS;
    EXPECT_EQ(starts(), (std::vector<std::string>{options + index_entries("smith") + " {OPEN: }",
                                                  options + index_entries("jones") + " {OPEN: }"}));
    EXPECT_TRUE(contains(screen("menu"), "Open an existing index")) << screen("menu");
    EXPECT_EQ(marker("smith"), "CLOSED: ");
    EXPECT_EQ(marker("jones"), "CLOSED: ");
}

// New Index in the editing program (code 3) closes the index for a new one: Enter at the
// STARTUP menu then asks for the new index's name.
TEST_F(LauncherTest, AfterNewIndexEnterStartsANewIndex)
{
    install(MAIN, {"3", "1"});
    write_definition("smith", "CLOSED: ");
    EXPECT_EQ(run("Enter\nsnapshot selector\ntype book\nEnter\n", {"smith"}), 0);
    EXPECT_EQ(starts(), (std::vector<std::string>{on_smith(MAIN),
                                                  MAIN + FOLDERS + index_entries("book")}));
    EXPECT_TRUE(contains(screen("selector"), "Name for the new index ==>")) << screen("selector");
}

// Code 18 closes the index and runs the recycle dialogue: the index goes to the trash, with
// the records of where its files came from, and is no longer listed.
TEST_F(LauncherTest, Code18RecyclesTheIndexIntoTheTrash)
{
    write_definition("smith", "CLOSED: ");
    for (int batch = 1; batch <= 11; ++batch)
        folder.write("index data/smith" + std::to_string(batch) + ".IND", std::string(20, '\0'));
    folder.write("index data/smithson.vd9", "");
    install(MAIN, {"18"});
    EXPECT_EQ(run("snapshot chooser\ntype smith\nEnter\nY\nwait 100\nsnapshot recycled\nEnter\n"
                  "Alt+O\nsnapshot list\nF1\n",
                  {"smith"}),
              0);
    EXPECT_EQ(starts(), std::vector<std::string>{on_smith(MAIN)});
    EXPECT_TRUE(contains(screen("chooser"), "Select the index to recycle ==>"))
        << screen("chooser");
    EXPECT_TRUE(contains(screen("recycled"), "Recycling complete: Press any key ==>"))
        << screen("recycled");
    EXPECT_FALSE(contains(screen("list"), "smith.vd9")) << screen("list");
    EXPECT_TRUE(contains(screen("list"), "smithson.vd9")) << screen("list");
    EXPECT_FALSE(fs::exists(data() + "/smith.vd9"));
    // The index was closed before it went.
    EXPECT_NE(folder.read("share/Trash/files/smith.vd9").find("CLOSED: "), std::string::npos);
    for (const std::string name : {"smith.vd9", "smith1.IND", "smith11.IND"}) {
        const std::string record = with_home(folder.read("share/Trash/info/" + name + ".trashinfo"));
        EXPECT_EQ(record.substr(0, record.find("DeletionDate=")),
                  "[Trash Info]\nPath=~/index%20data/" + name + "\n")
            << record;
        EXPECT_TRUE(std::regex_search(record, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT"
                                                         "\\d\\d:\\d\\d:\\d\\d\n$")))
            << record;
    }
}

// Code 21 closes the index and runs the rename dialogue; the real editing program then opens
// the index under its new name.
TEST_F(LauncherTest, Code21RenamesTheIndexAndItOpensUnderItsNewName)
{
    install_editing_program();
    // A new index made by the editing program, left with Exit and Save.
    EXPECT_EQ(run("Enter\ntype smith\nEnter\nEnter\nEnter\nQ\nEnter\n"), 0);
    ASSERT_TRUE(fs::exists(data() + "/smith1.IND"));
    folder.write("index data/smith.003.rtf", "quick");
    folder.write("index data/smith.old.vd9", "");
    EXPECT_EQ(run("Alt+E\ntype smith\nEnter\nsnapshot information\nBackspace*5\ntype jones\n"
                  "Enter\nY\nwait 100\nsnapshot renamed\nEnter\n"
                  "Alt+O\nsnapshot list\ntype jones\nEnter\nsnapshot opened\nQ\nEnter\n"),
              0);
    EXPECT_TRUE(contains(screen("information"), "Index name: ~/index data/smith"))
        << screen("information");
    EXPECT_TRUE(contains(screen("renamed"), "Successfully renamed")) << screen("renamed");
    EXPECT_TRUE(contains(screen("list"), "jones.vd9")) << screen("list");
    EXPECT_FALSE(contains(screen("list"), "smith.vd9")) << screen("list");
    EXPECT_TRUE(contains(screen("opened"), "V E L D O R    9    M A I N    M E N U"))
        << screen("opened");
    EXPECT_EQ(marker("jones"), "CLOSED: ");
    // The index's list file went with it.
    EXPECT_EQ(definition_value("jones", "LIST_NAME"), data() + "/jones.LST");
    EXPECT_TRUE(fs::exists(data() + "/jones11.IND"));
    EXPECT_TRUE(fs::exists(data() + "/jones.003.rtf"));
    EXPECT_TRUE(fs::exists(data() + "/smith.old.vd9"));
    EXPECT_FALSE(fs::exists(data() + "/smith1.IND"));
}

// The editing program's Font item leaves the index for the font program, which gets the
// default folder after the list, and the index comes back.
TEST_F(LauncherTest, TheEditingProgramsFontItemRunsTheFontProgram)
{
    install_editing_program();
    install(FONT, {"0", "0"});
    EXPECT_EQ(run("Enter\ntype smith\nEnter\nEnter\nEnter\n"  // a new index
                  "Alt+Shift+O\nAlt+T\nwait 100\nsnapshot back\nQ\nEnter\n"),
              0);
    EXPECT_EQ(starts(), (std::vector<std::string>{
                            FONT + std::string(" [-Q] [-D~/index data] [-C0]"),
                            FONT + FOLDERS + index_entries("smith") +
                                " [-D~/index data] {OPEN: } {tmp}"}));
    EXPECT_TRUE(contains(screen("back"), "V E L D O R    9    M A I N    M E N U"))
        << screen("back");
    EXPECT_EQ(marker("smith"), "CLOSED: ");
}

// A rename that fails part way is undone, and says so: the index stays whole under its old
// name. The system refuses the companion's new name, longer than a file name may be, after the
// batches' names (shorter by two characters) were taken; any user can run it, also one whom no
// folder permission stops. It works in the shortest folder there is, named for the test.
TEST_F(LauncherTest, ARenameThatFailsPartWayIsUndone)
{
    const std::string unique = fs::path(data()).parent_path().filename().string();
    // Index names end in a letter.
    const std::string old_index = "/tmp/" + unique + "s";
    // The longest new name whose path the programs take: "/tmp/" and 249 characters.
    const std::string new_name = unique + std::string(249 - unique.size(), 'a');
    const struct Remover {
        std::string prefix;
        ~Remover()
        {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator("/tmp", ignored))
                if (entry.path().filename().string().starts_with(prefix))
                    fs::remove(entry.path(), ignored);
        }
    } remover{unique};
    auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    for (int batch = 1; batch <= 11; ++batch)
        write(old_index + std::to_string(batch) + ".IND", std::string(20, '\0'));
    write(old_index + ".vd9", "INF_DEF9 \"9.10R046 VELDOR Index definition file\"\r\n"
                              "CURRENTLY_OPEN_STRING \"CLOSED: \"\r\n");
    write(old_index + ".strings", "");
    install(MAIN, {"21"});
    // The selector's line holds the data folder: it is cleared for the index's own folder.
    EXPECT_EQ(run("Backspace*" + std::to_string(data().size() + 1) + "\ntype " + old_index +
                      "\nEnter\nBackspace*" + std::to_string(unique.size() + 1) +
                      "\ntype " + new_name +
                      "\nEnter\nY\nwait 100\nsnapshot failed\nEnter\nAlt+X\n",
                  {old_index}),
              0);
    EXPECT_TRUE(contains(screen("failed"), "The index has not been renamed")) << screen("failed");
    for (const std::string tail : {"1.IND", "11.IND", ".strings", ".vd9"}) {
        std::error_code too_long;
        EXPECT_TRUE(fs::exists(old_index + tail)) << tail;
        EXPECT_FALSE(fs::exists("/tmp/" + new_name + tail, too_long)) << tail;
    }
    for (const std::string& name : {unique + "s.ren", new_name + ".ren"})
        EXPECT_FALSE(fs::exists("/tmp/" + name)) << name;
}

// -m20000 is handed on as typed in place of -M40000; -x and -A are listed and not handed on.
TEST_F(LauncherTest, MemoryOptionAsTypedAndUnrecognisedOptionsListed)
{
    install(MAIN, {"1"});
    write_definition("smith", "CLOSED: ");
    EXPECT_EQ(run("snapshot listed\nEnter\n", {"-x", "-m20000", "smith", "-A"}), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{MAIN + std::string(" [-m20000]") + FOLDERS +
                                                 " [-N~/index data/smith] {OPEN: }"});
    const std::string listed = screen("listed");
    EXPECT_TRUE(contains(listed, "Unrecognized command line arguments:")) << listed;
    EXPECT_TRUE(contains(listed, "│-x")) << listed;
    EXPECT_TRUE(contains(listed, "│-A")) << listed;
    EXPECT_FALSE(contains(listed, "-m20000")) << listed;
}

// -I shows the system at start and the folders before the first component; it is not passed on.
TEST_F(LauncherTest, InformationOptionShowsTheSystemAndTheFolders)
{
    install(MAIN, {"1"});
    write_definition("smith", "CLOSED: ");
    EXPECT_EQ(run("snapshot system\nEnter\nsnapshot folders\nEnter\n", {"-i", "-M123", "smith"}),
              0);
    EXPECT_EQ(starts(), std::vector<std::string>{MAIN + std::string(" [-M123]") + FOLDERS +
                                                 " [-N~/index data/smith] {OPEN: }"});
    const std::string system = screen("system");
    for (const char* text : {"Operating system info", "Major Version", "CSD Version",
                             "Press any Key ==>"})
        EXPECT_TRUE(contains(system, text)) << text << "\n" << system;
    const std::string folders = screen("folders");
    for (const char* text : {"Program directory  = ~/prog",
                             "VELDOR default directory = ~/index data",
                             "Index name = ~/index data/smith",
                             "Extended memory installed on system = 0",
                             "Requesting 123 kbytes extended memory", "Press any key ==>"})
        EXPECT_TRUE(contains(folders, text)) << text << "\n" << folders;
}

// A name in two words is one name with its blank; the options keep their order around it, and
// a -D given names the default folder in its place.
TEST_F(LauncherTest, ATwoWordNameAndOptionsInCommandLineOrder)
{
    install(MAIN, {"1"});
    write_definition("my index", "CLOSED: ");
    EXPECT_EQ(run("", {"-Cz", "my", "-D" + data(), "index", "-M300"}), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{MAIN + std::string(" [-Cz] [-D~/index data] "
                                                                    "[-M300] [-P~/prog] "
                                                                    "[-N~/index data/my index] "
                                                                    "{OPEN: }")});
    EXPECT_EQ(marker("my index"), "CLOSED: ");
}

// A name typed in UTF-8 names the index on disk; the components get it in the name code page,
// as every program of the system holds names.
TEST_F(LauncherTest, ANameWithAnAccentOpensTheIndexOfThatName)
{
    install(MAIN, {"1"});
    write_definition("caf\u00e9", "CLOSED: ");
    EXPECT_EQ(run("", {"-D" + data(), "caf\u00e9"}), 0);
    // Found on disk (else "Index not found" would have asked for a key the script lacks).
    EXPECT_EQ(starts(), std::vector<std::string>{MAIN + FOLDERS + index_entries("caf\x82")});
    EXPECT_EQ(marker("caf\u00e9"), "CLOSED: ");
}

// A backup named on the command line is loaded into smithX: the first start reads it with -K,
// the start after code 13 no longer gets it.
TEST_F(LauncherTest, NoBackupEntryAfterCode13)
{
    folder.write("index data/smith.vbk", "cows, 12\r\n");
    install(MAIN, {"13", "1"});
    install(UTIL, {"0"});
    EXPECT_EQ(run("snapshot question\nY\n", {"smith.vbk"}), 0);
    const std::string loading = FOLDERS + index_entries("smithX") + " [-K~/index data/smith.vbk]";
    EXPECT_EQ(starts(), (std::vector<std::string>{MAIN + loading, UTIL + loading + " [-R]",
                                                  MAIN + FOLDERS + index_entries("smithX")}));
    const std::string question = screen("question");
    EXPECT_TRUE(contains(question, "Load backup file \"~/index data/smith.vbk\"")) << question;
    EXPECT_TRUE(contains(question, "into a new index called \"~/index data/smithX\"?")) << question;
}

// A backup loaded into a new index whose reading is killed or crashes: the index holds part of
// it, so the session ends, said as a crash is, instead of the editing program opening the index
// with the backup dropped from the list (or kept there for the next import to load again).
TEST_F(LauncherTest, ABackupReadThatCrashedEndsTheSession)
{
    folder.write("index data/smith.vbk", "cows, 12\r\n");
    const std::string loading = FOLDERS + index_entries("smithX") + " [-K~/index data/smith.vbk]";
    for (const char* end : {"kill", "crash"}) {
        SCOPED_TRACE(end);
        install(MAIN, {"13", "1"});
        install(UTIL, {end});
        // The key after the answer would let the editing program take the index back.
        EXPECT_EQ(run("Y\nx\n", {"smith.vbk"}), LAUNCHER_EXIT_COMPONENT_FAILED);
        EXPECT_EQ(starts(), (std::vector<std::string>{MAIN + loading, UTIL + loading + " [-R]"}));
        EXPECT_EQ(screen("exit"), "\nAn error occurred while running VELDOR");
    }
}

// The STARTUP menu's items that lead to an index: a new one (no definition yet, so no marker),
// an existing one, a version-8 one converted, and a backup loaded into a new one.
TEST_F(LauncherTest, TheMenuItemsThatChooseAnIndex)
{
    write_definition("smith", "CLOSED: ");
    folder.write("index data/smith.vbk", "cows, 12\r\n");
    folder.write("index data/old.vd8", testing::BinaryBytes()
                                           .text("8.20 index definition")
                                           .text("CLOSED: ")
                                           .str());
    const struct {
        const char* script;
        std::string started;
        const char* prompt;
    } cases[] = {
        {"Alt+N\nsnapshot selector\ntype book\nEnter\n",
         MAIN + FOLDERS + index_entries("book"), "Name for the new index ==>"},
        {"Alt+O\nsnapshot selector\ntype smith\nEnter\n", on_smith(MAIN),
         "Select the index to open ==>"},
        {"Alt+V\nsnapshot selector\ntype old\nEnter\n",
         MAIN + FOLDERS + index_entries("old") + " {OPEN: }", "Select the index to open ==>"},
        // With smith.vd9 there, the backup's new index is numbered.
        {"Alt+L\nsnapshot selector\ntype smith\nEnter\nY\n",
         MAIN + FOLDERS + index_entries("smith_000X") + " [-K~/index data/smith.vbk]",
         "Select VBK file to load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        install(MAIN, {"1"});
        EXPECT_EQ(run(c.script), 0);
        EXPECT_EQ(starts(), std::vector<std::string>{c.started});
        EXPECT_TRUE(contains(screen("selector"), c.prompt)) << screen("selector");
    }
    EXPECT_EQ(marker("smith"), "CLOSED: ");
    // The version-8 index is a version-9 one now: its old definition is gone.
    EXPECT_EQ(marker("old"), "CLOSED: ");
    EXPECT_FALSE(fs::exists(data() + "/old.vd8"));
}

// The items that show the menu again, then Exit: the help pages in the help program (the next
// menu says it is loading), Recycle and Rename choosing the index to work on, left with F1.
// Nothing is started on an index.
TEST_F(LauncherTest, TheMenuItemsThatComeBackToTheMenu)
{
    fs::create_directories(prog() + "/help");
    for (const std::string page : {"intro_screen_help.htm", "veldor_installation_help.htm"})
        folder.write("prog/help/" + page, "<p>help</p>");
    EXPECT_EQ(run("Alt+H\nsnapshot help\nAlt+I\nsnapshot installation\n"
                  "Alt+R\nsnapshot recycle\nF1\nsnapshot after recycle\n"
                  "Alt+E\nsnapshot rename\nF1\nAlt+X\n"),
              0);
    EXPECT_EQ(starts(),
              (std::vector<std::string>{"w3m [~/prog/help/intro_screen_help.htm]",
                                        "w3m [~/prog/help/veldor_installation_help.htm]"}));
    EXPECT_TRUE(contains(screen("help"), "Loading startup help...")) << screen("help");
    EXPECT_TRUE(contains(screen("help"), "This may appear behind the current window"));
    EXPECT_TRUE(contains(screen("installation"), "Loading installation customization help..."))
        << screen("installation");
    EXPECT_TRUE(contains(screen("after recycle"), "Exit Veldor")) << screen("after recycle");
    EXPECT_FALSE(contains(screen("after recycle"), "Loading")) << screen("after recycle");
    EXPECT_TRUE(contains(screen("recycle"), "Select the index to recycle ==> ~/index data/"))
        << screen("recycle");
    EXPECT_TRUE(contains(screen("rename"), "Select the index to rename ==> ~/index data/"))
        << screen("rename");
    // Leaving from the menu leaves the screen clear.
    EXPECT_EQ(screen("exit"), "");
}

TEST_F(LauncherTest, ExitAndEscLeaveFromTheMenu)
{
    install(MAIN);
    for (const char* key : {"Alt+X\n", "Esc\n", "Down*9\nEnter\n"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(run(std::string("snapshot menu\n") + key), 0);
        EXPECT_TRUE(contains(screen("menu"), "Start a New Index")) << screen("menu");
        EXPECT_EQ(starts(), std::vector<std::string>{});
    }
}

// A veldor.ini that asks for Windows 1252 is said, once, as the session starts: the session runs
// in code page 850. The startup options offer 437 and 850 only, and leaving them with Finished
// saves the page in force, after which a start says nothing.
TEST_F(LauncherTest, Windows1252InVeldorIniIsSaidAndFinishedSavesThePageInForce)
{
    install(MAIN);
    folder.write("index data/veldor.ini", "   80\n   25\n 1252\n    0\n\n; end of ini file\n");
    EXPECT_EQ(run("snapshot notice\nEnter\nsnapshot menu\nAlt+C\nAlt+C\nsnapshot pages\nEsc\n"
                  "N\nAlt+F\nAlt+X\n"),
              0);
    const std::string notice = screen("notice");
    for (const char* line : {"veldor.ini asks for code page 1252, which VELDOR does not run in:",
                             "Code page 850 is used; leaving the startup options with"})
        EXPECT_TRUE(contains(notice, line)) << line << "\n" << notice;
    EXPECT_TRUE(contains(screen("menu"), "Start a New Index")) << screen("menu");
    const std::string pages = screen("pages");
    EXPECT_TRUE(contains(pages, "437")) << pages;
    EXPECT_FALSE(contains(pages, "1252")) << pages;
    EXPECT_TRUE(contains(folder.read("index data/veldor.ini"), "  850\t; active code page"))
        << folder.read("index data/veldor.ini");

    EXPECT_EQ(run("snapshot menu\nAlt+X\n"), 0);
    EXPECT_TRUE(contains(screen("menu"), "Start a New Index")) << screen("menu");
    EXPECT_FALSE(contains(screen("menu"), "veldor.ini")) << screen("menu");
    EXPECT_EQ(starts(), std::vector<std::string>{});
}

// A backup declined goes back to the menu; a backup named on the command line, with no index of
// its base name, becomes smithX.
TEST_F(LauncherTest, ABackupDeclinedGoesBackToTheMenu)
{
    folder.write("index data/smith.vbk", "cows, 12\r\n");
    install(MAIN, {"1"});
    EXPECT_EQ(run("snapshot question\nN\nsnapshot menu\nAlt+X\n", {"smith.vbk"}), 0);
    EXPECT_TRUE(contains(screen("question"), "into a new index called \"~/index data/smithX\"?"))
        << screen("question");
    EXPECT_TRUE(contains(screen("menu"), "Start a New Index")) << screen("menu");
    EXPECT_EQ(starts(), std::vector<std::string>{});
}

// An index that seems to be open already: Yes runs on it (and closes it after), No ends with
// the marker left as it was.
TEST_F(LauncherTest, AnIndexThatSeemsOpenAlready)
{
    install(MAIN, {"1"});
    write_definition("smith", "OPEN: ");
    EXPECT_EQ(run("snapshot question\nN\n", {"smith"}), 0);
    EXPECT_TRUE(contains(screen("question"), "This index already seems to be open"))
        << screen("question");
    EXPECT_TRUE(contains(screen("question"), "are your sure you want to proceed?"));
    EXPECT_EQ(starts(), std::vector<std::string>{});
    EXPECT_EQ(marker("smith"), "OPEN: ");

    EXPECT_EQ(run("Y\n", {"smith"}), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{on_smith(MAIN)});
    EXPECT_EQ(marker("smith"), "CLOSED: ");

    // A version-8 index that seems open is converted all the same, or the editing program
    // would take it for a new one.
    folder.write("index data/old.vd8",
                 testing::BinaryBytes().text("8.20 index definition").text("OPEN: ").str());
    EXPECT_EQ(run("Alt+V\ntype old\nEnter\nY\n"), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{MAIN + FOLDERS + index_entries("old") +
                                                 " {OPEN: }"});
    EXPECT_EQ(marker("old"), "CLOSED: ");
}

// A session that ends another way while the index is marked (here the key script runs out at
// the -I screen, as when the terminal goes away) lets the index go all the same.
TEST_F(LauncherTest, AnIndexIsLetGoWhenTheLauncherEndsAnotherWay)
{
    install(MAIN, {"1"});
    write_definition("smith", "CLOSED: ");
    EXPECT_EQ(run("Enter\nsnapshot folders\n", {"-I", "smith"}), 1);
    EXPECT_TRUE(contains(screen("folders"), "Index name = ~/index data/smith"))
        << screen("folders");
    EXPECT_EQ(starts(), std::vector<std::string>{});
    EXPECT_EQ(marker("smith"), "CLOSED: ");
}

// A name without a folder is the current folder's index, else the default folder's.
TEST_F(LauncherTest, ANameWithoutAFolderIsLookedForInTheCurrentFolderThenTheDefaultOne)
{
    install(MAIN, {"1", "1"});
    write_definition("smith", "CLOSED: ");
    const std::string elsewhere = data() + "/../elsewhere";
    fs::create_directory(elsewhere);
    EXPECT_EQ(run("", {"smith"}, elsewhere), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{on_smith(MAIN)});
    folder.write("elsewhere/smith.vd9", folder.read("index data/smith.vd9"));
    EXPECT_EQ(run("", {"smith"}, elsewhere), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{MAIN + FOLDERS +
                                                 " [-N~/elsewhere/smith] [-M40000] {OPEN: }"});
}

// An index not found: Yes shows the menu again, No ends.
TEST_F(LauncherTest, AnIndexNotFound)
{
    install(MAIN, {"1"});
    EXPECT_EQ(run("snapshot question\nY\nsnapshot menu\nAlt+X\n", {"jones"}), 0);
    EXPECT_TRUE(contains(screen("question"), "Index not found")) << screen("question");
    EXPECT_TRUE(contains(screen("question"), "Try again?"));
    EXPECT_TRUE(contains(screen("menu"), "Start a New Index")) << screen("menu");
    EXPECT_EQ(run("N\n", {"jones"}), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(data() + "/jones.vd9"));
}

// The question about an index not found, asked at 132 x 43 and cut by a shrink to 80 x 25, is
// laid out whole there with its choices; when the terminal grows back it stands where it was.
TEST_F(LauncherTest, TheIndexNotFoundQuestionIsWholeThroughAResize)
{
    install(MAIN, {"1"});
    EXPECT_EQ(run("size 132 43\nsnapshot asked\nresize 80 25\nsnapshot small\n"
                  "resize 132 43\nsnapshot back\nN\n",
                  {"jones"}),
              0);
    const std::string border = "\u2502";
    const auto place = [this](const std::string& label, const std::string& text) {
        std::istringstream rows(screen(label));
        int row = 0;
        for (std::string line; std::getline(rows, line); ++row)
            if (const auto at = line.find(text); at != std::string::npos)
                return std::pair<int, std::size_t>{row, at};
        return std::pair<int, std::size_t>{-1, 0};
    };
    for (const std::string& text :
         {border + "Index not found " + border, border + "Try again?      " + border,
          border + "Yes" + border, border + "No " + border}) {
        ASSERT_NE(place("asked", text).first, -1) << text << "\n" << screen("asked");
        const int small_row = place("small", text).first;
        EXPECT_NE(small_row, -1) << text << "\n" << screen("small");
        EXPECT_LT(small_row, 25) << text;
        EXPECT_EQ(place("back", text), place("asked", text)) << text << "\n" << screen("back");
    }
    EXPECT_EQ(starts(), std::vector<std::string>{});
}

// New names refused: one ending in a digit (the menu then offers it again to open), and one of
// a version-8 index.
TEST_F(LauncherTest, NewNamesThatAreRefused)
{
    install(MAIN, {"1"});
    folder.write("index data/old.vd8", testing::BinaryBytes().text("8.20").text("CLOSED: ").str());
    EXPECT_EQ(run("Alt+N\ntype book2\nEnter\nsnapshot digit\nEsc\nEnter\nsnapshot again\nF1\n"), 0);
    // The error box breaks its text at its edge.
    EXPECT_TRUE(contains(screen("digit"), "Don't use digits for the last character"))
        << screen("digit");
    const std::string again = screen("again");
    EXPECT_TRUE(contains(again, "Select the index to open ==> ~/index data/book2")) << again;

    // A screen wide enough for the whole path in one line of the box.
    EXPECT_EQ(run("size 120 30\nAlt+N\ntype old\nEnter\nsnapshot old\nEnter\nAlt+X\n"), 0);
    const std::string old = screen("old");
    EXPECT_TRUE(contains(old, "│A VELDOR Version 8 index called ~/index data/old already exists"))
        << old;
    EXPECT_TRUE(contains(old, "│Please choose another name")) << old;
    EXPECT_TRUE(contains(old, "│Press any key ==>")) << old;
    EXPECT_EQ(starts(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(data() + "/old.vd8"));
}

// The definition says "OPEN: " while the components run (the stand-ins log it) and after, when
// the editing program was killed; its other settings stay.
TEST_F(LauncherTest, TheOpenMarkerAroundAKilledComponentKeepsTheSettings)
{
    install(MAIN, {"10", "kill"});
    install(UTIL, {"0"});
    write_definition("smith", "CLOSED: ");
    EXPECT_EQ(run("", {"smith"}), LAUNCHER_EXIT_COMPONENT_FAILED);
    EXPECT_EQ(starts(), (std::vector<std::string>{on_smith(MAIN), on_smith(UTIL), on_smith(MAIN)}));
    EXPECT_EQ(screen("exit"), "\nAn error occurred while running VELDOR");
    EXPECT_EQ(marker("smith"), "OPEN: ");
    EXPECT_EQ(definition_value("smith", "INDEX_DESCRIPTION"), "My book");
    EXPECT_EQ(definition_value("smith", "RECSIZE"), "120");
}

// A hand-over file left from an earlier session is deleted before the editing program starts;
// one that cannot be deleted ends the launcher with the index closed again.
TEST_F(LauncherTest, AStaleHandOverFile)
{
    install(MAIN, {"1"});
    write_definition("smith", "CLOSED: ");
    folder.write("index data/smith.tmp", "old hand-over");
    EXPECT_EQ(run("", {"smith"}), 0);
    EXPECT_EQ(starts(), std::vector<std::string>{on_smith(MAIN)});
    EXPECT_FALSE(fs::exists(data() + "/smith.tmp"));

    fs::create_directory(data() + "/smith.tmp");
    folder.write("index data/smith.tmp/kept", "");
    EXPECT_EQ(run("snapshot refused\nEsc\n", {"smith"}), 0);
    EXPECT_TRUE(contains(screen("refused"), "Can't delete temporary file (.tmp)"))
        << screen("refused");
    EXPECT_EQ(starts(), std::vector<std::string>{});
    EXPECT_EQ(marker("smith"), "CLOSED: ");
}

// The printing program ends the session (as it does when the terminal closed under it): no
// program follows to read the hand-over file it was given, so none is left beside the index.
TEST_F(LauncherTest, AHandOverFileNoProgramWillReadIsNotLeft)
{
    install(MAIN, {"7+tmp"});
    install(PRINT, {"1"});
    write_definition("smith", "CLOSED: ");
    EXPECT_EQ(run("", {"smith"}), 0);
    EXPECT_EQ(starts(), (std::vector<std::string>{on_smith(MAIN), on_smith(PRINT) + " {tmp}"}));
    EXPECT_FALSE(fs::exists(data() + "/smith.tmp"));
    EXPECT_EQ(marker("smith"), "CLOSED: ");
}

// -B and -E from the command line are settings of the editing program: the utility program,
// which would run them as jobs, does not get them; -C goes to both.
TEST_F(LauncherTest, OnlyTheEditingProgramGetsItsSettings)
{
    install(MAIN, {"10", "1"});
    install(UTIL, {"0"});
    write_definition("smith", "CLOSED: ");
    EXPECT_EQ(run("", {"-b1", "-C2", "-e3", "smith"}), 0);
    const std::string to_main = MAIN + std::string(" [-b1] [-C2] [-e3]") + FOLDERS +
                                index_entries("smith") + " {OPEN: }";
    EXPECT_EQ(starts(), (std::vector<std::string>{to_main,
                                                  UTIL + std::string(" [-C2]") + FOLDERS +
                                                      index_entries("smith") + " {OPEN: }",
                                                  to_main}));
}

// A whole session as an indexer has it: the launcher, the real editing program creating an
// index, a job for a component that is not there yet (the editing program comes back), and
// Exit and Save; one key script runs through every program of the chain.
TEST_F(LauncherTest, ASessionThroughTheRealEditingProgram)
{
    install_editing_program();
    EXPECT_EQ(run("snapshot startup\n"
                  "Enter\ntype smith\nEnter\n"             // Start a New Index
                  "snapshot description\nEnter\nEnter\n"  // its description and record length
                  "Esc\n"  // the Input menu its first query left pulled down
                  "snapshot menu\nF\n"                      // Quick RTF file: no vd9print yet
                  "snapshot back\nQ\n"                      // Exit and Save
                  "wait 100\nsnapshot finished\nEnter\n"),    // after the query is sorted
              0);
    EXPECT_TRUE(contains(screen("startup"), "Start a New Index")) << screen("startup");
    EXPECT_TRUE(contains(screen("description"),
                         "Edit this description of the index if required, then press <ENTER>"))
        << screen("description");
    for (const char* label : {"menu", "back"})
        EXPECT_TRUE(contains(screen(label), "V E L D O R    9    M A I N    M E N U"))
            << label << "\n" << screen(label);
    EXPECT_TRUE(contains(screen("finished"), "VELDOR finished:")) << screen("finished");
    EXPECT_EQ(marker("smith"), "CLOSED: ");
    EXPECT_TRUE(fs::exists(data() + "/smith1.IND"));
    EXPECT_FALSE(fs::exists(data() + "/smith.tmp"));
}

// A page sort that stops before the index is in page order (the page-order program ends as a
// failed one does, leaving the hand-over file as the editing program wrote it) is not reported
// as completed when the editing program takes the index back.
TEST_F(LauncherTest, APageSortThatFailedIsNotReportedAsCompleted)
{
    install_editing_program();
    install(PGNO, {"1"});
    EXPECT_EQ(run("Enter\ntype smith\nEnter\n"  // Start a New Index
                  "Enter\nEnter\nEsc\n"          // its description, record length, Input menu
                  "Alt+Shift+U\nAlt+P\n"         // Utilities, Convert to page number order
                  "wait 100\nsnapshot back\nQ\nwait 100\nEnter\n"),
              0);
    const std::string back = screen("back");
    EXPECT_TRUE(contains(back, "V E L D O R    9    M A I N    M E N U")) << back;
    EXPECT_FALSE(contains(back, "Page sort completed")) << back;
    const std::vector<std::string> started = starts();
    EXPECT_NE(std::find(started.begin(), started.end(), on_smith(PGNO, " [-B]") + " {tmp}"),
              started.end())
        << ::testing::PrintToString(started);
}

// Printing or a utility that never takes place (its program ends at once, as a crashed one
// does, leaving the hand-over file as the editing program wrote it) is not reported as
// completed when the editing program takes the index back; a program gone back regularly is.
TEST_F(LauncherTest, AJobThatNeverTookPlaceIsNotReportedAsCompleted)
{
    const struct {
        const char* component;
        const char* index;
        const char* keys;
        const char* completed;
    } cases[] = {
        // Output, Main Output/Print Subprogram.
        {PRINT, "smith", "Right\nDown\nDown\nEnter\n", "Printing completed"},
        // Utilities Menu.
        {UTIL, "jones", "Esc\nU\n", "Utility program completed"},
    };
    install_editing_program();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        install(c.component, {"0"});
        EXPECT_EQ(run("Enter\ntype " + std::string(c.index) + "\nEnter\n"  // Start a New Index
                      "Enter\nEnter\n" +  // its description, record length
                      std::string(c.keys) + "wait 100\nsnapshot back\nQ\nwait 100\nEnter\n"),
                  0);
        const std::string back = screen("back");
        EXPECT_TRUE(contains(back, "V E L D O R    9    M A I N    M E N U")) << back;
        EXPECT_FALSE(contains(back, c.completed)) << back;
    }
}

}  // namespace
}  // namespace veldor
