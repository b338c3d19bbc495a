/*
 * Runs the process functions against real children and compares what they return, leave in errno
 * and pass on. A helper program, its path fixed at build time, writes its session, its standard
 * streams and its arguments to a file, and the tests read that file back to see what the child was
 * really given. Tests that need files or a changed PATH share a fixture with a fresh temporary
 * folder, and its teardown puts back the PATH and the child hooks, which belong to the whole
 * process. The pure splitting and quoting rules are checked from tables, with no child at all.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace veldor::plat::proc {
namespace {

namespace fs = std::filesystem;

// Must hold a folder part: the detached test puts its parent folder on PATH to find the same
// program by bare name.
const std::string child_program = VELDOR_PROC_TEST_CHILD;

// Adds the quotes but escapes nothing, so it suits only text without quotes and without a
// backslash at its end. Needed for spawn_wait, which joins its arguments and splits them again;
// spawn_detached passes arguments on unchanged and must not get this form.
std::string quoted(const std::string& s) { return '"' + s + '"'; }

// What proc_test_child writes about itself.
struct Report {
    pid_t sid = -1;
    bool stdio_on_dev_null = false;
    bool released = false;
    std::vector<std::string> argv;
};

// The file is a run of fields, each ended by a NUL: session id, two flags written as "1" when
// true, then the arguments. So 41, 1, 0, prog and an empty field give argv {"prog", ""}; the NUL
// after each field is what keeps an empty argument visible. A file that cannot be opened, or one
// with fewer than three fields, gives nullopt.
std::optional<Report> read_report(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        // A last field without its NUL means the report was cut short, so all of it is refused
        // rather than compared in part.
        if (end == std::string::npos)
            return std::nullopt;
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (fields.size() < 3)
        return std::nullopt;
    Report r;
    r.sid = static_cast<pid_t>(std::stol(fields[0]));
    r.stdio_on_dev_null = fields[1] == "1";
    r.released = fields[2] == "1";
    r.argv.assign(fields.begin() + 3, fields.end());
    return r;
}

// A detached child finishes in its own time; wait a bounded while for its report.
std::optional<Report> await_report(const fs::path& file)
{
    // When the time runs out without a file, read_report cannot open it and returns nullopt, which
    // the caller's ASSERT_TRUE turns into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return read_report(file);
}

void write_file(const fs::path& file, const std::string& text, fs::perms mode)
{
    // The unnamed stream is closed at the end of this statement. The file must be closed before a
    // test executes it, because Linux refuses with ETXTBSY to run a file still open for writing.
    // The mode comes last, so that a read-only one does not get in the way of the writing.
    std::ofstream(file, std::ios::binary) << text;
    fs::permissions(file, mode);
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "veldor-proc-XXXXXX").string();
        // mkdtemp replaces the X's inside the string it is given, so `pattern` holds the real
        // folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
    }
    void TearDown() override
    {
        // The hooks and PATH are global to the process, so they are put back here, where it
        // happens even if an ASSERT left the test early.
        reset_child_hooks();
        setenv("PATH", saved_path_.c_str(), 1);
        // With an error code remove_all reports failure instead of throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::string saved_path_;
};

TEST(SplitCommandLine, FollowsTheRuntimeRules)
{
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    // Three backslashes before a quote (a\\\"b) give 3 / 2 = 1 backslash and, the count being odd,
    // a literal quote: a\"b. In """" the first quote opens, the next two make one literal quote
    // and the fourth closes, leaving a single quote; in """ the line ends while still quoted,
    // which is accepted. A line feed does not separate arguments, only blanks and tabs do.
    const Case cases[] = {
        {"plain words here", {"plain", "words", "here"}},
        {"  lead\t\tand  \t trail \t", {"lead", "and", "trail"}},
        {"", {}},
        {" \t ", {}},
        {"line\nfeed", {"line\nfeed"}},
        {"\"C:/Program Files/x\" next", {"C:/Program Files/x", "next"}},
        {"pre\"fix mid\"post", {"prefix midpost"}},
        {"\"unterminated to the end ", {"unterminated to the end "}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\\\"quoted\\\"", {"\"quoted\""}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\\\"b\"", {"a\\\\b"}},
        {"a\\\\b c\\d", {"a\\\\b", "c\\d"}},
        {"\"C:/a b\\\\\" next", {"C:/a b\\", "next"}},
        {"tail\\", {"tail\\"}},
        {"\"in quotes\\\\\\\" still\"", {"in quotes\\\" still"}},
        // A doubled quote inside quotes is one quote, and quoting goes on.
        {"\"a\"\"b c\"", {"a\"b c"}},
        {"\"\"\"\" x", {"\"", "x"}},
        {"\"\"\"", {"\""}},
        // Outside quotes a pair just opens and closes.
        {"a\"\"b c", {"ab", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_command_line(c.line), c.args) << '[' << c.line << ']';
}

TEST(QuoteArgumentTest, EveryQuotedTextSplitsBackToItself)
{
    const std::vector<std::string> texts = {
        "plain", "with blank", "", "ends\\", "ends\\\\", "a\"quote", "back\\\"quote",
        "dir\\ sub\\file", "\"", "tab\there", "-N/home/a b/my index"};
    for (const std::string& text : texts) {
        // The word after the quoted text shows that the closing quote really closed: had it been
        // taken literally, "next" would have been swallowed and fewer than three arguments would
        // come back.
        const std::vector<std::string> split =
            split_command_line("prog " + quote_argument(text) + " next");
        ASSERT_EQ(split.size(), 3u) << text;
        EXPECT_EQ(split[1], text);
        EXPECT_EQ(split[2], "next");
    }
}

TEST_F(ProcessTest, SpawnWaitReturnsTheExitStatus)
{
    // 255 is the largest status a child can exit with, and it must stay distinct from the -1 of a
    // failed start.
    for (int code : {0, 3, 255})
        EXPECT_EQ(spawn_wait(child_program, {quoted(child_program), "-", "exit",
                                             std::to_string(code)}),
                  code);
}

TEST_F(ProcessTest, ChildKilledBySignalGives128PlusSignal)
{
    // The child gets default signal handling even where this process ignores or blocks it.
    enum class Parent { as_is, ignores, blocks };
    struct Case {
        int sig;
        Parent parent;
    };
    // SIGKILL can be neither ignored nor blocked, so it appears only with the parent as it is. For
    // SIGTERM the results are 128 + 15 = 143 in all three states.
    const Case cases[] = {
        {SIGKILL, Parent::as_is},
        {SIGTERM, Parent::as_is},
        {SIGTERM, Parent::ignores},
        {SIGTERM, Parent::blocks},
    };
    for (const auto& c : cases) {
        struct sigaction old_action {};
        sigset_t old_mask;
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        if (c.parent == Parent::ignores) {
            // An ignored signal stays ignored across exec, and a blocked one stays blocked.
            // Without the spawn attributes that reset both, the child would survive its own
            // SIGTERM in these two cases.
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigaction(SIGTERM, &ignore, &old_action);
        }
        if (c.parent == Parent::blocks)
            pthread_sigmask(SIG_BLOCK, &term, &old_mask);

        const int status =
            spawn_wait(child_program, {quoted(child_program), "-", "signal", std::to_string(c.sig)});

        // Each old state was filled in only by the matching branch above, so it is put back under
        // the same condition, before the next case runs.
        if (c.parent == Parent::ignores)
            sigaction(SIGTERM, &old_action, nullptr);
        if (c.parent == Parent::blocks)
            pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
        EXPECT_EQ(status, 128 + c.sig) << c.sig << ' ' << static_cast<int>(c.parent);
    }
}

TEST_F(ProcessTest, ChildReceivesTheArgumentsSplitAgain)
{
    const fs::path out = dir_ / "report";
    // After the join and the split, a\"b arrives as a"b and the bare pair of quotes as an empty
    // argument. The report path is quoted too, since a temporary folder's name may hold blanks.
    ASSERT_EQ(spawn_wait(child_program, {quoted(child_program), quoted(out), "args",
                                         "\"C:/Program Files/x\"", "a\\\"b", "\"\"", "plain"}),
              0);
    const auto report = read_report(out);
    ASSERT_TRUE(report);
    const std::vector<std::string> expected = {
        child_program, out.string(), "args", "C:/Program Files/x", "a\"b", "", "plain"};
    EXPECT_EQ(report->argv, expected);
}

TEST_F(ProcessTest, FailedStartReportsWhy)
{
    // A file that is executable but no program must not be handed to a shell either.
    const fs::path marker = dir_ / "shell-ran";
    const fs::path script = dir_ / "script";
    // The script may be executed but has no #! line, so the kernel answers ENOEXEC. A fallback to
    // /bin/sh would run the touch and leave the marker behind, which the last check looks for.
    write_file(script, "touch " + marker.string() + "\n", fs::perms::owner_all);
    const fs::path text = dir_ / "text";
    write_file(text, "not a program\n", fs::perms::owner_read | fs::perms::owner_write);

    struct Case {
        std::string program;
        std::string path_env;  // empty: PATH as it is
        int error;
    };
    // The names with a slash are tried as they stand, without a search. The bare "text" is looked
    // up with PATH narrowed to the test's folder: a file that was found but may not be executed
    // must give EACCES, not ENOENT.
    const Case cases[] = {
        {(dir_ / "missing").string(), "", ENOENT},
        {"veldor-no-such-program", "", ENOENT},
        {text.string(), "", EACCES},
        {"text", dir_.string(), EACCES},
        {script.string(), "", ENOEXEC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        if (!c.path_env.empty())
            setenv("PATH", c.path_env.c_str(), 1);
        errno = 0;
        const int status = spawn_wait(c.program, {c.program, "x"});
        // errno is copied straight after each call, because the next call and the checks may
        // overwrite it.
        const int wait_error = errno;
        errno = 0;
        const bool started = spawn_detached(c.program, {c.program, "x"});
        const int detached_error = errno;
        EXPECT_EQ(status, -1);
        EXPECT_EQ(wait_error, c.error);
        EXPECT_FALSE(started);
        EXPECT_EQ(detached_error, c.error);
        setenv("PATH", saved_path_.c_str(), 1);
    }
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ProcessTest, HooksRunAroundTheChild)
{
    const fs::path out = dir_ / "report";
    // Static because the hooks are plain function pointers: a lambda that captured locals could
    // not be assigned to them.
    static std::vector<std::string> events;
    static fs::path report;
    report = out;
    // Whether the report exists tells if the child has already run, so each event records its
    // place in the order as well as the call.
    before_child_hook = [] {
        events.push_back(fs::exists(report) ? "before, child ran" : "before");
    };
    after_child_hook = [] { events.push_back(fs::exists(report) ? "after child ran" : "after"); };

    EXPECT_EQ(spawn_wait(child_program, {quoted(child_program), quoted(out), "exit", "0"}), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after child ran"}));

    events.clear();
    // The first child's report has to go, or the after hook would claim that a child ran here as
    // well.
    fs::remove(out);
    const int status = spawn_wait((dir_ / "missing").string(), {"missing"});
    const int error = errno;  // kept across the after hook
    EXPECT_EQ(status, -1);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

TEST_F(ProcessTest, DetachedChildRunsAloneInItsOwnSession)
{
    const std::string child_dir = fs::path(child_program).parent_path().string();
    // A non-executable namesake earlier on PATH is passed over, as a shell would.
    const fs::path shadow = dir_ / "shadow";
    fs::create_directory(shadow);
    // With no execute permission, trying this file gives EACCES; the search must remember that and
    // still go on to the real program in the next folder.
    write_file(shadow / "proc_test_child", "", fs::perms::owner_read);

    struct Case {
        std::string program;
        std::string path_env;
    };
    const Case cases[] = {
        {child_program, ""},
        {"proc_test_child", shadow.string() + ":" + child_dir},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Each case has its own report and release file; the first case's leftovers would
        // otherwise release the second child at once and be read as its report.
        const fs::path out = dir_ / ("report" + std::to_string(++n));
        const fs::path go = dir_ / ("go" + std::to_string(n));
        // Arguments go over as given: no splitting, quotes kept.
        const std::vector<std::string> args = {c.program, out.string(), "await", go.string(),
                                               "two words", "\"q\""};
        if (!c.path_env.empty())
            setenv("PATH", c.path_env.c_str(), 1);
        // The child waits for `go`, so returning at all shows that nobody waited for it.
        ASSERT_TRUE(spawn_detached(c.program, args));
        setenv("PATH", saved_path_.c_str(), 1);
        write_file(go, "", fs::perms::owner_read);

        const auto report = await_report(out);
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->released);
        // getsid(0) is this test's own session; the child must have left it through setsid.
        EXPECT_NE(report->sid, getsid(0));
        EXPECT_TRUE(report->stdio_on_dev_null);
        // argv[0] is compared too: it stays the bare name the caller gave, even when the file was
        // found through PATH.
        EXPECT_EQ(report->argv, args);
    }
}

TEST_F(ProcessTest, FindProgramTakesTheFirstExecutableOnPath)
{
    const fs::path first = dir_ / "first";
    const fs::path second = dir_ / "second";
    fs::create_directory(first);
    fs::create_directory(second);
    write_file(first / "tool", "", fs::perms::owner_read);  // not executable: passed over
    write_file(second / "tool", "", fs::perms::owner_all);
    // A folder normally has execute permission, so the access check alone would accept it; only
    // the test for a regular file turns it down.
    fs::create_directory(first / "folder");  // a folder is no program
    const std::string path_env = first.string() + ":" + second.string();

    struct Case {
        std::string program;
        std::string found;
    };
    // A name with a slash is checked by itself and PATH is not consulted, so the non-executable
    // first/tool gives nothing although second/tool would do. An empty name gives nothing before
    // any search.
    const Case cases[] = {
        {"tool", (second / "tool").string()},
        {"folder", ""},
        {"veldor-no-such-program", ""},
        {"", ""},
        {(second / "tool").string(), (second / "tool").string()},
        {(first / "tool").string(), ""},
    };
    setenv("PATH", path_env.c_str(), 1);
    for (const auto& c : cases)
        EXPECT_EQ(find_program(c.program), c.found) << c.program;
}

TEST(RunFilter, FeedsInputAndCollectsOutput)
{
    const std::string big(300'000, 'x');  // more than a pipe holds, both ways
    struct Case {
        std::vector<std::string> argv;
        std::string input;
        bool capture;
        int status;
        std::string output;
    };
    // "false" may exit without reading its input; the write can then fail with EPIPE, and neither
    // that nor SIGPIPE may disturb the status of 1. With empty input the pipe is closed at once,
    // which is how cat sees the end and exits. Without capture the output goes to /dev/null and
    // `out` stays empty.
    const Case cases[] = {
        {{"cat"}, "caf\xc3\xa9\nline two\n", true, 0, "caf\xc3\xa9\nline two\n"},
        {{"cat"}, big, true, 0, big},
        {{"cat"}, big, false, 0, ""},
        {{"tr", "a-z", "A-Z"}, "abc", true, 0, "ABC"},
        {{"false"}, "ignored", true, 1, ""},
        {{"cat"}, "", true, 0, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(run_filter(c.argv, c.input, c.capture ? &out : nullptr), c.status)
            << c.argv[0] << " " << c.input.size();
        // Compared as a plain condition so that a mismatch prints the size, not 300,000
        // characters.
        EXPECT_TRUE(out == c.output) << c.argv[0] << " gave " << out.size() << " bytes";
    }
}

TEST(RunFilter, KillsAHelperThatOverstays)
{
    const auto start = std::chrono::steady_clock::now();
    std::string out;
    // sleep writes nothing and keeps its output open, so only the deadline of 150 ms ends the
    // wait; SIGKILL then gives 128 + 9 = 137. The bound of three seconds lies well above that and
    // well below the ten the helper would have taken.
    EXPECT_EQ(run_filter({"sleep", "10"}, "", &out, 150), 128 + SIGKILL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(RunFilter, ReportsAHelperThatCannotStart)
{
    errno = 0;
    // The failure must come back through errno as the reason from the spawn call, not as an exit
    // status such as 127.
    EXPECT_EQ(run_filter({"veldor-no-such-helper"}, "text", nullptr), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(SavedEnvironment, PutsBackWhatWasSetOrUnset)
{
    setenv("VELDOR_SAVED_A", "before", 1);
    unsetenv("VELDOR_SAVED_B");
    SavedEnvironment saved;
    saved.set("VELDOR_SAVED_A", "child");
    saved.set("VELDOR_SAVED_B", "child");
    // Setting the same variable twice saves two states: unset, then "child". Going back latest
    // first passes through "child" and ends at unset; in the other order the variable would be
    // left at "child".
    saved.set("VELDOR_SAVED_B", "again");
    EXPECT_STREQ(std::getenv("VELDOR_SAVED_A"), "child");
    EXPECT_STREQ(std::getenv("VELDOR_SAVED_B"), "again");
    saved.restore();
    EXPECT_STREQ(std::getenv("VELDOR_SAVED_A"), "before");
    EXPECT_EQ(std::getenv("VELDOR_SAVED_B"), nullptr);
    // Restored once, the changes are forgotten.
    setenv("VELDOR_SAVED_A", "later", 1);
    // The first restore emptied the list, so this one must leave the newer value alone.
    saved.restore();
    EXPECT_STREQ(std::getenv("VELDOR_SAVED_A"), "later");
    unsetenv("VELDOR_SAVED_A");
}

TEST(ModulePath, IsThisTestProgram)
{
    const std::string path = module_path();
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    // The macro has to be a string literal, since it is joined to the slash at compile time. The
    // slash makes the whole file name match, not just its ending.
    EXPECT_TRUE(path.ends_with("/" VELDOR_TEST_PROGRAM_NAME)) << path;
    // equivalent follows the link and compares the files themselves, so a path cut short by too
    // small a buffer would not pass.
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

TEST(OsVersion, IsTen)
{
    // The description is left unchecked because it depends on the running kernel; the two numbers
    // are fixed.
    const OsVersion v = os_version();
    EXPECT_EQ(v.major, 10);
    EXPECT_EQ(v.minor, 0);
}

}  // namespace
}  // namespace veldor::plat::proc
